// The firmware-upgrade task as its camera drives it: hand-over, relayed signals, its own
// end of life, a start without a downloaded image and the reconnect bookkeeping.
#include "modules/network/firmware_upgrade_task.h"

#include "camera/camera_zenta.h"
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

namespace {

using orlo_test::ProcessEvents;
using orlo_test::SimCameraTest;
using Webcam::AppSettings;
using Webcam::CameraZenta;
using Webcam::FirmwareUpgradeTask;

class FirmwareUpgradeTaskTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        device_ = AddCamera();
        camera_ = std::make_shared<CameraZenta>(device_->device_path());
        task_ = camera_->upgradeTask();
        ASSERT_TRUE(task_);
    }
    void TearDown() override {
        camera_.reset();
        ProcessEvents();
        delete task_.data();
        SimCameraTest::TearDown();
    }

    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<CameraZenta> camera_;
    QPointer<FirmwareUpgradeTask> task_;
};

TEST_F(FirmwareUpgradeTaskTest, InitHandsTheCameraOver) {
    camera_->Init();
    EXPECT_EQ(task_->CurrentVersion(), camera_->version());
    EXPECT_EQ(task_->Uuid(), camera_->GetUuid());
    EXPECT_EQ(task_->DeviceSerial(), camera_->serialNum());
    EXPECT_FALSE(task_->CurrentVersion().isEmpty());
}

TEST_F(FirmwareUpgradeTaskTest, CameraRelaysTheTasksSignals) {
    int important = 0, notes = 0, finished = 0;
    QObject::connect(camera_.get(), &CameraZenta::importantUpdateChanged, [&] { ++important; });
    QObject::connect(camera_.get(), &CameraZenta::updateNotesChanged, [&] { ++notes; });
    QObject::connect(camera_.get(), &CameraZenta::downloadFinished, [&] { ++finished; });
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

TEST_F(FirmwareUpgradeTaskTest, TaskOfACameraNeverInitialisedIsNotLeaked) {
    camera_.reset();
    ProcessEvents();
    EXPECT_TRUE(task_.isNull());
}

TEST_F(FirmwareUpgradeTaskTest, BusyTaskOutlivesItsCamera) {
    camera_->Init();
    task_->setState(FirmwareUpgradeTask::Downloading);
    camera_.reset();
    ProcessEvents();
    EXPECT_FALSE(task_.isNull());
}

TEST_F(FirmwareUpgradeTaskTest, UpgradeWithoutDownloadedImageFailsAndStays) {
    camera_->Init();
    orlo_test::LogCapture log;
    emit camera_->monitorTimersStopped();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::UpgradeFailed);
    EXPECT_TRUE(log.contains("firmware file : " + AppSettings::Instance()->GetFirmwareFilePath() + " not exists"));
    EXPECT_FALSE(CameraZenta::IsReconnectingCamera(camera_->GetUuid()));
    ProcessEvents();
    EXPECT_FALSE(task_.isNull());
    EXPECT_EQ(camera_->upgradeTask(), task_.data());
}

TEST_F(FirmwareUpgradeTaskTest, ReconnectRequestMutesUploadReportsWhileListed) {
    camera_->Init();
    const QString uuid = camera_->GetUuid();
    int reconnects = 0;
    QObject::connect(task_.data(), &FirmwareUpgradeTask::reconnectDevice, [&] { ++reconnects; });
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
    emit task_->upgradeStateChanged(40, FirmwareUpgradeStatus::Uploading);
    ProcessEvents();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Uploading);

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
    image += QCryptographicHash::hash(image, QCryptographicHash::Md5);
    ASSERT_TRUE(AppSettings::Instance()->UpdateDownloadedFirmware("1.3.1.5_build15", image));

    std::vector<FirmwareUpgradeTask::State> states;
    QObject::connect(task_.data(), &FirmwareUpgradeTask::stateChanged, [&] {
        if (states.empty() || states.back() != task_->state()) states.push_back(task_->state());
    });
    // The flashing thread keeps its own copy of the controller until it ends; the camera
    // and this test keep theirs.
    const auto extend = camera_->GetExtendController();
    const long idleUses = 2;
    emit camera_->monitorTimersStopped();
    EXPECT_EQ(task_->state(), FirmwareUpgradeTask::Prepare);

    QElapsedTimer waited;
    waited.start();
    while ((!task_.isNull() || extend.use_count() > idleUses) && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(task_.isNull()) << "the task ends itself after the upgrade";
    ASSERT_EQ(extend.use_count(), idleUses);
    EXPECT_EQ(states, (std::vector<FirmwareUpgradeTask::State>{FirmwareUpgradeTask::Prepare,
                                                              FirmwareUpgradeTask::Uploading,
                                                              FirmwareUpgradeTask::Upgrading,
                                                              FirmwareUpgradeTask::UpgradeSuccess}));
    EXPECT_FALSE(QFileInfo::exists(AppSettings::Instance()->GetFirmwareFilePath()));
    EXPECT_EQ(device_->State().info.firmware_version, "v1.3.1.5_build15");

    // The refresh that follows sees the recorded old version and the camera's new one.
    auto back = std::make_shared<CameraZenta>(device_->device_path());
    orlo_test::LogCapture log;
    EXPECT_FALSE(back->IsUpgrading());
    EXPECT_TRUE(log.contains("version changed : 1")) << "the start of the upgrade was recorded";
    back->Init();
    EXPECT_EQ(back->version(), "v1.3.1.5_build15");
    EXPECT_NE(back->version(), oldVersion);
    CameraZenta::AddUpgradeVersion(uuid, "v1.3.1.5_build15");
    EXPECT_TRUE(back->IsUpgrading()) << "Init had erased the old record, so a new one is taken";
    CameraZenta::RemoveUpgradeVersion(uuid);
    back.reset();
    ProcessEvents();
}

}  // namespace
