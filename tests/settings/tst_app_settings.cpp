/*
 * Checks the settings store and the firmware download folder it manages against real files in a
 * temporary directory. A typical test writes an INI file or calls setters, then looks at the file
 * with a plain QSettings or through a new store, so that values held in memory cannot hide a
 * failed save. Damage, cut-short writes and killed saves are produced for real with crafted bytes,
 * file-size limits and SIGKILL. Three tables share the hotkey id as index and a fourth lists the
 * bool keys; several tests walk them.
 */
#include "settings/app_settings.h"
#include "settings/settings_file.h"

#include "file_tree.h"
#include "log_capture.h"
#include "modules/hotkey/hotkey.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/toast_notifier.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <random>
#include <functional>
#include <memory>
#include <thread>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using Webcam::AppSettings;
using Webcam::Hotkey;

namespace {

// Each test gets its own directory, removed with the fixture. The store lives in a subfolder that
// does not exist at first, so a fresh open also covers creating it.
class AppSettingsTest : public ::testing::Test {
protected:
    std::unique_ptr<AppSettings> Open() const { return std::make_unique<AppSettings>(folder()); }
    QString folder() const { return dir_.path() + "/store"; }
    QString iniPath() const { return folder() + "/startup.ini"; }
    // What the file holds once the store has written it back.
    std::unique_ptr<QSettings> OnDisk() const {
        return std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    }
    void WriteIni(const QByteArray& text) const { orlo_test::WriteFiles(folder(), {{"startup.ini", text}}); }

    QTemporaryDir dir_;
};

// This table and the two after it are indexed by hotkey id and hold 21 entries in the same order:
// id 9 is "Alt + +", "HotKey/ZoomIn" and GetHotKeyZoomIn, id 20 is "Alt + M",
// "HotKey/UiModeSwitch" and GetHotKeyUiModeSwitch. A new hotkey has to go in at the same place in
// all three.
const QStringList kHotkeyDefaults = {"Alt + T", "Alt + W", "Alt + O", "Alt + D", "Alt + Up", "Alt + Down",
                                     "Alt + Left", "Alt + Right", "Alt + R", "Alt + +", "Alt + -", "Alt + 1",
                                     "Alt + 2", "Alt + 3", "Alt + 4", "Alt + 5", "Alt + 6", "Ctrl + Alt + 1",
                                     "Ctrl + Alt + 2", "Ctrl + Alt + 3", "Alt + M"};
const QStringList kHotkeyKeys = {
    "HotKey/Tracking",        "HotKey/Whiteboard",      "HotKey/Overhead",        "HotKey/DeskView",
    "HotKey/GimbalUp",        "HotKey/GimbalDown",      "HotKey/GimbalLeft",      "HotKey/GimbalRight",
    "HotKey/GimbalReset",     "HotKey/ZoomIn",          "HotKey/ZoomOut",         "HotKey/PresetPosition1",
    "HotKey/PresetPosition2", "HotKey/PresetPosition3", "HotKey/PresetPosition4", "HotKey/PresetPosition5",
    "HotKey/PresetPosition6", "HotKey/Device1",         "HotKey/Device2",         "HotKey/Device3",
    "HotKey/UiModeSwitch"};

using HotkeyGetter = QString (AppSettings::*)() const;
const HotkeyGetter kHotkeyGetters[] = {
    &AppSettings::GetHotKeyTracking,        &AppSettings::GetHotKeyWhiteboard,
    &AppSettings::GetHotKeyOverhead,        &AppSettings::GetHotKeyDeskView,
    &AppSettings::GetHotKeyGimbalUp,        &AppSettings::GetHotKeyGimbalDown,
    &AppSettings::GetHotKeyGimbalLeft,      &AppSettings::GetHotKeyGimbalRight,
    &AppSettings::GetHotKeyGimbalReset,     &AppSettings::GetHotKeyZoomIn,
    &AppSettings::GetHotKeyZoomOut,         &AppSettings::GetHotKeyPresetPosition1,
    &AppSettings::GetHotKeyPresetPosition2, &AppSettings::GetHotKeyPresetPosition3,
    &AppSettings::GetHotKeyPresetPosition4, &AppSettings::GetHotKeyPresetPosition5,
    &AppSettings::GetHotKeyPresetPosition6, &AppSettings::GetHotKeyDevice1,
    &AppSettings::GetHotKeyDevice2,         &AppSettings::GetHotKeyDevice3,
    &AppSettings::GetHotKeyUiModeSwitch};

// Every bool key: its default, how the program reads it and how it writes it.
struct BoolKey {
    // A name with a slash lies in that INI section, as "notify/ignoreDeskViewError" in [notify];
    // one without goes to [General].
    const char* key;
    bool fallback;
    std::function<bool(AppSettings&)> read;
    std::function<void(AppSettings&, bool)> write;  // empty: the key has a fixed-value writer
    // Moves the key off its default and has no way back: to false for enable_drag_guide, whose
    // default is true, and to true for notify/ignoreDeskViewError, whose default is false.
    std::function<void(AppSettings&)> writeFixed;
};

// Each row fills one of the two writers and leaves the other empty, which the round-trip test uses
// to choose the call.
std::vector<BoolKey> BoolKeys() {
    return {
        {"enable_data_report", true, &AppSettings::enableReportData, &AppSettings::setEnableReportData, {}},
        {"enable_global_hotkey", false, &AppSettings::enableGlobalHotkey, &AppSettings::setEnableGlobalHotkey, {}},
        {"enable_beginner_guide", true, &AppSettings::GetBeginnerGuideEnabled, {}, &AppSettings::DisableBeginnerGuide},
        {"enable_deskview_guide", true, &AppSettings::enableDeskViewGuide, &AppSettings::setDeskViewGuideEnabled, {}},
        {"enable_overhead_guide", true, &AppSettings::enableOverheadGuide, &AppSettings::setOverheadGuideEnabled, {}},
        {"enable_whiteboard_guide", true, &AppSettings::enableWhiteboardGuide,
         &AppSettings::setWhiteboardGuideEnabled, {}},
        {"enable_drag_guide", true, &AppSettings::enableDragGuide, {}, &AppSettings::setDragGuideDisabled},
        {"system_tray/enable_notification", true, &AppSettings::GetTrayNotificationEnabled,
         &AppSettings::SetTrayNotificationEnabled, {}},
        {"notify/ignoreDeskViewError", false, &AppSettings::ignoreDeskViewError, {},
         &AppSettings::setIgnoreDeskViewError},
        {"notify/ignoreWhiteboardError", false, &AppSettings::ignoreWhiteboardError, {},
         &AppSettings::setIgnoreWhiteboardError},
        {"develop/print_params", false, &AppSettings::printParams, &AppSettings::setPrintParams, {}},
        {"develop/use_test_server", false, &AppSettings::useTestServer, &AppSettings::setUseTestServer, {}},
    };
}

// A fresh store answers with defaults without storing them; the one key it writes on its own is
// enable_develop=false. Were defaults stored, a later change of a default would not reach existing
// files.
TEST_F(AppSettingsTest, FreshFileReceivesOnlyEnableDevelop) {
    {
        auto store = Open();
        // Reading every key must not write any of them.
        for (const BoolKey& k : BoolKeys()) EXPECT_EQ(k.read(*store), k.fallback) << k.key;
        for (int id = 0; id < Hotkey::kCount; ++id) {
            EXPECT_EQ((store.get()->*kHotkeyGetters[id])(), kHotkeyDefaults[id]) << id;
            EXPECT_EQ(store->GetHotKey(id), kHotkeyDefaults[id]) << id;
        }
        EXPECT_FALSE(store->enableDevelop());
        EXPECT_EQ(store->curLanguage(), "English");
        // The language has a default, yet HasLanguage() is false until one is stored, so callers
        // can tell a choice from the fallback.
        EXPECT_FALSE(store->HasLanguage());
        EXPECT_EQ(store->selectedAudioDevice(), "");
        EXPECT_EQ(store->GetAppIgnoreTime(), "19700101-000000");
        EXPECT_EQ(store->GetFirmwareIgnoreTime(), "19700101-000000");
        EXPECT_EQ(store->capturePath(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        EXPECT_EQ(store->recordingPath(), QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
        EXPECT_EQ(store->getVersion(), "v1.3.1");
        EXPECT_EQ(store->appName(), "Zentavix Orlo Controller");
        EXPECT_TRUE(store->GetApplicationActive());
    }
    auto disk = OnDisk();
    EXPECT_EQ(disk->allKeys(), QStringList{"enable_develop"});
    EXPECT_EQ(disk->value("enable_develop").toString(), "false");
}

TEST_F(AppSettingsTest, ExistingEnableDevelopIsKept) {
    WriteIni("[General]\nenable_develop=true\n");
    EXPECT_TRUE(Open()->enableDevelop());
    EXPECT_EQ(OnDisk()->value("enable_develop").toString(), "true");
}

TEST_F(AppSettingsTest, BoolKeysRoundTripThroughTheFile) {
    for (const BoolKey& k : BoolKeys()) {
        const bool wanted = !k.fallback;
        {
            auto store = Open();
            if (k.write) k.write(*store, wanted);
            else k.writeFixed(*store);
            EXPECT_EQ(k.read(*store), wanted) << k.key;
        }
        EXPECT_EQ(OnDisk()->value(k.key).toString(), wanted ? "true" : "false") << k.key;
        EXPECT_EQ(k.read(*Open()), wanted) << k.key << " after reopening";
        // Writes the default back as an explicit value. Keys with a fixed writer stay changed in
        // the file the rounds share, which does no harm because each round looks at its own key.
        if (k.write) {
            auto store = Open();
            k.write(*store, k.fallback);
            EXPECT_EQ(k.read(*store), k.fallback) << k.key;
        }
    }
}

// QVariant turns a text into false when it is empty, "0" or "false" and into true otherwise, hence
// "yes". The empty case matters: the key is present, so it reads false although the default of
// enable_data_report is true.
TEST_F(AppSettingsTest, StoredTextsConvertToBoolsByQtRule) {
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"true", true}, {"yes", true}, {"1", true}, {"false", false}, {"0", false}, {"", false}};
    for (const auto& c : cases) {
        WriteIni(QByteArray("[General]\nenable_data_report=") + c.text + "\n");
        EXPECT_EQ(Open()->enableReportData(), c.value) << c.text;
    }
}

TEST_F(AppSettingsTest, DamagedFileKeepsReadableKeysAndACopy) {
    // The explicit length is needed because the text contains a zero byte, where QByteArray would
    // otherwise stop; it has to be counted again when the text changes.
    const QByteArray damaged("[General]\nenable_develop=true\n\x00\xff garbage [[[\n[broken\nkey==x\n", 52);
    WriteIni(damaged);
    orlo_test::LogCapture log;
    {
        auto store = Open();
        EXPECT_TRUE(store->enableDevelop());
        EXPECT_TRUE(store->enableReportData());
        store->setPrintParams(true);
    }
    EXPECT_TRUE(log.contains("settings file is damaged: " + iniPath())) << log.text().toStdString();
    // The copy holds the original bytes even though setPrintParams() has since rewritten
    // startup.ini.
    EXPECT_EQ(orlo_test::ReadFile(iniPath() + ".corrupt"), damaged);
    EXPECT_TRUE(Open()->printParams());
}

// A stray quote makes Qt's reader take the lines after it into one value without
// reporting an error; the next write would lose those keys for good.
TEST_F(AppSettingsTest, SwallowedKeysKeepACopyBeforeAnyWrite) {
    // The quote opened before Mic is not closed on its line, so enable_data_report and
    // enable_hotkey_dot become part of the device name instead of keys.
    const QByteArray swallowed("[General]\nselected_audio_device=\"Mic\nenable_data_report=false\n"
                               "enable_hotkey_dot=false\n");
    WriteIni(swallowed);
    orlo_test::LogCapture log;
    Open();
    EXPECT_TRUE(log.contains("settings file is damaged: " + iniPath())) << log.text().toStdString();
    EXPECT_EQ(orlo_test::ReadFile(iniPath() + ".corrupt"), swallowed);
}

// A write cut short by a full disk (here a file-size limit) keeps the previous
// file byte for byte, is logged, and the value still reaches the file later.
TEST_F(AppSettingsTest, FailedWriteKeepsThePreviousFileWhole) {
    QByteArray ini("[General]\nenable_develop=true\n\n[HotKey]\n");
    for (int i = 0; ini.size() < 4096; ++i) ini += "Extra" + QByteArray::number(i) + "=Ctrl + Alt + F" + QByteArray::number(i) + "\n";
    WriteIni(ini);
    orlo_test::LogCapture log;
    auto store = Open();
    // Exceeding the limit raises SIGXFSZ, which ends the process by default; ignored, the write
    // fails with an error instead, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store->setPrintParams(true);
    // Closed while the limit still holds, so a save attempted by the destructor would fail as
    // well. The limit is lifted before the checks read and report.
    store.reset();
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(orlo_test::ReadFile(iniPath()), ini);
    EXPECT_TRUE(log.contains("failed to save settings file: " + iniPath())) << log.text().toStdString();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"startup.ini"}) << "temporary copy left behind";

    // The failed change went with the old store, so it is set again here. Extra3 is not one of the
    // hotkey names, and checks that a successful save carries foreign keys along.
    store = Open();
    store->setPrintParams(true);
    store->setUseTestServer(true);
    EXPECT_TRUE(Open()->printParams());
    EXPECT_EQ(OnDisk()->value("HotKey/Extra3").toString(), "Ctrl + Alt + F3");
}

// Qt reads these keys but will not write them back as read: left in, every later
// save would fail its read-back check and each change would be lost at exit.
TEST_F(AppSettingsTest, KeysQtCannotWriteAreDroppedAndTheFileKept) {
    // In order: an empty key, a key ending in a slash, a leading and a doubled slash, and an empty
    // key inside a section.
    const char* const kFiles[] = {
        "[General]\nenable_develop=true\n=x\n",
        "[General]\nenable_develop=true\na/=x\n",
        "[General]\nenable_develop=true\n/a=x\nb//c=y\n",
        "[General]\nenable_develop=true\n[notify]\n=x\n",
    };
    for (const char* text : kFiles) {
        SCOPED_TRACE(text);
        // The copy from the previous text has to go, or the check below could be looking at an old
        // one.
        QFile::remove(iniPath() + ".corrupt");
        WriteIni(text);
        orlo_test::LogCapture log;
        {
            auto store = Open();
            EXPECT_TRUE(store->enableDevelop());
            store->setPrintParams(true);
        }
        EXPECT_TRUE(log.contains("settings file is damaged: " + iniPath())) << log.text().toStdString();
        EXPECT_FALSE(log.contains("failed to save settings file")) << log.text().toStdString();
        EXPECT_EQ(orlo_test::ReadFile(iniPath() + ".corrupt"), QByteArray(text));
        auto again = Open();
        EXPECT_TRUE(again->printParams());
        EXPECT_TRUE(again->enableDevelop());
    }
}

// Random bytes reach the same paths as the hand-made cases above.
TEST_F(AppSettingsTest, RandomFileStillTakesChanges) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        QByteArray noise(4096, '\0');
        // Mostly printable with the characters the INI syntax cares about, so the
        // reader meets sections, keys and escapes rather than one long value.
        const QByteArray alphabet("ab/=[]\\\"\n;#%@ \t\r,xyz01");
        // random() % 4 is 0 for about one byte in four, which then takes any of the 256 values;
        // the others come from the alphabet. Zero bytes and invalid UTF-8 can therefore occur.
        for (char& c : noise)
            c = random() % 4 ? alphabet[int(random() % alphabet.size())] : char(random() % 256);
        WriteIni(noise);
        orlo_test::LogCapture log;
        {
            auto store = Open();
            store->setUseTestServer(true);
        }
        EXPECT_FALSE(log.contains("failed to save settings file")) << log.text().toStdString();
        EXPECT_TRUE(Open()->useTestServer());
    }
}

// A settings file is a few KiB; a huge one is damage and is not read, which would
// otherwise hold the GUI thread in every save.
TEST_F(AppSettingsTest, OversizedFileIsDamage) {
    // The syntax is correct, so nothing but the size, a little over 1 MiB, can mark this file as
    // damaged.
    QByteArray huge("[General]\nenable_develop=true\n");
    huge += "selected_audio_device=" + QByteArray(1024 * 1024, 'm') + "\n";
    WriteIni(huge);
    orlo_test::LogCapture log;
    {
        auto store = Open();
        EXPECT_FALSE(store->enableDevelop());
        EXPECT_EQ(store->selectedAudioDevice(), QString());
        store->setPrintParams(true);
    }
    EXPECT_TRUE(log.contains("settings file is damaged: " + iniPath())) << log.text().toStdString();
    EXPECT_EQ(orlo_test::ReadFile(iniPath() + ".corrupt"), huge);
    EXPECT_TRUE(Open()->printParams());
    // The oversized value must not come back with the first save; the rewritten file holds little
    // more than the new setting.
    EXPECT_LT(QFileInfo(iniPath()).size(), 4096);
}

// A save killed half way leaves its copies, Qt's lock file and the temporary file of Qt's
// writer; the next start removes them, but not a copy so fresh that another start may be
// writing it, nor a copy that a person made of the file.
TEST_F(AppSettingsTest, StaleCopiesOfAKilledSaveAreRemovedAndTheUsersCopiesKept) {
    // Age and name decide together. An aged ".orlo-save" copy is removed while the fresh one
    // stays. For the older naming the lock file makes the difference: aged "startup.ini.Ab12Cd"
    // has a ".lock" beside it and goes, aged "startup.ini.Zz99zz" has none and stays.
    const struct {
        const char* name;
        bool aged;
        bool removed;
    } cases[] = {
        {".startup.ini.AbqZCd.orlo-save", true, true},
        {".startup.ini.AbqZCd.orlo-save.lock", true, true},
        {".startup.ini.AbqZCd.orlo-save.XyzWvu", true, true},
        {".startup.ini.Fresh1.orlo-save", false, false},
        // An earlier build's copy, with the lock file of the write that was cut short.
        {"startup.ini.Ab12Cd", true, true},
        {"startup.ini.Ab12Cd.lock", true, true},
        {"startup.ini.Qq11qq", false, false},
        {"startup.ini.Qq11qq.lock", true, false},
        // A person's copies, some named like an earlier build's.
        {"startup.ini.backup", true, false},
        {"startup.ini.orig12", true, false},
        {"startup.ini.Zz99zz", true, false},
        {"startup.ini.bak", true, false},
        {"startup.ini.notours", true, false},
        {"other.ini.Ab12Cd", true, false},
        {".other.ini.Ab12Cd.orlo-save", true, false},
    };
    WriteIni("[General]\nenable_develop=true\n");
    const time_t fiveMinutesAgo = time(nullptr) - 300;
    const utimbuf aged{fiveMinutesAgo, fiveMinutesAgo};
    QStringList kept{"startup.ini"};
    for (const auto& c : cases) {
        orlo_test::WriteFiles(folder(), {{c.name, "[General]\nmine=1\n"}});
        if (c.aged) {
            ASSERT_EQ(utime(QFile::encodeName(folder() + "/" + c.name).constData(), &aged), 0);
        }
        if (!c.removed) kept << c.name;
    }
    orlo_test::LogCapture log;
    EXPECT_TRUE(Open()->enableDevelop());
    kept.sort();
    // QDir::Hidden is needed to see the names that start with a dot.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toStdString(),
              kept.join(' ').toStdString());
    // The three aged .orlo-save files plus startup.ini.Ab12Cd and its lock.
    EXPECT_TRUE(log.contains("removed 5 temporary settings files")) << log.text().toStdString();
}

// A save killed at any point leaves the previous file or the new one, whole; what else it
// leaves is its own, and a later start removes it.
TEST_F(AppSettingsTest, KilledSaveLosesNoSettingsAndLeavesOnlyItsOwnCopies) {
    {
        auto store = Open();
        // Known values for the 21 hotkeys, F0 to F20, which no later save changes, so a lost or
        // mixed-up key shows in the rounds below.
        for (int id = 0; id < Hotkey::kCount; ++id) store->SetHotKey(id, QString("Ctrl + Alt + F%1").arg(id));
    }
    orlo_test::WriteFiles(folder(), {{"startup.ini.backup", "[General]\nmine=1\n"}});
    const auto names = [this] { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); };
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const QStringList before = names();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // If the test process dies first, the kernel kills the child too, which would
            // otherwise loop and write for ever.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            AppSettings store(folder());
            for (int n = 0;; ++n) store.setSelectedAudioDevice(QString("Mic %1").arg(n));
        }
        // Killed while a copy of its own exists: in the middle of a save.
        const bool saving = orlo_test::WaitUntil(
            [&] {
                // A name that was not there before the fork is a temporary file of the running
                // save. Leftovers of earlier rounds are in the before list and do not count.
                for (const QString& name : names())
                    if (!before.contains(name)) return true;
                return false;
            },
            30000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Checked after the kill and waitpid, so a failure leaves neither a running child nor a
        // zombie.
        ASSERT_TRUE(saving);
        QVariantMap values;
        // Loads the file directly instead of starting a store, which may tidy the folder or write.
        // A file cut in half would fail here or lack hotkeys below.
        ASSERT_TRUE(Webcam::SettingsFile::Load(iniPath(), &values));
        for (int id = 0; id < Hotkey::kCount; ++id)
            EXPECT_EQ(values.value(kHotkeyKeys[id]).toString(), QString("Ctrl + Alt + F%1").arg(id));
        // The default covers a kill during the child's first save, when the key may not be in the
        // file yet.
        EXPECT_TRUE(values.value("selected_audio_device", "Mic 0").toString().startsWith("Mic "));
    }
    const time_t hourAgo = time(nullptr) - 3600;
    const utimbuf old{hourAgo, hourAgo};
    // An hour is past the age at which leftovers count as stale, so the next open need not wait
    // for them to grow old. startup.ini.backup is aged too and must still stay.
    for (const QString& name : names())
        ASSERT_EQ(utime(QFile::encodeName(folder() + "/" + name).constData(), &old), 0);
    EXPECT_EQ(Open()->GetHotKeyUiModeSwitch(), "Ctrl + Alt + F20");
    QStringList left = names();
    left.sort();
    EXPECT_EQ(left.join(' ').toStdString(), "startup.ini startup.ini.backup");
}

// Every failed save is logged, and the user is told once rather than never: when the
// program's window is active, so a failure during start is not shown to nobody.
TEST_F(AppSettingsTest, FailedSavesToastOnce) {
    // A file larger than the size limit below; the log stays well under it.
    QByteArray ini("[General]\nenable_develop=true\n\n[HotKey]\n");
    for (int i = 0; ini.size() < 128 * 1024; ++i)
        ini += "Extra" + QByteArray::number(i) + "=Ctrl + Alt + F" + QByteArray::number(i) + "\n";
    WriteIni(ini);
    auto store = Open();
    Webcam::ToastNotifier* toast = Webcam::ToastNotifier::Instance();
    QSignalSpy shown(toast, &Webcam::ToastNotifier::toastDescChanged);
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    orlo_test::LogCapture log;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store->setPrintParams(true);
    store->setUseTestServer(true);
    setrlimit(RLIMIT_FSIZE, &saved);
    orlo_test::ProcessEvents();
    EXPECT_EQ(shown.count(), 0) << "no window is active yet";
    // The store starts out active, so it has to go inactive first for the true to count as a
    // change.
    store->SetApplicationActive(false);
    store->SetApplicationActive(true);
    EXPECT_EQ(shown.count(), 1);
    store->SetApplicationActive(false);
    store->SetApplicationActive(true);
    orlo_test::ProcessEvents();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(toast->toastDesc(), "Settings could not be saved");
    EXPECT_EQ(log.text().count("failed to save settings file"), 2);
    // With the limit lifted the next change saves the whole state, so the test-server value whose
    // own save failed reaches the file as well.
    store->setPrintParams(false);
    EXPECT_TRUE(Open()->useTestServer());
}

TEST_F(AppSettingsTest, TextKeysRoundTrip) {
    {
        auto store = Open();
        // id % 10 gives several hotkeys the same text, such as ids 3 and 13; the store keeps
        // duplicates as they are.
        for (int id = 0; id < Hotkey::kCount; ++id) store->SetHotKey(id, QString("Ctrl + Shift + %1").arg(id % 10));
        store->setSelectedAudioDevice("USB Mic");
        store->setCurLanguage("de");
        store->setAppIgnoreUpdateTime();
        store->setFirmwareIgnoreUpdateTime();
    }
    auto store = Open();
    auto disk = OnDisk();
    for (int id = 0; id < Hotkey::kCount; ++id) {
        EXPECT_EQ(store->GetHotKey(id), QString("Ctrl + Shift + %1").arg(id % 10));
        EXPECT_EQ(disk->value(kHotkeyKeys[id]).toString(), QString("Ctrl + Shift + %1").arg(id % 10));
    }
    EXPECT_EQ(store->selectedAudioDevice(), "USB Mic");
    EXPECT_EQ(store->curLanguage(), "de");
    EXPECT_TRUE(store->HasLanguage());
    const QRegularExpression stamp("^\\d{8}-\\d{6}$");
    EXPECT_TRUE(stamp.match(store->GetAppIgnoreTime()).hasMatch()) << store->GetAppIgnoreTime().toStdString();
    EXPECT_TRUE(stamp.match(disk->value("update/firmware_ignore_time").toString()).hasMatch());
}

TEST_F(AppSettingsTest, SetHotKeyOutOfRangeChangesNothing) {
    auto store = Open();
    store->SetHotKey(Hotkey::UiModeSwitch, "Alt + U");
    // Ids run from 0 to 20, so 21 is the first beyond the end and -1 the last before the start.
    for (int id : {-1, 21, 1000}) store->SetHotKey(id, "Alt + X");
    EXPECT_EQ(store->GetHotKey(21), QString());
    store.reset();
    QStringList keys = OnDisk()->allKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"HotKey/UiModeSwitch", "enable_develop"}));
    EXPECT_EQ(Open()->GetHotKeyUiModeSwitch(), "Alt + U");
}

// hotkeyDotVisible() is a getter with a side effect: the first call returns true and stores
// enable_hotkey_dot=false, so the second call and later runs get false. A caller that needs the
// answer twice has to keep it.
TEST_F(AppSettingsTest, HotkeyDotShowsInTheFirstRunOnly) {
    {
        auto store = Open();
        EXPECT_TRUE(store->hotkeyDotVisible());
        EXPECT_FALSE(store->hotkeyDotVisible());
    }
    EXPECT_FALSE(Open()->hotkeyDotVisible());
    EXPECT_EQ(OnDisk()->value("enable_hotkey_dot").toString(), "false");
}

// The key exists with an empty value: HasLanguage() goes by its presence, while curLanguage() puts
// English in place of the empty text. Changes are measured against that effective value, so
// setting English signals nothing.
TEST_F(AppSettingsTest, EmptyLanguageReadsEnglishAndSameLanguageEmitsNothing) {
    WriteIni("[preference]\nlanguage=\n");
    auto store = Open();
    EXPECT_TRUE(store->HasLanguage());
    EXPECT_EQ(store->curLanguage(), "English");
    QSignalSpy spy(store.get(), &AppSettings::curLanguageChanged);
    store->setCurLanguage("English");
    EXPECT_EQ(spy.count(), 0);
    store->setCurLanguage("fr");
    store->setCurLanguage("fr");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(store->curLanguage(), "fr");
}

TEST_F(AppSettingsTest, DeletedFolderFallsBackToStandardLocation) {
    const struct {
        QString (AppSettings::*read)() const;
        void (AppSettings::*write)(const QString&);
        void (AppSettings::*changed)();
        QStandardPaths::StandardLocation fallback;
    } cases[] = {
        {&AppSettings::capturePath, &AppSettings::setCapturePath, &AppSettings::capturePathChanged,
         QStandardPaths::PicturesLocation},
        {&AppSettings::recordingPath, &AppSettings::setRecordingPath, &AppSettings::recordingPathChanged,
         QStandardPaths::MoviesLocation},
    };
    for (const auto& c : cases) {
        auto store = Open();
        QSignalSpy spy(store.get(), c.changed);
        const QString chosen = dir_.path() + "/chosen";
        ASSERT_TRUE(QDir().mkpath(chosen));
        (store.get()->*c.write)(chosen);
        (store.get()->*c.write)(chosen);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ((store.get()->*c.read)(), chosen);

        ASSERT_TRUE(QDir(chosen).removeRecursively());
        const QString standard = QStandardPaths::writableLocation(c.fallback);
        // The stored path is still the chosen one; the getter finds the folder gone when asked and
        // gives the standard location instead.
        EXPECT_EQ((store.get()->*c.read)(), standard);
        // Writing the effective folder is no change.
        (store.get()->*c.write)(standard);
        EXPECT_EQ(spy.count(), 1);
        // A folder that does not exist is stored all the same and read back as the fallback.
        (store.get()->*c.write)(dir_.path() + "/nowhere");
        // The new path differs from the effective folder, so the signal fires, although the getter
        // returns the standard folder before and after.
        EXPECT_EQ(spy.count(), 2);
        EXPECT_EQ((store.get()->*c.read)(), standard);
    }
}

TEST_F(AppSettingsTest, ChangeSignalsOnlyOnChange) {
    auto store = Open();
    QSignalSpy hotkey(store.get(), &AppSettings::enableGlobalHotkeyChanged);
    QSignalSpy report(store.get(), &AppSettings::enableReportDataChanged);
    QSignalSpy active(store.get(), &AppSettings::applicationStateChanged);

    store->setEnableGlobalHotkey(false);
    store->setEnableGlobalHotkey(true);
    store->setEnableGlobalHotkey(true);
    EXPECT_EQ(hotkey.count(), 1);

    store->setEnableReportData(true);
    store->setEnableReportData(false);
    EXPECT_EQ(report.count(), 1);

    store->SetApplicationActive(true);
    store->SetApplicationActive(false);
    store->SetApplicationActive(false);
    EXPECT_EQ(active.count(), 1);
    EXPECT_FALSE(store->GetApplicationActive());
}

// The question is due when no version is stored, or when collection is off and the stored version
// is older than the running v1.3.1. Parts compare as numbers: v1.10.0 counts as newer, though as
// text it would sort before v1.3.1, and v1.3 counts as older.
TEST_F(AppSettingsTest, CollectingDataQuestion) {
    // {stored client version or nullptr for none, data collection on, expected answer}
    const struct {
        const char* stored;
        bool reportData;
        bool ask;
    } cases[] = {
        {nullptr, true, true},    {"v1.3.0", true, false},  {"v1.3.0", false, true},
        {"v1.3.1", false, false}, {"v1.2.10", false, true}, {"v1.10.0", false, false},
        {"v1.3", false, true},    {"", false, true},
    };
    for (const auto& c : cases) {
        QFile::remove(iniPath());
        {
            auto store = Open();
            store->setEnableReportData(c.reportData);
            if (c.stored) {
                // The store is closed before QSettings edits the file, so the two do not write
                // over each other. The edit is saved when disk goes out of scope, before the store
                // is opened again.
                store.reset();
                auto disk = OnDisk();
                disk->setValue("update/cur_client_version", c.stored);
            }
        }
        auto store = Open();
        EXPECT_EQ(store->shouldAskUserAboutCollectingData(), c.ask) << (c.stored ? c.stored : "(none)");
        // The running version is recorded with the first answer, so a second call in the same run
        // says no, whatever the first said.
        EXPECT_FALSE(store->shouldAskUserAboutCollectingData()) << "asked twice";
        store.reset();
        EXPECT_EQ(OnDisk()->value("update/cur_client_version").toString(), "v1.3.1");
    }
}

TEST_F(AppSettingsTest, PathsBelowTheStoreFolder) {
    auto store = Open();
    EXPECT_EQ(store->GetEventDbPath(), folder() + "/event/event.db");
    EXPECT_EQ(store->GetFirmwareDownloadDir(), folder() + "/download");
    EXPECT_EQ(store->GetFirmwareFilePath(), folder() + "/download/ZentavixWebCamFW.bin");
    // Asking for the paths must not create the folders.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/event"));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/download"));
    EXPECT_EQ(AppSettings::Instance(), AppSettings::Instance());
    EXPECT_EQ(AppSettings::Instance()->folder(), Webcam::Helper::GetAppLocalDataDir());
}

TEST_F(AppSettingsTest, HotkeyThreadReadsWhileGuiThreadWrites) {
    auto store = Open();
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    // The values read are not checked, since they depend on timing; the loop is there to overlap
    // reads with writes, where a missing lock can crash or be reported by a thread checker.
    std::thread reader([&] {
        while (!stop) {
            store->enableGlobalHotkey();
            store->GetApplicationActive();
            store->GetHotKey(reads % Hotkey::kCount);
            ++reads;
        }
    });
    // Enough overlap to matter; every write reaches the disk, so the counts stay small.
    QDeadlineTimer deadline(30000);
    // At least 200 writes, then more until the reader has also made 200 reads; the 30 seconds
    // bound the wait if the reader hardly gets to run.
    for (int i = 0; i < 200 || (reads < 200 && !deadline.hasExpired()); ++i) {
        store->setEnableGlobalHotkey(i % 2 == 0);
        store->SetApplicationActive(i % 3 == 0);
        store->SetHotKey(i % Hotkey::kCount, QString("Alt + %1").arg(i % 10));
    }
    // Has to come before the join, which would otherwise wait on a loop that does not end.
    stop = true;
    reader.join();
    EXPECT_GE(reads.load(), 200);
}

// Adds an open store to the fixture for the firmware side. In the download folder the image has
// one fixed name, and a marker file beside it carries the version as its own name.
class FirmwareStoreTest : public AppSettingsTest {
protected:
    void SetUp() override { store_ = Open(); }
    QStringList Entries() const {
        return QDir(store_->GetFirmwareDownloadDir()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    }
    QString Version() const {
        QString version;
        return store_->GetDownloadedFirmwareVersion(&version) ? version : QString("(none)");
    }
    // Destroyed before dir_ of the base class, so the store closes while its folder still exists.
    std::unique_ptr<AppSettings> store_;
};

TEST_F(FirmwareStoreTest, NewerImageReplacesOlderOne) {
    EXPECT_EQ(Version(), "(none)");
    ASSERT_TRUE(store_->UpdateDownloadedFirmware("1.1.4.0_build0", "old image"));
    EXPECT_EQ(Version(), "1.1.4.0_build0");
    ASSERT_TRUE(store_->UpdateDownloadedFirmware("1.1.5.0_build3", "new image"));
    EXPECT_EQ(Entries(), (QStringList{"1.1.5.0_build3", "ZentavixWebCamFW.bin"}));
    EXPECT_EQ(orlo_test::ReadFile(store_->GetFirmwareFilePath()), "new image");
    EXPECT_EQ(QFileInfo(store_->GetFirmwareDownloadDir() + "/1.1.5.0_build3").size(), 0);
    EXPECT_EQ(Version(), "1.1.5.0_build3");

    store_->RemoveDownloadedFirmware();
    EXPECT_FALSE(QFileInfo::exists(store_->GetFirmwareDownloadDir()));
    EXPECT_EQ(Version(), "(none)");
}

TEST_F(FirmwareStoreTest, MalformedVersionIsRefusedAndKeepsTheImage) {
    ASSERT_TRUE(store_->UpdateDownloadedFirmware("1.2.3.4_build5", "image"));
    // The version becomes a file name, so the form is strict: four ASCII numbers joined by dots,
    // then _build and a number. The list tries path parts, missing or replaced characters, a v in
    // front, extra text, and a newline or space at the end, which a loose pattern may let through.
    const char* const refused[] = {"../../escape",      "1.2.3.4_build5/../../x", "/tmp/1.2.3.4_build5",
                                   "1.2.3_build5",      "1.2.3.4_build",          "1x2x3x4_build5",
                                   "1.2.3.4_build5\n",  "v1.2.3.4_build5",        "1.2.3.4_fac_build5",
                                   "",                  "1.2.3.4_build5 ",        "\xd9\xa1.2.3.4_build5"};
    orlo_test::LogCapture log;
    for (const char* version : refused) {
        EXPECT_FALSE(store_->UpdateDownloadedFirmware(QString::fromUtf8(version), "evil")) << version;
    }
    EXPECT_TRUE(log.contains("refused firmware version : ../../escape"));
    EXPECT_EQ(Entries(), (QStringList{"1.2.3.4_build5", "ZentavixWebCamFW.bin"}));
    EXPECT_EQ(orlo_test::ReadFile(store_->GetFirmwareFilePath()), "image");
    // From store/download, "../../escape" would land directly in the temporary directory.
    EXPECT_FALSE(QFileInfo::exists(dir_.path() + "/escape"));
}

TEST_F(FirmwareStoreTest, CheckedFileTakesThePlaceOfTheOldImage) {
    ASSERT_TRUE(store_->UpdateDownloadedFirmware("1.1.4.0_build0", "old image"));
    const QString part = dir_.path() + "/new.part";
    QFile file(part);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new image");
    file.close();
    for (const char* version : {"../1.1.5.0_build3", "1.1.5.0build3", "1.1.5.0_build3\n", "v1.1.5.0_build3"}) {
        EXPECT_FALSE(store_->InstallDownloadedFirmware(QString::fromUtf8(version), part)) << version;
        EXPECT_EQ(Version(), "1.1.4.0_build0");
        // A refused file stays with the caller; after the successful install below it is gone from
        // its place, since it became the image.
        EXPECT_TRUE(QFileInfo::exists(part));
    }
    ASSERT_TRUE(store_->InstallDownloadedFirmware("1.1.5.0_build3", part));
    EXPECT_EQ(Entries(), (QStringList{"1.1.5.0_build3", "ZentavixWebCamFW.bin"}));
    EXPECT_EQ(orlo_test::ReadFile(store_->GetFirmwareFilePath()), "new image");
    EXPECT_FALSE(QFileInfo::exists(part));
}

// The marker keeps its name (the version) and holds the product the image was offered for;
// an older build's empty marker reads as no product.
TEST_F(FirmwareStoreTest, MarkerHoldsTheProductOfTheImage) {
    const auto stored = [&] {
        QString version;
        // A preset that shows whether the call sets the product: an empty marker has to overwrite
        // it with an empty text.
        QString product = QStringLiteral("(untouched)");
        if (!store_->GetDownloadedFirmwareVersion(&version, &product)) return QString("(none)");
        return version + QLatin1Char(' ') + product;
    };
    ASSERT_TRUE(store_->UpdateDownloadedFirmware("1.1.4.0_build0", "image", "3a4c:0101"));
    EXPECT_EQ(stored(), "1.1.4.0_build0 3a4c:0101");
    EXPECT_EQ(Version(), "1.1.4.0_build0");

    const QString part = dir_.path() + "/new.part";
    orlo_test::WriteFiles(dir_.path(), {{"new.part", "new image"}});
    ASSERT_TRUE(store_->InstallDownloadedFirmware("1.1.5.0_build3", part, "3a4c:0102"));
    EXPECT_EQ(Entries(), (QStringList{"1.1.5.0_build3", "ZentavixWebCamFW.bin"}));
    EXPECT_EQ(stored(), "1.1.5.0_build3 3a4c:0102");

    // The product argument is left out, so the marker is empty and the result ends in the
    // separating space.
    ASSERT_TRUE(store_->UpdateDownloadedFirmware("1.1.6.0_build1", "image"));
    EXPECT_EQ(QFileInfo(store_->GetFirmwareDownloadDir() + "/1.1.6.0_build1").size(), 0);
    EXPECT_EQ(stored(), "1.1.6.0_build1 ");
}

TEST_F(FirmwareStoreTest, MarkerReadIsLenientAndIgnoresOtherNames) {
    const QString download = store_->GetFirmwareDownloadDir();
    // None of these is a marker: the image, an unrelated name, and a version whose build number is
    // missing.
    orlo_test::WriteFiles(download, {{"ZentavixWebCamFW.bin", "x"}, {"notes.txt", ""}, {"1.2.3.4_build", ""}});
    EXPECT_EQ(Version(), "(none)");
    // Reading accepts a name that UpdateDownloadedFirmware() refuses; here x stands where the dots
    // belong.
    orlo_test::WriteFiles(download, {{"1x2x3x4_build5", ""}});
    EXPECT_EQ(Version(), "1x2x3x4_build5");
    // The lower version wins because "0" sorts before "1".
    orlo_test::WriteFiles(download, {{"0.9.0.0_build1", ""}});
    EXPECT_EQ(Version(), "0.9.0.0_build1");  // first by name
}

TEST_F(FirmwareStoreTest, FolderThatCannotBeCreatedIsLogged) {
    // A regular file where the folder belongs cannot be removed as a folder nor replaced by one.
    orlo_test::WriteFiles(folder(), {{"download", "not a folder"}});
    orlo_test::LogCapture log;
    EXPECT_FALSE(store_->UpdateDownloadedFirmware("1.2.3.4_build5", "image"));
    // The log names the folder, as the false return alone does not tell the reason.
    EXPECT_TRUE(log.contains("failed to create dir : " + store_->GetFirmwareDownloadDir())) << log.text().toStdString();
}

TEST_F(FirmwareStoreTest, ShortWriteIsLoggedAndLeavesNoMarker) {
    const QByteArray image(256 * 1024, 'f');
    orlo_test::LogCapture log;
    // Files may not grow past 64 KiB for the duration of the write.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept in a variable so that the limit is lifted before the checks, which may themselves
    // write.
    const bool ok = store_->UpdateDownloadedFirmware("1.2.3.4_build5", image);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains("failed to write file : " + store_->GetFirmwareFilePath())) << log.text().toStdString();
    // A marker beside a partial image would make it count as a finished download.
    EXPECT_EQ(Version(), "(none)");
}

}  // namespace
