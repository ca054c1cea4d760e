#include "kit_environment.h"

#include <cstdlib>

namespace wdi_kit {

namespace {

std::string ValueOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

KitEnvironment CurrentEnvironment() {
    KitEnvironment environment;
    environment.udev_rules_dir = ValueOr("ORLO_UDEV_RULES_DIR", "/etc/udev/rules.d");
    environment.sysfs_root = ValueOr("ORLO_SYSFS_ROOT", "/sys");
    // /bin/udevadm exists with and without a merged /usr.
    environment.udevadm = ValueOr("ORLO_UDEVADM", "/bin/udevadm");
    return environment;
}

}  // namespace wdi_kit
