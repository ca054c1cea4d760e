// Firmware updates over the simulated camera and a loopback upgrade service: the whole
// update with the camera found again on its new version, images that fail their MD5 check,
// the camera unplugged at each step of the upload, a double click and a full disk.
#include "firmware_flow_fixture.h"

#include "file_size_limit.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QProcess>

#include <algorithm>
#include <functional>

namespace {

using orlo_test::FirmwareImage;
using orlo_test::kCameraVersionAfter;
using orlo_test::kOfferedVersion;
using orlo_test::StateLog;
using orlo_test::WaitUntil;
using Webcam::AppSettings;
using Webcam::FirmwareUpgradeTask;
using State = Webcam::FirmwareUpgradeTask::State;

// A little over two upload pieces: the upload reports 33, 66 and 100 %.
constexpr int kImagePayload = 1048577 - 16;

QString StoredVersion() {
    QString version;
    return AppSettings::Instance()->GetDownloadedFirmwareVersion(&version) ? version : QString();
}

int ReportsNamed(const char* operation) {
    int count = 0;
    for (const auto& report : Webcam::DataReporter::Instance()->PostedReports())
        if (report.operation == QLatin1String(operation)) ++count;
    return count;
}

class FirmwareUpgradeFlowTest : public orlo_test::FirmwareFlowTest {};

TEST_F(FirmwareUpgradeFlowTest, UpdateDownloadsVerifiesFlashesAndFindsTheCameraOnItsNewVersion) {
    orlo_test::LogCapture log;
    Offer(FirmwareImage(kImagePayload));
    QPointer<FirmwareUpgradeTask> task = Published()->upgradeTask();
    StateLog log_of_states;
    log_of_states.Attach(task);
    task = CheckedTask();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::FoundNew));
    int finished = 0;
    QObject::connect(task.data(), &FirmwareUpgradeTask::downloadFinished, [&] { ++finished; });
    task->downloadFirmware();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloaded));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(StoredVersion(), kOfferedVersion);
    EXPECT_TRUE(task->checkFileValid());

    // Connections that capture this test's locals end with it.
    QObject scope;
    const auto let_go = UploadWaitsForTheListToLetGo(task.data(), &scope);

    task->upgradeFirmware();
    ASSERT_TRUE(WaitUntil([&] { return task.isNull(); }, 20000)) << "the task ends itself after the upgrade";
    EXPECT_TRUE(let_go());
    EXPECT_EQ(log_of_states.states,
              (std::vector<State>{FirmwareUpgradeTask::Checking, FirmwareUpgradeTask::FoundNew,
                                  FirmwareUpgradeTask::Downloading, FirmwareUpgradeTask::Downloaded,
                                  FirmwareUpgradeTask::Prepare, FirmwareUpgradeTask::Uploading,
                                  FirmwareUpgradeTask::Upgrading, FirmwareUpgradeTask::UpgradeSuccess}));

    ASSERT_TRUE(WaitUntil([&] { return Published() && Published()->version() == kCameraVersionAfter; }, 10000))
        << "the camera list takes the camera back on its new firmware";
    EXPECT_EQ(Published()->GetUuid(), uuid_);
    EXPECT_EQ(device_->State().info.firmware_version, kCameraVersionAfter);
    EXPECT_EQ(SimpleClass().accepted_image.size(), static_cast<size_t>(kImagePayload + 16));
    EXPECT_TRUE(StoredVersion().isEmpty()) << "a successful upgrade removes the downloaded image";
    EXPECT_FALSE(QFileInfo::exists(AppSettings::Instance()->GetFirmwareFilePath()));
    // The new camera object checks again and finds its firmware current.
    ASSERT_TRUE(WaitUntil([&] {
        return Published() && Published()->upgradeTask() &&
               Published()->upgradeTask()->state() == FirmwareUpgradeTask::NoNew;
    }));
    const QMetaEnum states = QMetaEnum::fromType<State>();
    for (State state : log_of_states.states)
        EXPECT_TRUE(log.contains(QStringLiteral("firmware upgrade state: ") + states.valueToKey(state)))
            << states.valueToKey(state);
    EXPECT_TRUE(log.contains("UpgradeFirmwareCallBack: progress: 100, status: 4"));
}

TEST_F(FirmwareUpgradeFlowTest, ImageWithAWrongMd5IsNeverStoredOrUploadedAndTheOldOneStays) {
    const QByteArray old_image = FirmwareImage(4096);
    ASSERT_TRUE(AppSettings::Instance()->UpdateDownloadedFirmware("1.3.1.4_build1", old_image));
    Offer(FirmwareImage(300000, false));
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::FoundNew));
    int finished = 0;
    QObject::connect(task.data(), &FirmwareUpgradeTask::downloadFinished, [&] { ++finished; });
    task->downloadFirmware();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::DownloadFailed));
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(task->checkFileValid());
    EXPECT_EQ(StoredVersion(), QStringLiteral("1.3.1.4_build1")) << "no marker for the bad image";
    QFile stored(AppSettings::Instance()->GetFirmwareFilePath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), old_image) << "the stored image is replaced only by a verified one";
    EXPECT_FALSE(QFileInfo::exists(task->DownloadFilePath()));
    EXPECT_EQ(SimpleClass().upload_pieces, 0);
    EXPECT_TRUE(Published()) << "nothing was flashed, the camera stays listed";
}

TEST_F(FirmwareUpgradeFlowTest, MarkerOverACorruptImageDoesNotMakeItFlashable) {
    AppSettings* settings = AppSettings::Instance();
    const QString product = Published()->upgradeTask()->Product();
    // As an earlier download that was cut short might have left it: the marker with a bad image.
    ASSERT_TRUE(settings->UpdateDownloadedFirmware(kOfferedVersion, FirmwareImage(300000, false), product));
    Offer(FirmwareImage(300000));
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    EXPECT_TRUE(WaitState(task, FirmwareUpgradeTask::FoundNew)) << "not Downloaded";
    EXPECT_FALSE(task->checkFileValid());
    EXPECT_TRUE(StoredVersion().isEmpty()) << "the bad copy is removed with its marker";

    // Put there again behind the task's back: the flash itself checks the file it would send.
    ASSERT_TRUE(settings->UpdateDownloadedFirmware(kOfferedVersion, FirmwareImage(300000, false), product));
    orlo_test::LogCapture log;
    task->upgradeFirmware();
    EXPECT_EQ(task->state(), FirmwareUpgradeTask::UpgradeFailed);
    EXPECT_TRUE(log.contains("failed its md5 check"));
    EXPECT_TRUE(StoredVersion().isEmpty());
    orlo_test::ProcessEvents();
    EXPECT_EQ(SimpleClass().upload_pieces, 0);
    EXPECT_FALSE(log.contains("being fireware upgrade!"));
    // The monitor the flash stopped comes back with the next refresh of the list.
    EXPECT_TRUE(WaitUntil([&] { return Published() && log.contains("Create uvc connection!"); }));
}

// Two cameras offered different versions share one stored image: a task flashes only the
// version offered to its own camera, never what the other camera's download left there.
TEST_F(FirmwareUpgradeFlowTest, ImageStoredForAnotherVersionIsNeverFlashed) {
    AppSettings* settings = AppSettings::Instance();
    Offer(FirmwareImage(kImagePayload));
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    task->downloadFirmware();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloaded));
    // The other camera's task downloads its own, sound image into the shared folder.
    const QByteArray other_image = FirmwareImage(8192);
    ASSERT_TRUE(settings->UpdateDownloadedFirmware("1.3.1.6_build2", other_image));

    orlo_test::LogCapture log;
    task->upgradeFirmware();
    EXPECT_EQ(task->state(), FirmwareUpgradeTask::UpgradeFailed);
    EXPECT_TRUE(log.contains(QStringLiteral("holds version 1.3.1.6_build2, not the offered ") + kOfferedVersion));
    orlo_test::ProcessEvents();
    EXPECT_EQ(SimpleClass().upload_pieces, 0);
    EXPECT_FALSE(log.contains("being fireware upgrade!"));
    // The other camera's image stays for it.
    EXPECT_EQ(StoredVersion(), QStringLiteral("1.3.1.6_build2"));
    QFile stored(settings->GetFirmwareFilePath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), other_image);
    EXPECT_TRUE(WaitUntil([&] { return Published() && log.contains("Create uvc connection!"); }));
}

// Two camera models offered the same version share one stored image: a task flashes only an
// image stored for its own model, never the other model's download, nor one whose marker (left
// by an older build) names no model; it fetches its own instead.
TEST_F(FirmwareUpgradeFlowTest, ImageStoredForAnotherModelIsNeverFlashed) {
    AppSettings* settings = AppSettings::Instance();
    Offer(FirmwareImage(kImagePayload));
    // The second supported model, listed beside the first.
    const std::shared_ptr<sim::SimCamera> otherDevice = AddCamera();
    const auto otherCamera = [&]() -> Webcam::CameraZenta* {
        for (Webcam::CameraZenta* camera : controller_->cameraList())
            if (camera->devicePath() == QString::fromStdString(otherDevice->device_path()) && camera->inited())
                return camera;
        return nullptr;
    };
    ASSERT_TRUE(WaitUntil([&] {
        Webcam::CameraZenta* camera = otherCamera();
        return camera && camera->upgradeTask() && !controller_->IsRefreshing() &&
               camera->upgradeTask()->state() != FirmwareUpgradeTask::Checking;
    }, 10000));
    QPointer<FirmwareUpgradeTask> other = otherCamera()->upgradeTask();
    const QString product = Published()->upgradeTask()->Product();
    ASSERT_EQ(product, QStringLiteral("3a4c:0101"));
    ASSERT_EQ(other->Product(), QStringLiteral("3a4c:0102"));
    const auto downloads = [&] {
        const auto received = server_.received();
        return std::count_if(received.begin(), received.end(), [](const auto& r) { return r.path == "/fw.bin"; });
    };
    const auto storedImage = [&] {
        QFile stored(settings->GetFirmwareFilePath());
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    };

    const struct {
        const char* name;
        std::function<void()> store;
        QString storedProduct;
    } cases[] = {
        {"the other model's download",
         [&] {
             other->checkNew();
             ASSERT_TRUE(WaitState(other, FirmwareUpgradeTask::FoundNew));
             other->downloadFirmware();
             ASSERT_TRUE(WaitState(other, FirmwareUpgradeTask::Downloaded));
         },
         QStringLiteral("3a4c:0102")},
        {"a marker of an older build",
         [&] { ASSERT_TRUE(settings->UpdateDownloadedFirmware(kOfferedVersion, FirmwareImage(kImagePayload))); },
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->RemoveDownloadedFirmware();
        c.store();
        if (HasFatalFailure()) return;
        const QByteArray theOthers = storedImage();
        ASSERT_FALSE(theOthers.isEmpty());

        QPointer<FirmwareUpgradeTask> task = CheckedTask();
        EXPECT_TRUE(WaitState(task, FirmwareUpgradeTask::FoundNew)) << "not Downloaded: the image is not this model's";
        EXPECT_FALSE(task->checkFileValid());
        device_->ClearJournal();
        otherDevice->ClearJournal();
        orlo_test::LogCapture log;
        task->upgradeFirmware();
        EXPECT_EQ(task->state(), FirmwareUpgradeTask::UpgradeFailed);
        EXPECT_TRUE(log.contains(QStringLiteral(" was offered for product ") +
                                 (c.storedProduct.isEmpty() ? QStringLiteral("(unknown)") : c.storedProduct) +
                                 QStringLiteral(", not this camera's ") + product))
            << log.text().toStdString();
        orlo_test::ProcessEvents();
        EXPECT_FALSE(log.contains("being fireware upgrade!"));
        // Neither camera was switched to its update mode or sent any of the image.
        for (const auto& device : {device_, otherDevice}) {
            EXPECT_TRUE(device->Requests(sim::SimMatch::Selector(17, sim::SimOp::Set)).empty());
            device->WithFamily<sim::SimSimpleClassDevice>(
                [](sim::SimSimpleClassDevice& d) { EXPECT_EQ(d.upload_pieces, 0); });
        }
        QString storedProduct;
        EXPECT_TRUE(settings->GetDownloadedFirmwareVersion(nullptr, &storedProduct));
        EXPECT_EQ(storedProduct, c.storedProduct);
        EXPECT_EQ(storedImage(), theOthers) << "the image stays for whoever stored it";

        // Once the list has taken the camera back and checked again, the task fetches its own image.
        ASSERT_TRUE(WaitUntil([&] {
            return log.contains("Create uvc connection!") && !controller_->IsRefreshing() && task &&
                   task->state() == FirmwareUpgradeTask::FoundNew;
        }));
        const auto before = downloads();
        task->downloadFirmware();
        ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloaded));
        EXPECT_EQ(downloads(), before + 1);
        EXPECT_TRUE(task->checkFileValid());
        EXPECT_TRUE(settings->GetDownloadedFirmwareVersion(nullptr, &storedProduct));
        EXPECT_EQ(storedProduct, product);
        EXPECT_FALSE(other->checkFileValid()) << "and the other model never flashes this one";
    }
}

// The camera pulled out at each step of the upload: the update fails, never claims success,
// ends in bounded time, and the camera is back in the list once it is plugged in again.
TEST_F(FirmwareUpgradeFlowTest, UnplugAtEachUploadStepFailsAndTheCameraComesBackAfterReplug) {
    const struct {
        long progress;
        FirmwareUpgradeStatus status;
        const char* step;
    } steps[] = {
        {0, FirmwareUpgradeStatus::Prepare, "before the switch to the update mode"},
        {0, FirmwareUpgradeStatus::Uploading, "device open, before the upload block"},
        {33, FirmwareUpgradeStatus::Uploading, "between two pieces"},
        {100, FirmwareUpgradeStatus::Uploading, "before the camera's answer"},
        {100, FirmwareUpgradeStatus::Upgrading, "before the return to camera mode"},
    };
    Offer(FirmwareImage(kImagePayload));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        QPointer<FirmwareUpgradeTask> task = CheckedTask();
        ASSERT_TRUE(task);
        // The image of an earlier round stays after a failed upgrade and is reused.
        if (task->state() == FirmwareUpgradeTask::FoundNew) task->downloadFirmware();
        ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloaded));
        StateLog log_of_states;
        log_of_states.Attach(task);
        std::shared_ptr<sim::SimCamera> device = device_;
        auto pulled = std::make_shared<std::atomic<bool>>(false);
        QObject::connect(
            task.data(), &FirmwareUpgradeTask::upgradeStateChanged, task.data(),
            [device, pulled, step](long progress, FirmwareUpgradeStatus status) {
                if (progress != step.progress || status != step.status || pulled->exchange(true)) return;
                device->Unplug();
            },
            Qt::DirectConnection);

        task->upgradeFirmware();
        ASSERT_TRUE(WaitUntil([&] { return task.isNull(); }, 30000)) << "never hangs";
        ASSERT_TRUE(*pulled);
        ASSERT_FALSE(log_of_states.states.empty());
        EXPECT_EQ(log_of_states.states.back(), FirmwareUpgradeTask::UpgradeFailed);
        EXPECT_EQ(std::count(log_of_states.states.begin(), log_of_states.states.end(),
                             FirmwareUpgradeTask::UpgradeSuccess),
                  0);

        ASSERT_TRUE(WaitUntil([&] { return Published() == nullptr; }, 10000)) << "the unplugged camera leaves";
        // Plugged in again, the camera starts in its camera mode.
        device_->SetPersonality(sim::Personality::Uvc);
        device_->Replug();
        ASSERT_TRUE(WaitUntil([&] { return Published() && Published()->upgradeTask(); }, 10000))
            << "the camera is listed again";
        Webcam::CameraZenta* camera = Published();
        EXPECT_EQ(camera->GetUuid(), uuid_);
        EXPECT_EQ(camera->version(), QStringLiteral("v1.3.1.5_build14"));
        EXPECT_FALSE(camera->IsUpgrading());
        DeviceInfo info;
        EXPECT_TRUE(camera->GetExtendController()->GetDeviceInfo(&info)) << "the camera answers";
    }
}

// A camera that ignores the switch to its update mode stays listed while the routine tries
// in vain; once it gives up, the camera list keeps the camera and starts its monitor again.
TEST_F(FirmwareUpgradeFlowTest, FailedUpgradeGivesTheCameraBackToTheList) {
    Offer(FirmwareImage(kImagePayload));
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    task->downloadFirmware();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloaded));
    Webcam::CameraZenta* camera = Published();
    device_->FailNext(1, E_FAIL, sim::SimMatch::Selector(17, sim::SimOp::Set));
    orlo_test::LogCapture log;
    task->upgradeFirmware();
    ASSERT_TRUE(WaitUntil([&] { return task.isNull(); }, 20000));
    EXPECT_TRUE(log.contains("failed open device 16981:4660"));
    EXPECT_TRUE(log.contains("driver installer not found")) << "the driver was asked for";
    ASSERT_TRUE(WaitUntil([&] { return log.contains("start camera monitor") && !controller_->IsRefreshing(); }))
        << "the camera's monitor runs again";
    EXPECT_EQ(Published(), camera) << "the same camera stays listed";
    EXPECT_FALSE(camera->IsUpgrading());
    EXPECT_EQ(SimpleClass().upload_pieces, 0);
}

TEST_F(FirmwareUpgradeFlowTest, DoubleClickStartsOneUpgrade) {
    Offer(FirmwareImage(kImagePayload));
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    task->downloadFirmware();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloaded));
    Webcam::DataReporter::Instance()->ClearPostedReports();
    orlo_test::LogCapture log;

    task->upgradeFirmware();
    task->upgradeFirmware();
    EXPECT_TRUE(log.contains("firmware upgrade is already running, refused"));
    task->downloadFirmware(true);
    EXPECT_TRUE(log.contains("firmware upgrade is running, download refused"));
    ASSERT_TRUE(WaitUntil([&] { return task.isNull(); }, 20000));
    EXPECT_EQ(SimpleClass().return_commands, 1);
    EXPECT_EQ(log.text().count("being fireware upgrade!"), 1);
    // The reports are made on the reporter's thread.
    EXPECT_TRUE(WaitUntil([] { return ReportsNamed("ReportFinishUpdateEvent") > 0; }));
    EXPECT_EQ(ReportsNamed("ReportStartUpdateEvent"), 1);
    EXPECT_EQ(ReportsNamed("ReportFinishUpdateEvent"), 1);
}

// RLIMIT_FSIZE stands for the full disk (CI runs as root); it is set in a child run of this
// test so that nothing else of the test process is held to it.
TEST_F(FirmwareUpgradeFlowTest, FullDiskDuringDownloadFailsCleanly) {
    const char* const kChild = "ORLO_FIRMWARE_DISK_FULL_CHILD";
    if (!qEnvironmentVariableIsSet(kChild)) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FirmwareUpgradeFlowTest.FullDiskDuringDownloadFailsCleanly")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    const QByteArray old_image = FirmwareImage(4096);
    ASSERT_TRUE(AppSettings::Instance()->UpdateDownloadedFirmware("1.3.1.4_build1", old_image));
    Offer(FirmwareImage(2 * 1024 * 1024));
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::FoundNew));
    {
        orlo_test::FileSizeLimit limit(256 * 1024);
        task->downloadFirmware();
        ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::DownloadFailed));
    }
    EXPECT_FALSE(QFileInfo::exists(task->DownloadFilePath())) << "the partial download is removed";
    EXPECT_EQ(StoredVersion(), QStringLiteral("1.3.1.4_build1"));
    QFile stored(AppSettings::Instance()->GetFirmwareFilePath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), old_image);
    // With room again the same task downloads the image.
    task->downloadFirmware();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloaded));
    EXPECT_EQ(StoredVersion(), kOfferedVersion);
}

}  // namespace
