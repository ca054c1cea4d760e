/*
 * Decides whether caller text may be used as a name, a file name or a folder path. Each check
 * handles null and length first, then tests every byte against a small predicate.
 */
#include "libwdi_kit/safe_text.h"

#include <climits>
#include <cstring>

namespace wdi_kit {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Bytes from 0x80 up pass: descriptions may be UTF-8.
bool HasOnly(const char* text, bool (*allowed)(unsigned char)) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (!allowed(static_cast<unsigned char>(*p))) return false;
    }
    return true;
}

// Paths may hold quotes and backslashes; names may not.
bool NameByte(unsigned char c) { return !IsControl(c) && c != '"' && c != '\\'; }
bool PathByte(unsigned char c) { return !IsControl(c); }

}  // namespace

bool IsSafeName(const char* text) {
    if (text == nullptr) return false;
    const size_t length = std::strlen(text);
    return length > 0 && length <= 255 && HasOnly(text, NameByte);
}

bool IsPlainFileName(const char* text) {
    if (!IsSafeName(text) || std::strlen(text) > 200) return false;
    if (std::strchr(text, '/') != nullptr) return false;
    // "." and ".." name folders, not files, so they are refused although their bytes pass.
    return std::strcmp(text, ".") != 0 && std::strcmp(text, "..") != 0;
}

bool IsSafePath(const char* text) {
    if (text == nullptr) return false;
    const size_t length = std::strlen(text);
    // PATH_MAX counts the terminating null, so the longest accepted path is PATH_MAX - 1 bytes.
    return length > 0 && length < PATH_MAX && HasOnly(text, PathByte);
}

}  // namespace wdi_kit
