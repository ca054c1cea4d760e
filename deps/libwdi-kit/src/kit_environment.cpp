#include "kit_environment.h"

#include <cstdlib>
#include <unistd.h>

namespace wdi_kit {

namespace {

// Whoever can hand environment to a root process (sudo -E, an env_keep rule) must not
// choose which program runs as root or where root writes: the overrides count only in an
// unprivileged run (and secure_getenv drops them in a set-id program).
bool Privileged() { return ::geteuid() == 0; }

std::string ValueOr(const char* name, const char* fallback) {
    if (Privileged()) return fallback;
    const char* value = ::secure_getenv(name);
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
