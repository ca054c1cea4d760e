/*
 * Turns the command line into a CliSettings, one option at a time. ParseCommandLine takes each
 * option from getopt_long and hands it to ApplyOption, which sets plain flags itself, sends those
 * listed in kNumericOptions through ParseNumber and ApplyNumber, and leaves the rest to ApplyText.
 * A later option overrides an earlier one, and the first refused value ends the parse with the
 * settings partly filled. Bind comes after the last option because it takes pointers into strings
 * that parsing may still replace.
 */
#include "cli_options.h"

#include <libwdi_kit/safe_text.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <getopt.h>

namespace {

// These options have no short letter; codes from 256 up lie outside the range of a character, so
// they cannot clash with one in ApplyOption's switch.
enum LongOnly { kFilter = 256, kStealthCert };

const char kShortOptions[] = "n:f:m:d:c:v:p:i:l:t:o:hxsb";

// The null third column makes getopt_long return the code in the fourth, and the all-zero row ends
// the table. An optional argument must be joined with '=': "--progressbar=5" passes 5, while
// "--progressbar 5" arrives with no argument.
const option kLongOptions[] = {
    {"name", required_argument, nullptr, 'n'},
    {"inf", required_argument, nullptr, 'f'},
    {"manufacturer", required_argument, nullptr, 'm'},
    {"vid", required_argument, nullptr, 'v'},
    {"pid", required_argument, nullptr, 'p'},
    {"iid", required_argument, nullptr, 'i'},
    {"type", required_argument, nullptr, 't'},
    {"wcid", no_argument, nullptr, 'w'},
    {"filter", no_argument, nullptr, kFilter},
    {"dest", required_argument, nullptr, 'd'},
    {"cert", required_argument, nullptr, 'c'},
    {"extract", no_argument, nullptr, 'x'},
    {"silent", no_argument, nullptr, 's'},
    {"stealth-cert", no_argument, nullptr, kStealthCert},
    {"progressbar", optional_argument, nullptr, 'b'},
    {"log", required_argument, nullptr, 'l'},
    {"timeout", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

const char* const kUsageLines[] = {
    "-n, --name <name>          set the device name",
    "-f, --inf <name>           set the inf name",
    "-m, --manufacturer <name>  set the manufacturer name",
    "-v, --vid <id>             set the vendor ID (VID, use 0x prefix for hex)",
    "-p, --pid <id>             set the product ID (PID, use 0x prefix for hex)",
    "-i, --iid <id>             set the interface ID (MI)",
    "-t, --type <driver_type>   set the driver to install",
    "                           (0=WinUSB, 1=libusb-win32, 2=libusbK, 3=usbser, 4=custom)",
    "-w, --wcid                 use a WCID driver instead of a device-specific",
    "                           one (WinUSB, libusb-win32 or libusbK only)",
    "    --filter               use the libusb-win32 filter driver (requires -t1)",
    "-d, --dest <dir>           set the extraction directory",
    "-x, --extract              extract files only (don't install)",
    "-c, --cert <certname>      install certificate <certname> from the",
    "                           embedded user files as a trusted publisher",
    "    --stealth-cert         installs certificate above without prompting",
    "-s, --silent               silent mode",
    "-b, --progressbar=[HWND]   display a progress bar during install",
    "                           an optional HWND can be specified",
    "-o, --timeout              set a timeout (in ms) to wait for any pending installations",
    "-l, --log                  set log level (0=debug, 4=none)",
    "-h, --help                 display usage",
};

// Numeric options and their ranges, read as C integers ("0x" hex, leading 0
// octal) but refused when anything is left over.
struct NumericOption {
    int option;
    const char* name;
    // Both bounds are inclusive; long long lets UINT32_MAX and INTPTR_MAX share one table with the
    // small ranges.
    long long min;
    long long max;
};

// An option listed here also needs a case in ApplyNumber, or its value is accepted and then
// dropped. The bounds keep the narrowing casts there from losing bits: 0xffff just fits the 16-bit
// vendor ID.
const NumericOption kNumericOptions[] = {
    {'v', "vendor ID", 0, 0xffff},
    {'p', "product ID", 0, 0xffff},
    {'i', "interface ID", 0, 0xff},
    {'t', "driver type", 0, WDI_NB_DRIVERS - 1},
    {'l', "log level", WDI_LOG_LEVEL_DEBUG, WDI_LOG_LEVEL_NONE},
    {'o', "timeout", 0, UINT32_MAX},
    {'b', "window handle", 0, INTPTR_MAX},
};

// Base 0 lets the prefix choose the base: "10" gives 10, "0x10" gives 16 and "010" gives 8. "08"
// stops at the 8 and is refused as leftover text. The result is written only on success.
bool ParseNumber(const char* text, long long min, long long max, long long* value) {
    // strtoll would skip leading blanks and take a sign, so the first character must be a digit.
    // An empty text fails here too.
    if (text == nullptr || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 0);
    if (errno != 0 || *end != '\0' || number < min || number > max) return false;
    *value = number;
    return true;
}

// Null means the option takes no number, which ApplyOption uses to fall through to ApplyText.
const NumericOption* FindNumeric(int option) {
    for (const NumericOption& entry : kNumericOptions) {
        if (entry.option == option) return &entry;
    }
    return nullptr;
}

// Returns false so that a caller can print the reason and refuse in one statement.
bool Refuse(const char* what, const char* rule) {
    std::fprintf(stderr, "usb-driver-cli: invalid %s: %s\n", what, rule);
    return false;
}

// Texts that reach the rules file or its path are checked here, before any work.
bool ApplyText(int option, const char* text, CliSettings* settings) {
    static const char kNameRule[] = "must be printable, without quotes, backslashes or line breaks";
    switch (option) {
        case 'n':
            if (!wdi_kit::IsSafeName(text)) return Refuse("device name", kNameRule);
            settings->description = text;
            return true;
        case 'm':
            if (!wdi_kit::IsSafeName(text)) return Refuse("manufacturer name", kNameRule);
            settings->vendor_name = text;
            return true;
        case 'f':
            if (!wdi_kit::IsPlainFileName(text)) {
                return Refuse("inf name", "must be a plain file name without '/', quotes, backslashes or line breaks");
            }
            settings->inf_name = text;
            return true;
        case 'd':
            if (!wdi_kit::IsSafePath(text)) return Refuse("extraction directory", "must not be empty or hold line breaks");
            settings->dest = text;
            return true;
        case 'c':
            settings->cert_name = text;
            return true;
    }
    // Reached by a code without a case above, so a new text option is refused until it gets one.
    return false;
}

void ApplyNumber(int option, long long value, CliSettings* settings) {
    switch (option) {
        case 'v': settings->device.vid = static_cast<unsigned short>(value); break;
        case 'p': settings->device.pid = static_cast<unsigned short>(value); break;
        case 'i':
            // Naming an interface also marks the device as composite. "-i 0" therefore differs
            // from giving no -i, although mi is 0 in both.
            settings->device.mi = static_cast<unsigned char>(value);
            settings->device.is_composite = true;
            break;
        case 't': settings->prepare.driver_type = static_cast<int>(value); break;
        case 'l': settings->log_level = static_cast<int>(value); break;
        case 'o': settings->install.pending_install_timeout = static_cast<uint32_t>(value); break;
        case 'b':
            settings->install.owner_window = static_cast<intptr_t>(value);
            settings->cert.owner_window = static_cast<intptr_t>(value);
            break;
    }
}

// One option; false on a refused value.
bool ApplyOption(int option, const char* argument, CliSettings* settings) {
    switch (option) {
        case 'x': settings->extract_only = true; return true;
        case 's':
            // Order decides the log level: "-l 0 -s" ends with logging off, while "-s -l 0" ends
            // at level 0 with silent still set.
            settings->silent = true;
            settings->log_level = WDI_LOG_LEVEL_NONE;
            return true;
        case 'w': settings->prepare.use_wcid_driver = true; return true;
        case kFilter: settings->install.install_filter_driver = true; return true;
        case kStealthCert: settings->cert.disable_warning = true; return true;
        case 'b':
            // A console has no window to own a progress display.
            if (argument == nullptr) {
                settings->install.owner_window = 0;
                settings->cert.owner_window = 0;
                return true;
            }
            // With a value, the handle is range-checked through the numeric table like other
            // numbers.
            break;
    }
    if (const NumericOption* numeric = FindNumeric(option)) {
        long long value = 0;
        if (!ParseNumber(argument, numeric->min, numeric->max, &value)) {
            std::fprintf(stderr, "usb-driver-cli: invalid %s '%s': expected a number from %lld to %lld\n",
                         numeric->name, argument, numeric->min, numeric->max);
            return false;
        }
        ApplyNumber(option, value, settings);
        return true;
    }
    return ApplyText(option, argument, settings);
}

}  // namespace

// These values hold for whatever the command line does not name; record fields not set here keep
// the empty values of their member initialisers.
CliSettings::CliSettings() {
    device.vid = 0x4255;
    device.pid = 0x1234;
    prepare.driver_type = WDI_LIBUSBK;
    create_list.list_all = true;
    create_list.list_hubs = true;
    create_list.trim_whitespaces = true;
}

// The pointers last only while the strings are unchanged, and a copied CliSettings would still
// point into the one it came from, so bind again after either. An empty vendor name is passed as
// null.
void CliSettings::Bind() {
    device.desc = description.c_str();
    prepare.vendor_name = vendor_name.empty() ? nullptr : vendor_name.c_str();
}

ParseOutcome ParseCommandLine(int argc, char** argv, CliSettings* settings) {
    optind = 0;  // full re-initialisation of GNU getopt
    for (;;) {
        const int option = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
        if (option == -1) break;
        // Help ends the parse at once: "-h -v 70000" shows help without looking at the ID, while
        // "-v 70000 -h" is a usage error.
        if (option == 'h') return ParseOutcome::Help;
        // getopt_long has already printed its own message, and the usage list follows it. A value
        // refused by ApplyOption prints one line without the list.
        if (option == '?') {
            PrintUsage();
            return ParseOutcome::UsageError;
        }
        if (!ApplyOption(option, optarg, settings)) return ParseOutcome::UsageError;
    }
    settings->Bind();
    return ParseOutcome::Run;
}

void PrintUsage() {
    std::printf("\n");
    for (const char* line : kUsageLines) std::printf("%s\n", line);
    std::printf("\n");
}
