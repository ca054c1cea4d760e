/*
 * Builds per-user paths, checks a file against its MD5 trailer, keeps the host id, compares
 * firmware versions and picks translation files. The log and host id paths start from
 * GetAppLocalDataDir, and asking for either creates its folder. Both firmware checks turn version
 * text into dot-split parts and leave the numeric comparison to CompareVersionParts. Language
 * choice runs through two tables: GetLanguageForLocale turns a locale into a name, and FilesOf
 * turns a name into the codes that end the catalogue file names. Nothing is kept in memory between
 * calls except constants; the host id persists on disk.
 */
#include "helper.h"

#include "utilities/log/logger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QUuid>

#include <cstdio>
#include <unistd.h>

namespace Webcam {

namespace {
constexpr qint64 kMd5Size = 16;

QString HexBytes(const QByteArray& bytes) {
    QString out;
    for (unsigned char b : bytes) out += QString::asprintf("%2x", b);
    return out;
}

// The name is matched exactly, case included; the codes become the suffixes of the .qm files.
struct LanguageFiles {
    const char* name;
    const char* programCode;
    const char* qtCode;
};

// Row 0 is also the choice for any name not listed. Traditional Chinese has its own
// code for the program's catalogue but Qt's Taiwanese one.
constexpr LanguageFiles kLanguages[] = {
    {"English", "en", "en"}, {"Chinese-Simplified", "zh_CN", "zh_CN"}, {"Chinese-Traditional", "zh_TC", "zh_TW"},
    {"de", "de", "de"},      {"es", "es", "es"},                       {"fr", "fr", "fr"},
    {"ko", "ko", "ko"},      {"it", "it", "it"},                       {"pt", "pt", "pt"},
    {"ja", "ja", "ja"},      {"ru", "ru", "ru"},
};

const LanguageFiles& FilesOf(const QString& language) {
    for (const LanguageFiles& row : kLanguages)
        if (language == QLatin1String(row.name)) return row;
    return kLanguages[0];
}

// "Chinese-Traditional" gives ":/translations/translation/orlo_controller_zh_TC.qm" for the
// program and ":/translations/translation/qt_zh_TW.qm" for Qt.
QString TranslationResource(const char* catalogue, const char* code) {
    return QStringLiteral(":/translations/translation/%1_%2.qm").arg(QLatin1String(catalogue), QLatin1String(code));
}

struct LocaleLanguage {
    QLocale::Language language;
    const char* name;
};

// Chinese is decided by the country and is not in this table.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {QLocale::French, "fr"},     {QLocale::German, "de"}, {QLocale::Italian, "it"}, {QLocale::Japanese, "ja"},
    {QLocale::Korean, "ko"},     {QLocale::Portuguese, "pt"}, {QLocale::Russian, "ru"}, {QLocale::Spanish, "es"},
};
}  // namespace

QString Helper::GetAppLocalDataDir() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base + QStringLiteral("/Zentavix/Zentavix Orlo Controller");
}

QString Helper::GetLogDir() {
    const QString dir = GetAppLocalDataDir() + QStringLiteral("/log");
    QDir().mkpath(dir);
    return dir;
}

QString Helper::GetLogFilePath(const QDate& date) {
    return QDir::toNativeSeparators(GetLogDir() + QDir::separator() + date.toString(QStringLiteral("yyyy_MM_dd")) +
                                    QStringLiteral(".log"));
}

bool Helper::CheckMd5(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG(VERBOSE) << "failed to open file";
        return false;
    }
    const qint64 size = file.size();
    // An image needs at least one payload byte besides its trailer.
    if (size <= kMd5Size) {
        LOG(VERBOSE) << "file too small for an md5 trailer: " << size;
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    // The trailer stays out of the hash, and reads of at most 1 MiB keep a large image out of
    // memory. A file of 2,500,016 bytes hashes 2,500,000 in three reads: 1,048,576 twice, then
    // 402,848.
    qint64 remaining = size - kMd5Size;
    QByteArray chunk;
    while (remaining > 0) {
        chunk = file.read(std::min<qint64>(remaining, 1 << 20));
        if (chunk.isEmpty()) {
            LOG(VERBOSE) << "failed to read file";
            return false;
        }
        hash.addData(chunk);
        remaining -= chunk.size();
    }
    // The loop never asks for more than what remains, so the file position is now exactly at the
    // first trailer byte.
    const QByteArray tail = file.read(kMd5Size);
    const QByteArray digest = hash.result();
    LOG(VERBOSE) << "md5 is " << HexBytes(digest);
    LOG(VERBOSE) << "file tail is " << HexBytes(tail);
    return digest.size() == tail.size() && digest == tail;
}

namespace {

QString ReadHostId(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QString Helper::GetHostId() {
    const QString dir = GetAppLocalDataDir() + QStringLiteral("/event");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/hostid");
    QString id = ReadHostId(path);
    if (!id.isEmpty()) return id;

    // Written whole under a temporary name, then linked into place: linking never
    // replaces an id, so of two first starts the later one reads the earlier's.
    const QString candidate = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The temporary file sits in the same folder as the final one because a hard link cannot cross
    // file systems.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open() || temp.write(candidate.toUtf8()) != candidate.size() || !temp.flush()) {
        LOG(ERROR) << "failed to write host id: " << temp.fileName();
        return candidate;
    }
    const QByteArray target = QFile::encodeName(path);
    // On success the id has two names; the temporary one goes away with temp, and the content
    // stays under the final name. A failure usually means that the file exists already, so it is
    // read next.
    if (::link(QFile::encodeName(temp.fileName()).constData(), target.constData()) == 0) return candidate;
    id = ReadHostId(path);
    if (!id.isEmpty()) return id;
    // An empty id left by an older version is replaced; a racing replacement may win, so read back.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), target.constData()) != 0)
        LOG(ERROR) << "failed to store host id: " << path;
    id = ReadHostId(path);
    return id.isEmpty() ? candidate : id;
}

bool Helper::IsNewPresetFirmware(const QString& version) {
    QString v = version;
    v.remove(QLatin1Char('v'), Qt::CaseInsensitive);
    v.replace(QStringLiteral("_build"), QStringLiteral("."));
    const QStringList parts = v.split(QLatin1Char('.'));
    static const QStringList kReference = {"0", "2", "20", "5"};
    return CompareVersionParts(parts, kReference, false) >= 0;
}

bool Helper::CompareVersion(const QString& first, const QString& second, bool& firstIsNewer) {
    firstIsNewer = false;
    if (first.isEmpty() || second.isEmpty()) return false;
    static const QRegularExpression kBuild(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d+.\\d+.\\d+.\\d+_?build\\d+")));
    static const QRegularExpression kFactory(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d+.\\d+.\\d+.\\d+_?fac_build\\d+")));
    if (!kBuild.match(first).hasMatch() && !kFactory.match(second).hasMatch()) return false;

    auto normalise = [](QString s) {
        s.replace(QStringLiteral("_fac_build"), QStringLiteral("."));
        s.replace(QStringLiteral("fac_build"), QStringLiteral("."));
        s.remove(QLatin1Char('v'));
        s.replace(QStringLiteral("_build"), QStringLiteral("."));
        s.replace(QStringLiteral("build"), QStringLiteral("."));
        return s.split(QLatin1Char('.'));
    };
    firstIsNewer = CompareVersionParts(normalise(first), normalise(second), false) > 0;
    return true;
}

int Helper::CompareVersionParts(const QStringList& first, const QStringList& second, bool padMissing) {
    const int n = padMissing ? std::max(first.size(), second.size()) : std::min(first.size(), second.size());
    for (int i = 0; i < n; ++i) {
        const qulonglong x = first.value(i).toULongLong();
        const qulonglong y = second.value(i).toULongLong();
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

QString Helper::GetLanguageFile(const QString& language) {
    return TranslationResource("orlo_controller", FilesOf(language).programCode);
}

QString Helper::GetQtLanguageFile(const QString& language) {
    return TranslationResource("qt", FilesOf(language).qtCode);
}

QString Helper::GetSystemLanguage() { return GetLanguageForLocale(QLocale::system()); }

// The names returned must also stand in kLanguages: a language added only to the locale table
// would get the English catalogues.
QString Helper::GetLanguageForLocale(const QLocale& locale) {
    if (locale.language() == QLocale::Chinese)
        return locale.country() == QLocale::China ? QStringLiteral("Chinese-Simplified")
                                                  : QStringLiteral("Chinese-Traditional");
    for (const LocaleLanguage& row : kLocaleLanguages)
        if (locale.language() == row.language) return QLatin1String(row.name);
    return QStringLiteral("English");
}

}  // namespace Webcam
