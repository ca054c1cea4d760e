// ZentavixOrloDriver: gives the camera's firmware-update ("simple class") USB
// device to the user at the seat. The main program starts it elevated with no
// arguments and waits for it.
#include <libwdi_kit/wdi.h>

#include <climits>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr char kInfName[] = "Amba_SIMPLE_Class.inf";

// The executable's folder with a trailing '/', or empty when it cannot be
// found (the driver folder is then relative to the working folder).
std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string executable(path, static_cast<size_t>(n));
    return executable.substr(0, executable.rfind('/') + 1);
}

wdi_device_info SimpleClassDevice() {
    wdi_device_info device{};
    device.vid = 0x4255;
    device.pid = 0x1234;
    device.is_composite = false;
    device.mi = 0;
    device.desc = "Amba SIMPLE Class";
    device.device_id = "USB\\VID_4255&PID_1234";
    device.hardware_id = "USB\\VID_4255&PID_1234&REV_0000";
    device.compatible_id = "USB\\Class_FF&SubClass_FF&Prot_00";
    return device;
}

}  // namespace

int main() {
    wdi_device_info device = SimpleClassDevice();
    wdi_options_prepare_driver prepare{};
    prepare.driver_type = WDI_LIBUSBK;
    wdi_options_install_driver install{};

    // Beside the executable whatever the working folder: the elevation tool
    // need not keep the caller's working folder.
    const std::string driver_folder = OwnFolder() + "usb_driver";
    int result = wdi_prepare_driver(&device, driver_folder.c_str(), kInfName, &prepare);
    if (result == WDI_SUCCESS) result = wdi_install_driver(&device, driver_folder.c_str(), kInfName, &install);

    std::puts(result == WDI_SUCCESS ? "driver install ok" : "driver install failed");
    return result == WDI_SUCCESS ? 0 : 1;
}
