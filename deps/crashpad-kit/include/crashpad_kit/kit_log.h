#pragma once

#include <functional>
#include <string>

namespace crashpad {

// Receives the kit's own diagnostics; without a handler they go to stderr.
using LogHandler = std::function<void(const std::string& message)>;
void SetLogHandler(LogHandler handler);

}  // namespace crashpad
