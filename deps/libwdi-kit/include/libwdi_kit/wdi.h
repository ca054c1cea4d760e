#pragma once

// USB driver installation kit for Linux. On this platform the "driver" of a
// device that a program reaches through libusb is a udev rule giving the user
// at the seat access to its usbfs node: prepare writes that rule into a folder,
// install copies it into the udev rules folder and asks udev to apply it.
//
// Where the kit finds things can be moved for tests (read in one place):
//   ORLO_UDEV_RULES_DIR  udev rules folder        (default /etc/udev/rules.d)
//   ORLO_SYSFS_ROOT      sysfs mount              (default /sys)
//   ORLO_UDEVADM         udevadm program to run   (default /bin/udevadm)

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Results: 0 or one of these negative codes.
enum wdi_error {
    WDI_SUCCESS = 0,
    WDI_ERROR_IO = -1,
    WDI_ERROR_INVALID_PARAM = -2,
    WDI_ERROR_ACCESS = -3,
    WDI_ERROR_NO_DEVICE = -4,
    WDI_ERROR_NOT_FOUND = -5,
    WDI_ERROR_BUSY = -6,
    WDI_ERROR_TIMEOUT = -7,
    WDI_ERROR_OVERFLOW = -8,
    WDI_ERROR_PENDING_INSTALLATION = -9,
    WDI_ERROR_INTERRUPTED = -10,
    WDI_ERROR_RESOURCE = -11,
    WDI_ERROR_NOT_SUPPORTED = -12,
    WDI_ERROR_EXISTS = -13,
    WDI_ERROR_USER_CANCEL = -14,
    WDI_ERROR_NEEDS_ADMIN = -15,
    WDI_ERROR_WOW64 = -16,
    WDI_ERROR_INF_SYNTAX = -17,
    WDI_ERROR_CAT_MISSING = -18,
    WDI_ERROR_UNSIGNED = -19,
    WDI_ERROR_OTHER = -99
};

// Driver types. The first three are user-space USB access and become a udev
// rule; the others have no Linux counterpart.
enum wdi_driver_type {
    WDI_WINUSB = 0,
    WDI_LIBUSB0 = 1,
    WDI_LIBUSBK = 2,
    WDI_CDC = 3,
    WDI_USER = 4,
    WDI_NB_DRIVERS = 5
};

enum wdi_log_level {
    WDI_LOG_LEVEL_DEBUG = 0,
    WDI_LOG_LEVEL_INFO = 1,
    WDI_LOG_LEVEL_WARNING = 2,
    WDI_LOG_LEVEL_ERROR = 3,
    WDI_LOG_LEVEL_NONE = 4
};

// One USB device (or one interface of a composite device). Strings of a
// listed device belong to the list and live until wdi_destroy_list.
struct wdi_device_info {
    struct wdi_device_info* next;
    unsigned short vid;
    unsigned short pid;
    bool is_composite;
    unsigned char mi;             // interface number
    const char* desc;             // description
    const char* driver;           // bound kernel driver, or null
    const char* device_id;        // "USB\VID_xxxx&PID_xxxx\<instance>"
    const char* hardware_id;      // "USB\VID_xxxx&PID_xxxx&REV_xxxx"
    const char* compatible_id;    // "USB\Class_xx&SubClass_xx&Prot_xx"
    const char* upper_filter;
    uint64_t driver_version;
};

struct wdi_options_create_list {
    bool list_all;          // also devices that already have a driver
    bool list_hubs;
    bool trim_whitespaces;  // of the descriptions
};

struct wdi_options_prepare_driver {
    int driver_type;          // wdi_driver_type
    const char* vendor_name;  // null: none
    const char* device_guid;  // null: default (no meaning for a udev rule)
    bool disable_cat;         // catalogue and signing: nothing to sign here
    bool disable_signing;
    const char* cert_subject;
    bool use_wcid_driver;     // not supported
    bool external_inf;        // not supported
};

struct wdi_options_install_driver {
    intptr_t owner_window;            // progress display owner: none on a console
    bool install_filter_driver;       // not supported
    uint32_t pending_install_timeout; // ms to wait for udev to settle; 0: do not wait
};

struct wdi_options_install_cert {
    intptr_t owner_window;
    bool disable_warning;
};

// Lists the present USB devices (0 and a list, or an error and null).
int wdi_create_list(struct wdi_device_info** list, struct wdi_options_create_list* options);
int wdi_destroy_list(struct wdi_device_info* list);

// Writes "<path>/<stem of inf_name>.rules" for the device.
int wdi_prepare_driver(struct wdi_device_info* device_info, const char* path, const char* inf_name,
                       struct wdi_options_prepare_driver* options);

// Copies the prepared rules into the udev rules folder as "70-<stem>.rules"
// and has udev reload its rules and re-run them for the device.
int wdi_install_driver(struct wdi_device_info* device_info, const char* path, const char* inf_name,
                       struct wdi_options_install_driver* options);

// udev rules are not signed: always WDI_ERROR_NOT_SUPPORTED.
int wdi_install_trusted_certificate(const char* cert_name, struct wdi_options_install_cert* options);

// Diagnostics go to stderr from this level up (default WDI_LOG_LEVEL_WARNING).
int wdi_set_log_level(int level);

// The text of a result code.
const char* wdi_strerror(int errcode);

#ifdef __cplusplus
}
#endif
