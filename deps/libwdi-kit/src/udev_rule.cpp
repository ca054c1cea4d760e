/*
 * Writes the text of a udev rules file for one USB device and later recognises such text again.
 * RuleLine is used on both sides, so the check compares with exactly the line that was written;
 * any change to the rule makes files prepared earlier fail the check. Comment lines are judged by
 * form only, since their wording depends on the description, manufacturer and driver type.
 */
#include "udev_rule.h"

#include "libwdi_kit/wdi.h"

#include <cstdio>
#include <sstream>
#include <strings.h>

namespace wdi_kit {

namespace {

// Indexed by driver type, so the names must keep the order of the driver type constants.
const char* DriverName(int driver_type) {
    static const char* const names[] = {"WinUSB", "libusb-win32", "libusbK", "usbser", "custom"};
    return driver_type >= 0 && driver_type < WDI_NB_DRIVERS ? names[driver_type] : "unknown";
}

// A comment of ours: nothing that udev could read as a line continuation.
bool IsSafeComment(const std::string& line) {
    // An empty line or a bare "#" fails as well; the writer makes neither.
    if (line.rfind("# ", 0) != 0) return false;
    for (unsigned char c : line) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') return false;
    }
    return true;
}

}  // namespace

std::string HexId(unsigned value) {
    char text[8];
    // The mask keeps the low 16 bits, so there are always four digits: 0x4b gives "004b", 0x14255
    // gives "4255".
    std::snprintf(text, sizeof text, "%04x", value & 0xffffu);
    return text;
}

std::string RuleLine(unsigned vid, unsigned pid) {
    // "==" compares and "=" assigns in udev. TAG+= adds the tag and keeps those set by other
    // rules.
    return "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"" + HexId(vid) +
           "\", ATTR{idProduct}==\"" + HexId(pid) + "\", MODE=\"0660\", TAG+=\"uaccess\"";
}

std::string RulesFileText(unsigned vid, unsigned pid, const char* description, const char* vendor,
                          int driver_type) {
    std::string text = "# " + std::string(description != nullptr ? description : "USB device") + " (" +
                       HexId(vid) + ":" + HexId(pid) + ")\n";
    if (vendor != nullptr) text += "# Manufacturer: " + std::string(vendor) + "\n";
    text += "# User access through usbfs, in place of the " + std::string(DriverName(driver_type)) +
            " driver.\n";
    return text + RuleLine(vid, pid) + "\n";
}

bool IsPreparedRulesText(const std::string& text, unsigned vid, unsigned pid) {
    // getline would also accept a last line that was cut short, so the final line end is tested
    // separately.
    if (text.empty() || text.back() != '\n') return false;
    const std::string rule = RuleLine(vid, pid);
    std::istringstream lines(text);
    std::string line;
    int rules = 0;
    while (std::getline(lines, line)) {
        if (line == rule) {
            ++rules;
        } else if (!IsSafeComment(line)) {
            return false;
        }
    }
    // Comments alone give 0 and a repeated rule gives 2; both are refused.
    return rules == 1;
}

std::string RulesStem(const std::string& inf_name) {
    const size_t n = inf_name.size();
    // The length must exceed 4, so a file named just ".inf" keeps its name instead of giving an
    // empty stem. "Foo.INF" gives "Foo".
    if (n > 4 && strcasecmp(inf_name.c_str() + n - 4, ".inf") == 0) return inf_name.substr(0, n - 4);
    return inf_name;
}

}  // namespace wdi_kit
