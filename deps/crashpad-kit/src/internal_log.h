#pragma once

#include <string>

namespace crashpad {
namespace internal {

// Hands a diagnostic to the program's log handler, or to stderr without one.
void Log(const std::string& message);

}  // namespace internal
}  // namespace crashpad
