#include "settings_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Qt reads keys such as "", "a/", "/a" or "a//b" but refuses or renames them on
// writing, so a file holding one would fail every read-back check of Save.
bool QtCanWrite(const QString& key) {
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) &&
           !key.contains(QLatin1String("//"));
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

// Marks the copies Save writes: hidden and ending in a word of the program's own, so no
// name a person gives a copy of the file is taken for one.
const QString kCopySuffix = QStringLiteral(".orlo-save");

QString CopyPrefix(const QFileInfo& path) { return QLatin1Char('.') + path.fileName() + QLatin1Char('.'); }

// A fresh name beside path; empty when the folder cannot take one.
QString ReserveName(const QString& path) {
    const QFileInfo info(path);
    QTemporaryFile reserve(info.dir().filePath(CopyPrefix(info) + QStringLiteral("XXXXXX") + kCopySuffix));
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

// Writes values to a trial copy and reads it back: the keys that do not come back as they
// are (values Qt escapes differently than it reads them) would fail every later save.
QStringList KeysThatDoNotRoundTrip(const QString& path, const QVariantMap& values) {
    QStringList lost;
    const QString written = ReserveName(path);
    const QString checked = ReserveName(path);
    if (!written.isEmpty() && !checked.isEmpty() && WriteCopy(written, values) && MoveFile(written, checked)) {
        QSettings check(checked, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!check.contains(it.key()) || Comparable(check.value(it.key())) != Comparable(it.value()))
                lost.append(it.key());
        }
    }
    QFile::remove(written);
    QFile::remove(checked);
    return lost;
}

}  // namespace

bool Load(const QString& path, QVariantMap* values) {
    values->clear();
    const QFileInfo info(path);
    if (!info.exists()) return true;
    if (info.size() > kMaxFileBytes) return false;
    QSettings reader(path, QSettings::IniFormat);
    int dropped = 0;
    for (const QString& key : reader.allKeys()) {
        if (QtCanWrite(key))
            values->insert(key, reader.value(key));
        else
            ++dropped;
    }
    const int read = values->size() + dropped;
    // Dropping one key can only take it out of the file; a second round settles what is left.
    for (int round = 0; round < 2; ++round) {
        const QStringList lost = KeysThatDoNotRoundTrip(path, *values);
        for (const QString& key : lost) values->remove(key);
        dropped += lost.size();
        if (lost.isEmpty()) break;
    }
    if (reader.status() != QSettings::NoError || dropped > 0) return false;
    return read >= CountKeyLines(path);
}

int RemoveStaleCopies(const QString& path) {
    const QFileInfo info(path);
    // Save's copies, the lock file Qt's writer keeps beside each and the temporary file
    // that writer renames into a copy.
    const QRegularExpression ownCopy(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(CopyPrefix(info)) + QStringLiteral("[A-Za-z0-9]{6}") +
        QRegularExpression::escape(kCopySuffix) + QStringLiteral("(\\.lock|\\.[A-Za-z0-9]{6})?")));
    // Earlier builds named their copies "<name>.XXXXXX", as a person may name a backup
    // ("startup.ini.backup"): such a name goes only with the lock file of a write cut short.
    const QRegularExpression oldCopy(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QString lock = QStringLiteral(".lock");
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-60);
    QSet<QString> stale;
    for (const QFileInfo& entry : info.dir().entryInfoList(QDir::Files | QDir::Hidden)) {
        if (entry.lastModified().toUTC() <= settled) stale.insert(entry.fileName());
    }
    QStringList doomed;
    for (const QString& name : stale) {
        if (ownCopy.match(name).hasMatch())
            doomed << name;
        else if (oldCopy.match(name).hasMatch() && stale.contains(name + lock))
            doomed << name << name + lock;
    }
    int removed = 0;
    for (const QString& name : doomed) {
        if (QFile::remove(info.dir().filePath(name))) ++removed;
    }
    return removed;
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
