// The firmware-upgrade task as its camera drives it: hand-over, relayed signals, its own
// end of life, a start without a downloaded image and the reconnect bookkeeping.
#include "modules/network/firmware_upgrade_task.h"

#include "modules/network/network_manager.h"

#include "camera/camera_zenta.h"
#include "app_settings_test_peer.h"
#include "log_capture.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

using orlo_test::ProcessEvents;
using orlo_test::SimCameraTest;
using Webcam::AppSettings;
using Webcam::CameraZenta;
using Webcam::FirmwareUpgradeTask;

// Gives each test one simulated camera, a CameraZenta opened on its device path and the upgrade
// task which that camera already owns before Init. The tests play the camera's part by emitting
// its signals, and the flashing thread's part by emitting upgradeStateChanged on the task, then
// run the event loop before they look at the outcome where handling may be queued. The camera can
// be dropped at any point, and the guarded task pointer then tells whether the task went with it.
class FirmwareUpgradeTaskTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        device_ = AddCamera();
        camera_ = std::make_shared<CameraZenta>(device_->device_path());
        task_ = camera_->upgradeTask();
        // The tests use the task without checking it again; a fatal failure here keeps the test
        // body from running on a null pointer.
        ASSERT_TRUE(task_);
    }
    void TearDown() override {
        // The camera goes first and the events after it, so that an idle task can end by itself.
        // What the delete still finds is a task that outlived its camera, such as a busy one; if
        // the task has already gone, the pointer is null and the delete does nothing.
        camera_.reset();
        ProcessEvents();
        delete task_.data();
        SimCameraTest::TearDown();
    }

    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<CameraZenta> camera_;
    // Turns null when the task is destroyed, so isNull() can be asked after the task's end without
    // touching freed memory.
    QPointer<FirmwareUpgradeTask> task_;
};

TEST_F(FirmwareUpgradeTaskTest, InitHandsTheCameraOver) {
    camera_->Init();
    EXPECT_EQ(task_->CurrentVersion(), camera_->version());
    EXPECT_EQ(task_->Uuid(), camera_->GetUuid());
    EXPECT_EQ(task_->DeviceSerial(), camera_->serialNum());
    EXPECT_FALSE(task_->CurrentVersion().isEmpty());
    // The model as the camera's USB ids name it.
    EXPECT_EQ(task_->Product(), QStringLiteral("3a4c:0101"));
}

TEST_F(FirmwareUpgradeTaskTest, CameraRelaysTheTasksSignals) {
    int important = 0, notes = 0, finished = 0;
    QObject::connect(camera_.get(), &CameraZenta::importantUpdateChanged, [&] { ++important; });
    QObject::connect(camera_.get(), &CameraZenta::updateNotesChanged, [&] { ++notes; });
    QObject::connect(camera_.get(), &CameraZenta::downloadFinished, [&] { ++finished; });
    // No events are run before the counts are read, so the relay has to be synchronous. A count of
    // exactly 1 also rules out a signal connected twice.
    emit task_->importantUpdateChanged();
    emit task_->updateNotesChanged();
    emit task_->downloadFinished();
    EXPECT_EQ(important, 1);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(FirmwareUpgradeTaskTest, IdleTaskEndsWithItsCamera) {
    camera_->Init();
    camera_.reset();
    ProcessEvents();
    EXPECT_TRUE(task_.isNull());
}

// The task exists from the camera's construction, so its clean-up must not depend on anything that
// Init sets up.
TEST_F(FirmwareUpgradeTaskTest, TaskOfACameraNeverInitialisedIsNotLeaked) {
    camera_.reset();
    ProcessEvents();
    EXPECT_TRUE(task_.isNull());
}

TEST_F(FirmwareUpgradeTaskTest, BusyTaskOutlivesItsCamera) {
    camera_->Init();
    // Set by hand, with no real download behind it. This state is the only difference from the
    // idle case above, so it alone decides that the task survives.
    task_->setState(FirmwareUpgradeTask::Downloading);
    camera_.reset();
    ProcessEvents();
    EXPECT_FALSE(task_.isNull());
}

TEST_F(FirmwareUpgradeTaskTest, UpgradeWithoutDownloadedImageFailsAndStays) {
    camera_->Init();
    // Has to exist before the signal is emitted, because the message is logged while the signal is
    // being handled.
    orlo_test::LogCapture log;
    // This signal is what starts the flash. With no image stored the task fails within the emit,
    // before any thread or event is involved, and the camera is not put on the reconnecting list.
    emit camera_->monitorTimersStopped();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::UpgradeFailed);
    EXPECT_TRUE(log.contains("firmware file : " + AppSettings::Instance()->GetFirmwareFilePath() + " not exists"));
    EXPECT_FALSE(CameraZenta::IsReconnectingCamera(camera_->GetUuid()));
    // Gives a deferred deletion the chance to happen; a failed start must leave the task alive and
    // still reachable through its camera.
    ProcessEvents();
    EXPECT_FALSE(task_.isNull());
    EXPECT_EQ(camera_->upgradeTask(), task_.data());
}

TEST_F(FirmwareUpgradeTaskTest, ReconnectRequestMutesUploadReportsWhileListed) {
    camera_->Init();
    const QString uuid = camera_->GetUuid();
    int reconnects = 0;
    QObject::connect(task_.data(), &FirmwareUpgradeTask::reconnectDevice, [&] { ++reconnects; });
    // A known state for the muted reports below to leave alone: any of them that got through would
    // move the task away from Prepare.
    task_->setState(FirmwareUpgradeTask::Prepare);

    emit task_->upgradeStateChanged(0, FirmwareUpgradeStatus::NeedReconnect);
    ProcessEvents();
    EXPECT_TRUE(CameraZenta::IsReconnectingCamera(uuid));
    EXPECT_EQ(reconnects, 1);

    emit task_->upgradeStateChanged(40, FirmwareUpgradeStatus::Uploading);
    emit task_->upgradeStateChanged(100, FirmwareUpgradeStatus::Reconnecting);
    ProcessEvents();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Prepare);

    // The camera list takes the camera off the list once it is back.
    CameraZenta::RemoveReconnectingCamera(uuid);
    // The same report as the muted one above. Only the list entry has changed in between, so the
    // move to Uploading shows that the entry was what held it back.
    emit task_->upgradeStateChanged(40, FirmwareUpgradeStatus::Uploading);
    ProcessEvents();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Uploading);

    // Success ends the task while its camera lives on, unlike the failed start; the camera must
    // then hand out null and not a dangling pointer.
    emit task_->upgradeStateChanged(100, FirmwareUpgradeStatus::UpgradeSuccess);
    ProcessEvents();
    EXPECT_TRUE(task_.isNull()) << "an ended upgrade ends the task";
    EXPECT_EQ(camera_->upgradeTask(), nullptr);
}

TEST_F(FirmwareUpgradeTaskTest, UpgradeFlashesTheCameraAndRecordsItsVersionMeanwhile) {
    camera_->Init();
    const QString uuid = camera_->GetUuid();
    const QString oldVersion = camera_->version();
    // The downloaded image: payload followed by its raw MD5.
    QByteArray image(300000, '\x5A');
    // The hash is taken before the append, so it covers the payload alone: 300000 bytes plus 16 of
    // MD5 make 300016.
    image += QCryptographicHash::hash(image, QCryptographicHash::Md5);
    ASSERT_TRUE(AppSettings::Instance()->UpdateDownloadedFirmware("1.3.1.5_build15", image, task_->Product()));
    // The stored image is the one offered to this camera.
    task_->CheckNewCallBack({true, false, "1.3.1.5_build15", "https://example.invalid/fw.bin", ""});

    std::vector<FirmwareUpgradeTask::State> states;
    QObject::connect(task_.data(), &FirmwareUpgradeTask::stateChanged, [&] {
        // Successive repeats are folded into one entry, so the list gives the order of the states
        // and not the number of signals.
        if (states.empty() || states.back() != task_->state()) states.push_back(task_->state());
    });
    // The flashing thread keeps its own copy of the controller until it ends; the camera
    // and this test keep theirs.
    const auto extend = camera_->GetExtendController();
    const long idleUses = 2;
    emit camera_->monitorTimersStopped();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Prepare);
    // A check the camera list asks for, or the late answer of an earlier one, leaves the flash
    // as it is.
    task_->checkNew();
    task_->CheckNewCallBack({true, false, "1.3.1.5_build15", "https://example.invalid/fw.bin", ""});
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Prepare);

    QElapsedTimer waited;
    waited.start();
    // The task's deletion and the thread's release of its controller copy are separate events in
    // no fixed order, so both are awaited. After 10 seconds the loop gives up and the assertions
    // below report which one is missing.
    while ((!task_.isNull() || extend.use_count() > idleUses) && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Calling processEvents by hand does not generally carry out deferred deletions, so they
        // are sent explicitly; otherwise a task ended through deleteLater could stay alive until
        // the time runs out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(task_.isNull()) << "the task ends itself after the upgrade";
    ASSERT_EQ(extend.use_count(), idleUses);
    // Comparing the whole list also shows that the check answered during the flash slipped in no
    // FoundNew or Downloaded.
    EXPECT_EQ(states, (std::vector<FirmwareUpgradeTask::State>{FirmwareUpgradeTask::Prepare,
                                                              FirmwareUpgradeTask::Uploading,
                                                              FirmwareUpgradeTask::Upgrading,
                                                              FirmwareUpgradeTask::UpgradeSuccess}));
    EXPECT_FALSE(QFileInfo::exists(AppSettings::Instance()->GetFirmwareFilePath()));
    EXPECT_EQ(device_->State().info.firmware_version, "v1.3.1.5_build15");

    // The refresh that follows sees the recorded old version and the camera's new one.
    auto back = std::make_shared<CameraZenta>(device_->device_path());
    orlo_test::LogCapture log;
    // The record holds the version from before the flash and the camera now reports another, which
    // counts as an upgrade that is over.
    EXPECT_FALSE(back->IsUpgrading());
    EXPECT_TRUE(log.contains("version changed : 1")) << "the start of the upgrade was recorded";
    back->Init();
    EXPECT_EQ(back->version(), "v1.3.1.5_build15");
    EXPECT_NE(back->version(), oldVersion);
    // Now the record equals the version the camera runs, so the upgrade counts as still under way:
    // the opposite of the case above.
    CameraZenta::AddUpgradeVersion(uuid, "v1.3.1.5_build15");
    EXPECT_TRUE(back->IsUpgrading()) << "Init had erased the old record, so a new one is taken";
    // The record is kept by uuid outside the camera object, so destroying the camera would not
    // remove it.
    CameraZenta::RemoveUpgradeVersion(uuid);
    back.reset();
    ProcessEvents();
}

TEST_F(FirmwareUpgradeTaskTest, UploadFillsHalfTheBarAndTheInstallCreepsTo99) {
    camera_->Init();
    // A short interval lets the 49 steps of the install finish well inside the 5 second wait.
    task_->SetProgressInterval(1);
    task_->setState(FirmwareUpgradeTask::Prepare);
    const struct {
        long reported;
        long shown;
    } table[] = {{0, 0}, {37, 18}, {100, 50}};
    for (const auto& row : table) {
        emit task_->upgradeStateChanged(row.reported, FirmwareUpgradeStatus::Uploading);
        ProcessEvents();
        EXPECT_EQ(task_->upgradeProgress(), row.shown) << row.reported;
    }
    int ticks = 0;
    // Connected only after the upload rows, so that their progress changes are not counted.
    QObject::connect(task_.data(), &FirmwareUpgradeTask::upgradeProgressChanged, [&] { ++ticks; });
    emit task_->upgradeStateChanged(100, FirmwareUpgradeStatus::Upgrading);
    ProcessEvents();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Upgrading);
    auto* timer = task_->findChild<QTimer*>(QStringLiteral("progressTimer"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(orlo_test::WaitUntil([&] { return !timer->isActive(); }, 5000));
    EXPECT_EQ(task_->upgradeProgress(), 99);
    // One signal for each step from 50 to 99, which makes 49.
    EXPECT_EQ(ticks, 49);
    emit task_->upgradeStateChanged(100, FirmwareUpgradeStatus::Reconnecting);
    ProcessEvents();
    EXPECT_EQ(task_->upgradeProgress(), 99) << "never 100 while the task lives";
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Upgrading);
}

// How a check's answer moves the task, case by case.
TEST_F(FirmwareUpgradeTaskTest, CheckAnswers) {
    camera_->Init();  // the camera runs v1.3.1.5_build14
    QByteArray image(4096, '\x11');
    image += QCryptographicHash::hash(image, QCryptographicHash::Md5);
    // A version without its build part fails the check. An important update is reported as
    // FoundNew even when a copy is stored, where an ordinary one goes to Downloaded; a recent
    // postponement silences only the important signal, not the version signal.
    const struct {
        const char* name;
        Webcam::UpgradeInfo info;
        bool downloaded;        // a verified copy of 1.3.1.5_build15 is stored
        bool postponedNow;      // the user postponed an important update a moment ago
        FirmwareUpgradeTask::State state;
        int versionSignals;
        int importantSignals;
    } cases[] = {
        {"failed", {false, false, "1.3.1.5_build15", "u", ""}, false, false, FirmwareUpgradeTask::CheckFailed, 0, 0},
        {"no version", {true, false, "1.3.1.5", "u", ""}, false, false, FirmwareUpgradeTask::CheckFailed, 0, 0},
        {"same", {true, false, "1.3.1.5_build14", "u", ""}, false, false, FirmwareUpgradeTask::NoNew, 0, 0},
        {"newer", {true, false, "1.3.1.5_build15", "u", ""}, false, false, FirmwareUpgradeTask::FoundNew, 1, 0},
        {"newer, stored", {true, false, "1.3.1.5_build15", "u", ""}, true, false, FirmwareUpgradeTask::Downloaded, 0,
         0},
        {"important, stored", {true, true, "1.3.1.5_build15", "u", ""}, true, false, FirmwareUpgradeTask::FoundNew, 1,
         1},
        {"important, postponed", {true, true, "1.3.1.5_build15", "u", ""}, false, true, FirmwareUpgradeTask::FoundNew,
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings* settings = AppSettings::Instance();
        // All rows share one task and one settings object, so the stored image, the postponement
        // and the state are reset before each.
        settings->RemoveDownloadedFirmware();
        if (c.downloaded) ASSERT_TRUE(settings->UpdateDownloadedFirmware("1.3.1.5_build15", image, task_->Product()));
        // A postponement long past. It must be written before the line below, which replaces it
        // with the present time for the row that needs it.
        Webcam::AppSettingsTestPeer::SetValue(QStringLiteral("update/firmware_ignore_time"),
                                              QStringLiteral("19700101-000000"));
        if (c.postponedNow) settings->setFirmwareIgnoreUpdateTime();
        // No row expects Checking, so an answer that moved nothing would be noticed.
        task_->setState(FirmwareUpgradeTask::Checking);
        int versions = 0, important = 0;
        const auto a = QObject::connect(task_.data(), &FirmwareUpgradeTask::updateVersionChanged, [&] { ++versions; });
        const auto b = QObject::connect(task_.data(), &FirmwareUpgradeTask::importantUpdateChanged, [&] { ++important; });
        task_->CheckNewCallBack(c.info);
        // The lambdas refer to counters that live for one row only; a connection left in place
        // would write to dead variables in the next.
        QObject::disconnect(a);
        QObject::disconnect(b);
        EXPECT_EQ(task_->state(), c.state);
        EXPECT_EQ(versions, c.versionSignals);
        EXPECT_EQ(important, c.importantSignals);
    }
}

TEST_F(FirmwareUpgradeTaskTest, RepeatedChecksKeepTheNotesOnceAndAStoredCopyIsReused) {
    camera_->Init();
    const Webcam::UpgradeInfo info{true, false, "1.3.1.5_build15", "https://example.invalid/fw.bin", "one\n\ntwo\n"};
    task_->CheckNewCallBack(info);
    // Notes must be replaced and not appended, or the list would hold four entries. The blank line
    // and the trailing newline yield none.
    task_->CheckNewCallBack(info);
    EXPECT_EQ(task_->updateNotes(), (QStringList{"one", "two"}));
    EXPECT_EQ(task_->DownloadUrl(), QStringLiteral("https://example.invalid/fw.bin"));

    QByteArray image(4096, '\x22');
    image += QCryptographicHash::hash(image, QCryptographicHash::Md5);
    // Stored only after the checks, so it is downloadFirmware itself that has to find the copy.
    ASSERT_TRUE(AppSettings::Instance()->UpdateDownloadedFirmware("1.3.1.5_build15", image, task_->Product()));
    task_->downloadFirmware();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Downloaded) << "no request for a verified copy";
}

TEST_F(FirmwareUpgradeTaskTest, TaskDeletedInMidFlashLetsItsWorkerEndFirst) {
    camera_->Init();
    QByteArray image(2 * 1024 * 1024, '\x33');
    image += QCryptographicHash::hash(image, QCryptographicHash::Md5);
    ASSERT_TRUE(AppSettings::Instance()->UpdateDownloadedFirmware("1.3.1.5_build15", image, task_->Product()));
    task_->CheckNewCallBack({true, false, "1.3.1.5_build15", "https://example.invalid/fw.bin", ""});
    const auto extend = camera_->GetExtendController();
    // Taken before the flash starts, while the task still holds its copy, which is subtracted
    // because the task will be gone when the counts are compared.
    const long idleUses = extend.use_count() - 1;  // without the task's own copy
    emit camera_->monitorTimersStopped();
    ASSERT_EQ(task_->state(), FirmwareUpgradeTask::Prepare);
    // Deleted directly and with no events run before the count, so the destructor itself must wait
    // for the thread; otherwise the thread's copy would still be counted.
    delete task_.data();
    EXPECT_EQ(extend.use_count(), idleUses) << "the flashing thread has ended with its task";
    ProcessEvents();
    CameraZenta::ForgetUpgrade(camera_->GetUuid());
}

}  // namespace
