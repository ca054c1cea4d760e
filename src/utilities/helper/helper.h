#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QLocale;

namespace Webcam {

// Stateless process-wide helpers.
class Helper {
public:
    // Per-user data folder of the program: settings, logs, events, downloads, crash data.
    static QString GetAppLocalDataDir();
    // "<AppLocalData>/log", created when missing.
    static QString GetLogDir();
    // The day's log file: "<log dir>/yyyy_MM_dd.log" in native separators.
    static QString GetLogFilePath(const QDate& date);
    // Whether the file's last 16 bytes are the raw MD5 of everything before them.
    static bool CheckMd5(const QString& path);
    // Persistent random id kept in "<AppLocalData>/event/hostid".
    static QString GetHostId();
    // Whether the firmware recalls a preset in one step (0.2.20.5 or later).
    static bool IsNewPresetFirmware(const QString& version);
    // False when the texts cannot be compared; firstIsNewer is false then too.
    static bool CompareVersion(const QString& first, const QString& second, bool& firstIsNewer);
    // Compares dot-split version parts as numbers (a part that is not a number counts as 0):
    // <0, 0 or >0. With padMissing a missing part counts as 0, else only the common parts count.
    static int CompareVersionParts(const QStringList& first, const QStringList& second, bool padMissing);
    // Starts the out-of-process crash-report handler; outcomes go to the log.
    static void InstallCrashHandler();

    // Resource path of the program's catalogue for a language name (as stored under
    // "preference/language"); an unknown name gives English.
    static QString GetLanguageFile(const QString& language);
    // Resource path of Qt's own catalogue for a language name; an unknown name gives English.
    static QString GetQtLanguageFile(const QString& language);
    // Language name of the system locale.
    static QString GetSystemLanguage();
    // Language name of a locale: the table behind GetSystemLanguage.
    static QString GetLanguageForLocale(const QLocale& locale);
};

}  // namespace Webcam
