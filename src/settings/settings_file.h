#pragma once

#include <QString>
#include <QVariantMap>

namespace Webcam {

// The ini file behind the settings store. Qt's own writer replaces the file even
// after a write that failed half way, so writes go through a checked copy here.
namespace SettingsFile {

// Every key of the file. False when the file cannot be read back cleanly: a
// syntax error, or key lines that Qt's reader swallowed (a stray quote takes the
// lines after it into one value). A missing file is read cleanly as empty.
bool Load(const QString& path, QVariantMap* values);

// Writes the values under a temporary name beside path, flushes it to disk,
// reads it back and only then puts it in place. On any failure the previous
// file stays as it was and false is returned.
bool Save(const QString& path, const QVariantMap& values);

}  // namespace SettingsFile
}  // namespace Webcam
