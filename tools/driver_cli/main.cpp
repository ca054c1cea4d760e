// usb-driver-cli: prepares and installs a USB device's driver (a udev rule
// here) with settings from the command line. Without options it serves the
// camera's firmware-update ("simple class") device.
#include "cli_options.h"

#include <libwdi_kit/wdi.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kUsageErrorExit = 2;

bool Matches(const wdi_device_info& listed, const wdi_device_info& wanted) {
    return listed.vid == wanted.vid && listed.pid == wanted.pid && listed.mi == wanted.mi &&
           listed.is_composite == wanted.is_composite;
}

void Report(const CliSettings& settings, const char* format, const char* text) {
    if (!settings.silent) std::printf(format, text);
}

// Installs for every present device that matches, with the ids the system
// reports, or once for the record as given when none does.
int InstallDrivers(CliSettings& settings) {
    wdi_device_info* list = nullptr;
    int result = WDI_SUCCESS;
    bool matched = false;
    if (wdi_create_list(&list, &settings.create_list) == WDI_SUCCESS) {
        for (const wdi_device_info* listed = list; listed != nullptr && result == WDI_SUCCESS; listed = listed->next) {
            if (!Matches(*listed, settings.device)) continue;
            matched = true;
            settings.device.hardware_id = listed->hardware_id;
            settings.device.device_id = listed->device_id;
            Report(settings, "  %s: ", listed->hardware_id);
            std::fflush(stdout);
            result = wdi_install_driver(&settings.device, settings.dest.c_str(), settings.inf_name.c_str(),
                                        &settings.install);
            Report(settings, "%s\n", wdi_strerror(result));
        }
    }
    if (!matched) {
        result = wdi_install_driver(&settings.device, settings.dest.c_str(), settings.inf_name.c_str(),
                                    &settings.install);
        Report(settings, "  %s\n", wdi_strerror(result));
    }
    // The record may point into the list; drop those before freeing it.
    settings.device.hardware_id = nullptr;
    settings.device.device_id = nullptr;
    wdi_destroy_list(list);
    return result;
}

int Run(CliSettings& settings) {
    wdi_set_log_level(settings.log_level);
    // Silent means no console output at all: a later "-l" sets the kit's level, but its
    // lines go nowhere.
    if (settings.silent) {
        std::fflush(stderr);
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null_fd >= 0) {
            ::dup2(null_fd, STDERR_FILENO);
            ::close(null_fd);
        }
    }

    Report(settings, "%s", "Extracting driver files...\n");
    int result = wdi_prepare_driver(&settings.device, settings.dest.c_str(), settings.inf_name.c_str(),
                                    &settings.prepare);
    Report(settings, "  %s\n", wdi_strerror(result));
    if (result != WDI_SUCCESS || settings.extract_only) return result;

    if (!settings.cert_name.empty()) {
        Report(settings, "Installing certificate '%s' as a Trusted Publisher...\n", settings.cert_name.c_str());
        // A refused certificate is reported; the driver is installed all the same.
        const int cert_result = wdi_install_trusted_certificate(settings.cert_name.c_str(), &settings.cert);
        Report(settings, "  %s\n", wdi_strerror(cert_result));
    }

    Report(settings, "%s", "Installing driver(s)...\n");
    return InstallDrivers(settings);
}

}  // namespace

int main(int argc, char** argv) {
    CliSettings settings;
    switch (ParseCommandLine(argc, argv, &settings)) {
        case ParseOutcome::Help:
            PrintUsage();
            return 0;
        case ParseOutcome::UsageError:
            return kUsageErrorExit;
        case ParseOutcome::Run:
            break;
    }
    return Run(settings);
}
