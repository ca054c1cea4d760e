#pragma once

#include <libwdi_kit/wdi.h>

#include <string>

// Everything one run of usb-driver-cli works with, with its defaults.
struct CliSettings {
    wdi_device_info device{};
    std::string dest = "./usb_driver";
    std::string inf_name = "Amba_SIMPLE_Class.inf";
    std::string description = "Amba SIMPLE Class";
    std::string vendor_name;  // empty: none
    std::string cert_name;    // empty: none
    wdi_options_prepare_driver prepare{};
    wdi_options_install_driver install{};
    wdi_options_create_list create_list{};
    wdi_options_install_cert cert{};
    int log_level = WDI_LOG_LEVEL_WARNING;
    bool silent = false;
    bool extract_only = false;

    CliSettings();
    // Points the records' strings at the strings above; call after parsing.
    void Bind();
};

enum class ParseOutcome { Run, Help, UsageError };

// Reads the command line into settings in command-line order; on a usage
// error a message (getopt's or ours) has gone to stderr.
ParseOutcome ParseCommandLine(int argc, char** argv, CliSettings* settings);

void PrintUsage();
