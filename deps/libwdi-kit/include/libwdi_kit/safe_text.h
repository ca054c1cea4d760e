#pragma once

// What the kit accepts in texts that end up in a rules file or its name. The
// rules run as root, so a line break, quote or backslash in a device name could
// otherwise add a rule of the caller's choosing. Programs check their input
// with the same tests before handing it on.

namespace wdi_kit {

// Non-empty, at most 255 bytes, no control characters, quotes or backslashes.
bool IsSafeName(const char* text);

// A safe name that is also a plain file name: no '/', not "." or "..", at most
// 200 bytes so that the installed name stays within the file-name limit.
bool IsPlainFileName(const char* text);

// A folder path: non-empty, shorter than PATH_MAX, no control characters.
bool IsSafePath(const char* text);

}  // namespace wdi_kit
