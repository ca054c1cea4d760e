#pragma once

#include <string>

namespace wdi_kit {

// Four lower-case hex digits, as sysfs and udev write USB ids.
std::string HexId(unsigned value);

// The one rule line for a device: its usbfs node for the user at the seat.
std::string RuleLine(unsigned vid, unsigned pid);

// The whole prepared file: comment lines naming the device (and its maker when
// given) and the driver it stands in for, then the rule. Texts must have passed
// IsSafeName; description may be null.
std::string RulesFileText(unsigned vid, unsigned pid, const char* description, const char* vendor,
                          int driver_type);

// True when text is what RulesFileText makes for this device: safe comment
// lines and exactly the device's rule. Keeps a file swapped in between prepare
// and install from reaching the rules folder.
bool IsPreparedRulesText(const std::string& text, unsigned vid, unsigned pid);

// The INF name without a trailing ".inf" (any case): "Amba_SIMPLE_Class".
std::string RulesStem(const std::string& inf_name);

}  // namespace wdi_kit
