#pragma once

// The installed layout that the install rules and the Debian package share.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orlo_test {

constexpr char kAppId[] = "com.zentavix.OrloController";
constexpr char kPrivateDir[] = "lib/zentavix-orlo-controller";

// Every file and link under prefix (relative to the prefix), guide clips as the build made them.
inline QSet<QString> ExpectedInstall(const QString& build_dir) {
    const QString app = QString::fromLatin1(kAppId);
    const QString priv = QString::fromLatin1(kPrivateDir);
    QSet<QString> files{
        "bin/zentavix-orlo-controller",
        "bin/usb-driver-cli",
        "bin/firmware-publisher",
        priv + "/zentavix-orlo-controller",
        priv + "/Dravenset/ZentavixOrloDriver",
        "lib/udev/rules.d/70-zentavix-orlo.rules",
        "share/applications/" + app + ".desktop",
        "share/metainfo/" + app + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + app + ".svg",
        "share/polkit-1/actions/" + app + ".driver-installer.policy",
        "share/doc/zentavix-orlo-controller/copyright",
        "share/doc/zentavix-orlo-controller/changelog.gz",
        "share/lintian/overrides/zentavix-orlo-controller",
    };
    for (const QString& clip : QDir(build_dir + "/bin/guide").entryList({"*.mp4"}, QDir::Files))
        files.insert(priv + "/guide/" + clip);
    return files;
}

// The version of the newest release that an AppStream metainfo file names; empty when none.
inline QString MetainfoVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("<release[^>]*\\sversion=\"([^\"]+)\"")).match(QString::fromUtf8(file.readAll()));
    return match.captured(1);
}

// Files and links under root, relative to it.
inline QSet<QString> FilesUnder(const QString& root) {
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files.insert(QDir(root).relativeFilePath(it.next()));
    return files;
}

inline QString Listed(const QSet<QString>& files) {
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    return sorted.join('\n');
}

}  // namespace orlo_test
