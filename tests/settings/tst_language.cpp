// Switching the user-interface language at run time: the embedded catalogues, the
// translators that end up installed, and what is re-translated in which order.
#include "settings/app_settings.h"

#include "log_capture.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/retranslation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

using Webcam::AppSettings;
using Webcam::Helper;
using Webcam::Retranslation;

namespace {

// The names handed to setCurLanguage and GetLanguageFile, spelled exactly so: some are full names,
// some two-letter codes. A language added here is checked against the whole message table by the
// first test.
const QStringList kLanguages = {"English", "Chinese-Simplified", "Chinese-Traditional", "de", "es", "fr",
                                "ko",      "it",                 "pt",                  "ja", "ru"};

// An aggregate, so table rows may leave out trailing members. A row that sets the last flag but
// has no differing English text must pass nullptr in between, as "ISO" does.
struct Message {
    const char* context;
    // Context and source together form the lookup key, so blanks count: "Position " needs its
    // trailing space, and "Delete" appears under two contexts as two separate entries.
    const char* source;
    // The English text where it differs from the source.
    const char* english = nullptr;
    // The same word serves other languages too (a unit, a loan word).
    bool international = false;
};

// Differs from its source text on purpose of the checks below: seeing it proves that the English
// catalogue answered, as a lookup without a translator returns the source.
const char kEnglishExists[] = "Already exists, please enter a different name.";

// Every text the catalogues hold so far.
const Message kMessages[] = {
    {"CustomCheckBox", "CheckBox"},
    {"CustomContextMenuButton", " already exists, please check it!", kEnglishExists},
    {"QObject", "Disk space is not enough!"},
    {"QObject", "Recording failed!"},
    {"QObject", "Screenshot has been saved to "},
    {"QObject", "Screenshot failed!"},
    {"QObject", "Video has been saved to "},
    {"Webcam::BeginnerGuide",
     "Click to turn on/off the automatic tracking function, the camera will automatically follow the target"},
    {"Webcam::BeginnerGuide",
     "Click to turn on/off the whiteboard mode, the camera will automatically capture the whiteboard"},
    {"Webcam::BeginnerGuide", "Click to turn on/off the overhead shot mode"},
    {"Webcam::BeginnerGuide", "Click to turn on/off the deskview mode"},
    {"Webcam::QmlHelper", "Rename"},
    {"Webcam::QmlHelper", "Delete"},
    {"Webcam::QmlHelper", "Update"},
    {"ImageAdjust", "Auto exposure", "Auto Exposure"},
    {"ImageAdjust", "ISO", nullptr, true},
    {"ImageAdjust", "Shutter", "Shutter Speed"},
    {"ImageAdjust", "Exposure Curve"},
    {"ImageAdjust", "Reset"},
    {"ImageAdjust", "Delete"},
    {"ImageAdjust", "Compensation"},
    {"ImageAdjust", "Auto White Balance"},
    {"ImageAdjust", "Temperature"},
    {"ImageAdjust", "Brightness"},
    {"ImageAdjust", "Contrast"},
    {"ImageAdjust", "Saturation", nullptr, true},
    {"ImageAdjust", "Sharpness"},
    {"ImageAdjust", "Set to startup param", "Save as preset"},
    {"PTZControl", "Preset Position"},
    {"PTZControl", "Position ", nullptr, true},
    {"PTZController", "Auto Focus", "Autofocus"},
    {"PTZController", "Manual Focus"},
    {"PTZController", "zoom", "Zoom"},
    {"PTZController", "reset", "Reset"},
};

// Looked up anew on each call through the translators installed at that moment. With none that
// knows the text, the source itself comes back, so "Recording failed!" alone does not prove that a
// catalogue is installed.
QString ProgramText() { return QCoreApplication::translate("QObject", "Recording failed!"); }
// This context is absent from the program's message table, so the result tells which Qt catalogue
// is active, independently of the program's own.
QString QtText() { return QCoreApplication::translate("QProgressDialog", "Cancel"); }

class LanguageTest : public ::testing::Test {
protected:
    // The recorded hooks capture the fixture, while the registry outlives it. Empty hooks replace
    // them here, before calls_ is destroyed, so that a later test's language switch cannot call
    // into a dead object.
    void TearDown() override {
        for (auto target : {Retranslation::Target::BeginnerGuide, Retranslation::Target::Previewer,
                            Retranslation::Target::QmlHelper})
            Retranslation::Register(target, {});
    }

    // Removes the store's translators from the application and names the catalogues of
    // those that were installed, in the order program, Qt.
    QStringList TakeInstalled() const {
        QStringList names;
        // removeTranslator returns true just for a translator that was installed, which filters
        // out idle children. It does not delete them, so they can still be counted afterwards, but
        // texts fall back to their sources: call this after the text checks.
        for (QTranslator* translator : store_->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly))
            if (QCoreApplication::removeTranslator(translator)) names << QFileInfo(translator->filePath()).fileName();
        return names;
    }

    // Logs each hook that runs.
    void RecordHooks() {
        Retranslation::Register(Retranslation::Target::BeginnerGuide, [this] { calls_ << "BeginnerGuide"; });
        Retranslation::Register(Retranslation::Target::Previewer, [this] { calls_ << "Previewer"; });
        Retranslation::Register(Retranslation::Target::QmlHelper, [this] { calls_ << "QmlHelper"; });
    }

    // Declared before the store, so the folder exists when the store is built and is removed after
    // the store is gone.
    QTemporaryDir dir_;
    std::unique_ptr<AppSettings> store_ = std::make_unique<AppSettings>(dir_.path());
    QStringList calls_;
};

TEST_F(LanguageTest, EveryLanguageHasRealCataloguesAndQtsExceptPortuguese) {
    for (const QString& language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        QTranslator program;
        // Fatal, because an unloaded translator would return an empty text for every message and
        // bury the cause in follow-up failures.
        ASSERT_TRUE(program.load(Helper::GetLanguageFile(language)));
        for (const Message& m : kMessages) {
            // Asks the translator directly: unlike QCoreApplication::translate it returns an empty
            // string for a missing entry instead of the source, so gaps show up.
            const QString text = program.translate(m.context, m.source);
            if (language == "English") {
                EXPECT_EQ(text, QString::fromUtf8(m.english ? m.english : m.source));
            } else {
                EXPECT_FALSE(text.isEmpty()) << m.source;
                if (!m.international) EXPECT_NE(text, QString::fromUtf8(m.source)) << m.source;
            }
        }

        // Qt's catalogue loads only with every catalogue it names beside it.
        QTranslator qt;
        const bool loaded = qt.load(Helper::GetQtLanguageFile(language));
        EXPECT_EQ(loaded, language != "pt");
        const QString cancel = qt.translate("QProgressDialog", "Cancel");
        // Two different reasons for an empty text: the English Qt catalogue loads but holds no
        // entry for "Cancel", while the Portuguese one does not load at all.
        if (language == "English" || language == "pt")
            EXPECT_TRUE(cancel.isEmpty());
        else
            EXPECT_FALSE(cancel.isEmpty());
    }
}

TEST_F(LanguageTest, SwitchingBackAndForthKeepsOneTranslatorOfEachKind) {
    RecordHooks();
    QSignalSpy changed(store_.get(), &AppSettings::curLanguageChanged);
    // French comes twice, so the last step shows that a language can be selected again after its
    // first translators were replaced.
    const struct {
        const char* language;
        const char* program;
        const char* qt;
    } steps[] = {{"fr", "Échec de l'enregistrement !", "Annuler"},
                 {"ja", "録画に失敗しました！", "キャンセル"},
                 {"fr", "Échec de l'enregistrement !", "Annuler"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        store_->setCurLanguage(step.language);
        EXPECT_EQ(store_->curLanguage(), step.language);
        EXPECT_EQ(ProgramText(), QString::fromUtf8(step.program));
        EXPECT_EQ(QtText(), QString::fromUtf8(step.qt));
    }
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(calls_, QStringList({"QmlHelper", "QmlHelper", "QmlHelper"}));
    EXPECT_EQ(TakeInstalled(), QStringList({"orlo_controller_fr.qm", "qt_fr.qm"}));
    // Taking the translators out above left them as children of the store. Three switches with two
    // translators each would leave six here if the old ones were kept.
    EXPECT_EQ(store_->findChildren<QTranslator*>().size(), 2) << "replaced translators are deleted";
}

TEST_F(LanguageTest, BackToEnglishMakesQtTextsEnglishAgain) {
    // German goes first so that the English texts below have to come from a real change.
    store_->setCurLanguage("de");
    EXPECT_EQ(ProgramText(), QString::fromUtf8("Aufnahme fehlgeschlagen!"));
    EXPECT_EQ(QtText(), "Abbrechen");

    store_->setCurLanguage("English");
    EXPECT_EQ(ProgramText(), "Recording failed!");
    EXPECT_EQ(QtText(), "Cancel");
    // The decisive check for the program's catalogue: this English text differs from its source,
    // whereas the two texts above would read the same with no translator installed.
    EXPECT_EQ(QCoreApplication::translate("CustomContextMenuButton", " already exists, please check it!"),
              kEnglishExists);
    EXPECT_EQ(TakeInstalled(), QStringList({"orlo_controller_en.qm", "qt_en.qm"}));
}

TEST_F(LanguageTest, SameLanguageChangesNothing) {
    RecordHooks();
    QSignalSpy changed(store_.get(), &AppSettings::curLanguageChanged);
    store_->setCurLanguage("English");  // what a fresh store reads
    // Setting the value already in effect returns without storing a key, so the store still counts
    // as having no chosen language.
    EXPECT_FALSE(store_->HasLanguage());
    EXPECT_TRUE(store_->findChildren<QTranslator*>().isEmpty());

    store_->setCurLanguage("it");
    const QList<QTranslator*> installed = store_->findChildren<QTranslator*>();
    store_->setCurLanguage("it");
    // Compares pointers, not file names: the second "it" must keep the very same objects rather
    // than load equal ones.
    EXPECT_EQ(store_->findChildren<QTranslator*>(), installed);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(calls_, QStringList({"QmlHelper"}));
}

TEST_F(LanguageTest, PortugueseLogsMissingQtCatalogueAndGoesOn) {
    store_->setCurLanguage("fr");
    // Spy and log capture start after the French switch, so the counts below cover the Portuguese
    // one alone.
    QSignalSpy changed(store_.get(), &AppSettings::curLanguageChanged);
    orlo_test::LogCapture log;
    store_->setCurLanguage("pt");

    const QStringList lines = log.text().split('\n', Qt::SkipEmptyParts);
    // Fatal, since the checks below index the first line.
    ASSERT_EQ(lines.size(), 1) << log.text().toStdString();
    EXPECT_TRUE(lines[0].contains(" V app_settings.cpp:")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("load qt language failed! :/translations/translation/qt_pt.qm"))
        << lines[0].toStdString();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store_->curLanguage(), "pt");
    EXPECT_EQ(ProgramText(), QString::fromUtf8("Falha na gravação!"));
    // The empty Qt translator replaced the French one, so Qt's texts fall back to English.
    EXPECT_EQ(QtText(), "Cancel");
    EXPECT_EQ(TakeInstalled(), QStringList({"orlo_controller_pt.qm", ""})) << "an empty Qt translator, installed all the same";
}

TEST_F(LanguageTest, UnknownNameIsStoredAndSelectsEnglish) {
    // Starts from German, so English texts afterwards show that the unknown name replaced the
    // translators instead of leaving them.
    store_->setCurLanguage("de");
    orlo_test::LogCapture log;
    store_->setCurLanguage("Klingon");
    EXPECT_EQ(store_->curLanguage(), "Klingon");
    EXPECT_EQ(QtText(), "Cancel");
    EXPECT_EQ(ProgramText(), "Recording failed!");
    // English is chosen as the catalogue for an unknown name; it is not reached through a load
    // that fails.
    EXPECT_FALSE(log.contains("failed")) << log.text().toStdString();
    EXPECT_EQ(TakeInstalled(), QStringList({"orlo_controller_en.qm", "qt_en.qm"}));
}

// QML bindings are re-translated before anyone hears of the change, and the helper's
// texts after; the guide and the previewer keep the start-up language.
TEST_F(LanguageTest, SwitchRetranslatesQmlThenSignalsThenHelperTexts) {
    // qsTr takes the file's base name as its context, so the file must bear this name to find the
    // CustomContextMenuButton entry.
    QFile qml(dir_.filePath("CustomContextMenuButton.qml"));
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    qml.write("import QtQml 2.15\nQtObject { property string warning: qsTr(\" already exists, please check it!\") }\n");
    qml.close();
    QQmlApplicationEngine engine;
    engine.load(QUrl::fromLocalFile(qml.fileName()));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    QObject* root = engine.rootObjects().first();
    store_->SetEngine(&engine);

    RecordHooks();
    // Reads the binding at the moment of the signal. If QML were re-translated later, the entry
    // would hold the previous language's text.
    QObject::connect(store_.get(), &AppSettings::curLanguageChanged,
                     [&] { calls_ << "changed: " + root->property("warning").toString(); });
    store_->setCurLanguage("ru");
    store_->setCurLanguage("English");
    // Two entries per switch, in order. The Russian text begins with a blank like its source,
    // hence two blanks after the colon; the English text has none.
    EXPECT_EQ(calls_, QStringList({QString::fromUtf8("changed:  уже существует, проверьте!"), "QmlHelper",
                                   QString("changed: ") + kEnglishExists, "QmlHelper"}));
}

}  // namespace
