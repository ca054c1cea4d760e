#include "settings_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace Webcam {
namespace SettingsFile {

namespace {

// Distinct "section/key" names of the lines that look like entries. Keys read
// by Qt can only be fewer when it merged lines into one value.
int CountKeyLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression kSection(QStringLiteral("^\\s*\\[(.*)\\]\\s*$"));
    static const QRegularExpression kEntry(QStringLiteral("^\\s*([^;#=\\s][^=]*?)\\s*="));
    QSet<QString> keys;
    QString section;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const auto sectionMatch = kSection.match(line);
        if (sectionMatch.hasMatch()) {
            section = sectionMatch.captured(1).trimmed();
            // Qt reads "[General]" as the top level.
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) section.clear();
            continue;
        }
        const auto entry = kEntry.match(line);
        if (entry.hasMatch()) keys.insert(section + QLatin1Char('/') + entry.captured(1));
    }
    return keys.size();
}

QString Comparable(const QVariant& value) {
    return value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char('\n')) : value.toString();
}

// Whether the file at path reads back as exactly these values.
bool ReadsBackAs(const QString& path, const QVariantMap& values) {
    QSettings check(path, QSettings::IniFormat);
    if (check.status() != QSettings::NoError) return false;
    const QStringList keys = check.allKeys();
    if (keys.size() != values.size()) return false;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!check.contains(it.key()) || Comparable(check.value(it.key())) != Comparable(it.value())) return false;
    }
    return true;
}

bool SyncToDisk(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

bool MoveFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A fresh name beside path; empty when the folder cannot take one.
QString ReserveName(const QString& path) {
    QTemporaryFile reserve(path + QStringLiteral(".XXXXXX"));
    reserve.setAutoRemove(false);
    return reserve.open() ? reserve.fileName() : QString();
}

bool WriteCopy(const QString& temp, const QVariantMap& values) {
    QSettings writer(temp, QSettings::IniFormat);
    writer.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it) writer.setValue(it.key(), it.value());
    writer.sync();
    return writer.status() == QSettings::NoError;
}

}  // namespace

bool Load(const QString& path, QVariantMap* values) {
    values->clear();
    if (!QFile::exists(path)) return true;
    QSettings reader(path, QSettings::IniFormat);
    for (const QString& key : reader.allKeys()) values->insert(key, reader.value(key));
    if (reader.status() != QSettings::NoError) return false;
    return values->size() >= CountKeyLines(path);
}

bool Save(const QString& path, const QVariantMap& values) {
    const QString written = ReserveName(path);
    const QString checked = ReserveName(path);
    // Qt may report success for a write that was cut short and then trust its cache,
    // so the copy is read back under a name Qt has never seen.
    bool ok = !written.isEmpty() && !checked.isEmpty() && WriteCopy(written, values) && MoveFile(written, checked) &&
              ReadsBackAs(checked, values) && SyncToDisk(checked) && MoveFile(checked, path);
    if (!ok) {
        QFile::remove(written);
        QFile::remove(checked);
    }
    return ok;
}

}  // namespace SettingsFile
}  // namespace Webcam
