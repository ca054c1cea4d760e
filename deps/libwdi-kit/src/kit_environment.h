#pragma once

#include <string>

namespace wdi_kit {

// Where the kit reads and writes; tests move each one through the environment. A run
// with root privileges keeps the defaults whatever the environment says.
struct KitEnvironment {
    std::string udev_rules_dir;  // ORLO_UDEV_RULES_DIR
    std::string sysfs_root;      // ORLO_SYSFS_ROOT
    std::string udevadm;         // ORLO_UDEVADM
};

// Read on every call, so a test may change the variables between calls.
KitEnvironment CurrentEnvironment();

}  // namespace wdi_kit
