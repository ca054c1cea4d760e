#pragma once

#include <QString>
#include <QVariantMap>

namespace Webcam {

// The ini file behind the settings store. Qt's own writer replaces the file even
// after a write that failed half way, so writes go through a checked copy here.
namespace SettingsFile {

// Larger than any file the program writes; a bigger one is damage and is not read.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Every key of the file. False when the file cannot be read back cleanly: a
// syntax error, key lines that Qt's reader swallowed (a stray quote takes the
// lines after it into one value), keys Qt reads but refuses to write ("=x",
// "a/=x") or values it would not write back as read (both are dropped, so that
// saves keep working), or a file over kMaxFileBytes (nothing is read).
// A missing file is read cleanly as empty.
bool Load(const QString& path, QVariantMap* values);

// Removes the temporary copies (and their lock files) that a save cut short by a
// kill left beside path: only names Save makes, and an earlier build's copy only
// together with its lock file. Copies touched within the last minute may belong to
// a save in progress and stay. Returns how many files were removed.
int RemoveStaleCopies(const QString& path);

// Writes the values under a temporary name beside path (hidden, ending in
// ".orlo-save"), flushes it to disk, reads it back and only then puts it in
// place. On any failure the previous file stays as it was and false is returned.
bool Save(const QString& path, const QVariantMap& values);

}  // namespace SettingsFile
}  // namespace Webcam
