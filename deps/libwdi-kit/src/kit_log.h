#pragma once

#include <string>

namespace wdi_kit {

// Writes one diagnostic line to stderr when level reaches the set log level.
void Log(int level, const std::string& message);

// The text of errno's current value, for log lines.
std::string ErrnoText(int error);

}  // namespace wdi_kit
