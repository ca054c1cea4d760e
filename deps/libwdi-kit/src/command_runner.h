#pragma once

#include <string>
#include <vector>

namespace wdi_kit {

// Runs argv[0] with its arguments (no shell) and waits for it. 0 when it exits
// with 0; WDI_ERROR_NOT_FOUND when it cannot be started, WDI_ERROR_IO when it
// fails.
int RunCommand(const std::vector<std::string>& argv);

}  // namespace wdi_kit
