/*
 * Formats bytes and wide text as plain strings, and supplies the controller behaviour that needs
 * no camera-specific code: vertical mode, which is one bit of the extension functions, and a
 * mutex-guarded firmware version. The version check takes the cached text first and reads the
 * device only when there is none. Both versions are then parsed, so they compare as numbers and
 * not as strings.
 */
#include "uvc_camera_imp.h"

#include <cstring>

#include "firmware_version.h"
#include "uvc_log.h"

std::string BytesToHexString(const std::uint8_t* data, int length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    if (!data || length <= 0) return text;
    text.reserve(static_cast<std::size_t>(length) * 3);
    for (int i = 0; i < length; ++i) {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
        text += ' ';
    }
    return text;
}

char* WideToUtf8(const wchar_t* text) {
    if (!text) return nullptr;
    std::string out;
    for (const wchar_t* p = text; *p; ++p) {
        std::uint32_t c = static_cast<std::uint32_t>(*p);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;  // not a character
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // For example U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // The extra byte holds the terminator, so an empty text gives a one-byte array and not null.
    char* copy = new char[out.size() + 1];
    std::memcpy(copy, out.c_str(), out.size() + 1);
    return copy;
}

bool UVCCameraExtendControllerImp::EnableVerticalMode(bool on) {
    return EnableExtendFuncWork(static_cast<int>(ExtendFunc::VerticalMode), on);
}

std::string UVCCameraExtendControllerImp::FirmwareVersionCache() const {
    std::lock_guard<std::mutex> lock(firmware_version_mutex_);
    return firmware_version_cache_;
}

void UVCCameraExtendControllerImp::StoreFirmwareVersion(const std::string& version) {
    std::lock_guard<std::mutex> lock(firmware_version_mutex_);
    firmware_version_cache_ = version;
}

bool UVCCameraExtendControllerImp::FirmwareNewerThan(const std::string& version) {
    // Works on a copy so that the non-recursive mutex is free during the device read;
    // StoreFirmwareVersion locks it too.
    std::string current = FirmwareVersionCache();
    if (current.empty()) {
        DeviceInfo info;
        // A successful read fills the cache; a failed one leaves it empty, so the next call asks again.
        if (GetDeviceInfo(&info)) current = info.firmware_version;
    }
    // An unknown version counts as not newer.
    if (current.empty()) return false;
    return uvc::CompareFirmwareVersions(ParseFirmwareVersion(current), ParseFirmwareVersion(version)) > 0;
}
