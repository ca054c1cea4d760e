#include "uvc_camera_imp.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "uvc_log.h"

namespace {

// Reads one "%d" as scanf does (leading blanks, optional sign, digits), clamped
// to the 32-bit range so a hostile text cannot overflow.
bool ScanInt(const std::string& text, std::size_t* pos, std::int32_t* out) {
    std::size_t p = *pos;
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return false;
    long long value = 0;
    for (; p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])); ++p) {
        if (value <= INT_MAX) value = value * 10 + (text[p] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    *out = static_cast<std::int32_t>(value);
    *pos = p;
    return true;
}

}  // namespace

FirmwareVersionNumbers ParseFirmwareVersion(const std::string& text) {
    static const char* const kLiterals[5] = {"v", ".", ".", ".", "_build"};
    FirmwareVersionNumbers result;
    std::size_t pos = 0;
    for (int i = 0; i < 5; ++i) {
        const std::size_t len = std::strlen(kLiterals[i]);
        if (text.compare(pos, len, kLiterals[i]) != 0) break;
        pos += len;
        if (!ScanInt(text, &pos, &result.parts[i])) break;
    }
    return result;
}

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
    std::string current = FirmwareVersionCache();
    if (current.empty()) {
        DeviceInfo info;
        // A successful read fills the cache; a failed one leaves it empty, so the next call asks again.
        if (GetDeviceInfo(&info)) current = info.firmware_version;
    }
    if (current.empty()) return false;
    const FirmwareVersionNumbers mine = ParseFirmwareVersion(current);
    const FirmwareVersionNumbers other = ParseFirmwareVersion(version);
    for (int i = 0; i < 5; ++i) {
        if (mine.parts[i] != other.parts[i]) return mine.parts[i] > other.parts[i];
    }
    return false;
}
