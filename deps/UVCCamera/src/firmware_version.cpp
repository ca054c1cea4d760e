// Firmware version texts: the camera's "v%d.%d.%d.%d_build%d", read, normalised and
// compared here for the library's version cache, the simulated camera and the model.
#include "firmware_version.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace uvc {

namespace {

// Reads one "%d" as scanf does (leading blanks, optional sign, digits), clamped
// to the 32-bit range so a hostile text cannot overflow.
bool ScanInt(const std::string& text, std::size_t* pos, std::int32_t* out) {
    // Works on a copy of the position, so a failed read leaves both *pos and *out untouched and
    // the caller's default value stands.
    std::size_t p = *pos;
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return false;
    long long value = 0;
    for (; p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])); ++p) {
        // Once the value passes INT_MAX further digits are skipped but not added, which keeps the
        // long long small. For 99999999999 it stops at 9999999999 and is then clamped to
        // 2147483647.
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
        // pos never exceeds the text's length, so compare cannot throw; at the end of the text it
        // simply differs. The first mismatch ends the parse and keeps what was read: "v1.2" gives
        // 1, 2, 0, 0, 0.
        if (text.compare(pos, len, kLiterals[i]) != 0) break;
        pos += len;
        if (!ScanInt(text, &pos, &result.parts[i])) break;
    }
    return result;
}

int CompareFirmwareVersions(const FirmwareVersionNumbers& first, const FirmwareVersionNumbers& second) {
    for (int i = 0; i < 5; ++i) {
        // The first differing number decides, as a number and not as text, so 1.2.10 is newer than
        // 1.2.9 whatever the build numbers are.
        if (first.parts[i] != second.parts[i]) return first.parts[i] < second.parts[i] ? -1 : 1;
    }
    return 0;
}

std::vector<std::string> FirmwareVersionFields(const std::string& text) {
    std::string normalised;
    for (char c : text) {
        if (c != 'v' && c != 'V') normalised += c;
    }
    static const std::string kBuild = "_build";
    for (std::size_t at = normalised.find(kBuild); at != std::string::npos; at = normalised.find(kBuild, at + 1))
        normalised.replace(at, kBuild.size(), ".");
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t dot = normalised.find('.'); dot != std::string::npos; dot = normalised.find('.', start)) {
        fields.push_back(normalised.substr(start, dot - start));
        start = dot + 1;
    }
    // The rest after the last dot is added even when empty, so an empty text gives one empty field
    // and the result is never an empty vector.
    fields.push_back(normalised.substr(start));
    return fields;
}

std::string NextFirmwareBuild(const std::string& version) {
    const auto at = version.rfind("_build");
    if (at == std::string::npos) return version + "_build1";
    // 6 is the length of "_build". atoi stops at the first non-digit, so anything after the number
    // is dropped: "_build9x" becomes "_build10", and a bare "_build" becomes "_build1".
    return version.substr(0, at + 6) + std::to_string(std::atoi(version.c_str() + at + 6) + 1);
}

}  // namespace uvc
