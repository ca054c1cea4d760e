#pragma once

#include <sqlite3.h>

namespace Webcam {

// Extended result codes carry the primary one in their low byte.
inline int PrimaryCode(int code) { return code & 0xff; }

// The file is no database, or its pages are damaged.
inline bool IsDamageCode(int code) {
    return PrimaryCode(code) == SQLITE_NOTADB || PrimaryCode(code) == SQLITE_CORRUPT;
}

inline bool IsBusyCode(int code) { return PrimaryCode(code) == SQLITE_BUSY || PrimaryCode(code) == SQLITE_LOCKED; }

// Failures that say nothing about the file's pages: the disk, the memory, another program's
// lock or our own interruption. A later try may well succeed.
inline bool IsPassingFailure(int code) {
    switch (PrimaryCode(code)) {
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

}  // namespace Webcam
