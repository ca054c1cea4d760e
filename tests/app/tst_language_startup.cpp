// The start-up language set-up inside the application object, run in fresh processes
// so that each one sees its own system locale and settings file.
#include "file_tree.h"
#include "helper_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using orlo_test::HelperProcess;

// Each test gets its own root_, and all starts within one test share it, so settings stored by one
// start are seen by the next.
class LanguageStartupTest : public ::testing::Test {
protected:
    // Runs one start of the program on a system with the given locale; returns the
    // lines it printed that start with "@".
    QStringList Start(const char* locale, const QStringList& args = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the home and XDG folders into root_, so the program neither reads nor changes the
        // real user's settings.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = root_.path() + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(path);
            // Owner-only access, which Qt expects of XDG_RUNTIME_DIR.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QLatin1String(name), path);
        }
        // LANGUAGE would take precedence over the locale set below when Qt works out the user's
        // languages.
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        env.insert(QStringLiteral("LANG"), QLatin1String(locale));
        // Lets the program start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        HelperProcess program(QStringLiteral(LANGUAGE_STARTUP_HELPER), env);
        EXPECT_TRUE(program.Start(args));
        EXPECT_TRUE(program.Finish());
        EXPECT_EQ(program.ExitCode(), 0) << program.Output().toStdString();
        // Kept whole, unlike the filtered return value, so a failed check can show the other
        // messages too.
        output_ = program.Output();
        return program.Lines().filter(QRegularExpression(QStringLiteral("^@")));
    }

    // Lies below the XDG_DATA_HOME that Start sets; a change to the folder there must be made here
    // as well.
    QString SettingsFolder() const { return root_.path() + QStringLiteral("/XDG_DATA_HOME/Zentavix/Zentavix Orlo Controller"); }

    QTemporaryDir root_{QDir::tempPath() + QStringLiteral("/orlo-lang-XXXXXX")};
    QString output_;
};

// Builds the five lines that the helper's own Report prints, in the same order. The owned text
// gives the application's translators first and the settings store's second, so "2 0" means that
// the application owns both.
QStringList Report(const QString& stored, const char* program, const char* qt, const char* owned) {
    return {"@STORED " + stored, QString::fromUtf8("@PROGRAM ") + QString::fromUtf8(program),
            QString::fromUtf8("@QT ") + QString::fromUtf8(qt), QString("@OWNED ") + owned, "@END"};
}

const char kGermanGuide[] = "@HOOK BeginnerGuide Klicken, um die Aufnahme von oben ein- oder auszuschalten";
const char kGermanRecording[] = "Aufnahme fehlgeschlagen!";

// The German system language is stored, which switches once (the QML helper's texts) before
// the start-up translators replace the switch's and the three singletons are re-translated.
TEST_F(LanguageStartupTest, FirstStartOnGermanSystemStoresGerman) {
    const QStringList lines = Start("de_DE.UTF-8");
    // Four hook lines are expected: one from the switch that storing the language causes, then
    // three from start-up in the fixed order, although the helper registers them the other way
    // round.
    EXPECT_EQ(lines, QStringList({"@HOOK QmlHelper Umbenennen", QString::fromUtf8(kGermanGuide),
                                  QString::fromUtf8("@HOOK Previewer ") + QString::fromUtf8(kGermanRecording),
                                  "@HOOK QmlHelper Umbenennen"}) +
                         Report("de", kGermanRecording, "Abbrechen", "2 0"))
        << output_.toStdString();
    EXPECT_TRUE(orlo_test::ReadFile(SettingsFolder() + "/startup.ini").contains("language=de"));
    // Searches the whole output, because this message would not start with "@" and the filter
    // would drop it.
    EXPECT_FALSE(output_.contains("language failed!")) << output_.toStdString();
}

TEST_F(LanguageStartupTest, EnglishSystemStoresNothingSoTheSystemDecidesAgain) {
    // No QML helper line comes before the guide's here, as nothing is stored and so no switch
    // takes place.
    EXPECT_EQ(Start("en_US.UTF-8"),
              QStringList({"@HOOK BeginnerGuide Click to turn on/off the overhead shot mode",
                           "@HOOK Previewer Recording failed!", "@HOOK QmlHelper Rename"}) +
                  Report("-none-", "Recording failed!", "Cancel", "2 0"))
        << output_.toStdString();
    // With no language in the settings file, the next start in the same folders must follow its
    // own locale.
    EXPECT_FALSE(orlo_test::ReadFile(SettingsFolder() + "/startup.ini").contains("language"));

    // Taiwanese Chinese: the program's zh_TC catalogue with Qt's zh_TW one.
    const QStringList lines = Start("zh_TW.UTF-8");
    // Compares only the last five lines, which are the report; the hook lines before them are left
    // out.
    EXPECT_EQ(lines.mid(lines.size() - 5), Report("Chinese-Traditional", "錄影失敗！", "取消", "2 0"))
        << output_.toStdString();
}

TEST_F(LanguageStartupTest, StoredLanguageWinsOverTheSystem) {
    // Must be written before Start, since the helper sets up its language while the application
    // object is built.
    orlo_test::WriteFiles(SettingsFolder(), {{"startup.ini", "[preference]\nlanguage=fr\n"}});
    // The stored French beats the German locale, and the three hooks run just once because the
    // language is not stored anew.
    EXPECT_EQ(Start("de_DE.UTF-8"),
              QStringList({QString::fromUtf8("@HOOK BeginnerGuide Cliquez pour activer ou désactiver le mode prise de "
                                             "vue en plongée"),
                           QString::fromUtf8("@HOOK Previewer Échec de l'enregistrement !"),
                           "@HOOK QmlHelper Renommer"}) +
                  Report("fr", "Échec de l'enregistrement !", "Annuler", "2 0"))
        << output_.toStdString();
}

// The switch replaces the translators that start-up installed, Qt's included.
TEST_F(LanguageStartupTest, SwitchAfterStartUpReplacesTheStartUpTranslators) {
    const QStringList lines = Start("de_DE.UTF-8", {"--switch", "English"});
    const int end = lines.indexOf("@END");
    // Without an "@END" the index would be -1 and the comparison below would take in the whole
    // output.
    ASSERT_GE(end, 0) << output_.toStdString();
    // After the first "@END" only the switch's output is left: the QML helper's hook alone, then a
    // report whose "0 2" shows that the application's translators are gone and the settings store
    // owns the new pair.
    EXPECT_EQ(lines.mid(end + 1), QStringList({"@HOOK QmlHelper Rename"}) +
                                      Report("English", "Recording failed!", "Cancel", "0 2"))
        << output_.toStdString();
}

}  // namespace
