#pragma once

#include <string>

namespace wdi_kit {

// The kit's result code for a failed file operation's errno. A path under a
// regular file (ENOTDIR) counts as no right to write there.
int ResultFromErrno(int error);

// Creates path and its missing parents (mode 0755).
int MakeFolders(const std::string& path);

// Writes folder/name through a temporary file in the same folder and a rename,
// so readers see the old file or the whole new one (mode 0644).
int WriteFileAtomically(const std::string& folder, const std::string& name, const std::string& content);

// Reads a file of at most max_bytes.
int ReadSmallFile(const std::string& path, size_t max_bytes, std::string* content);

}  // namespace wdi_kit
