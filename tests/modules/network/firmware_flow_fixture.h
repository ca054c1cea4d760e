#pragma once

// A camera list with one simulated camera, kept up to date through the device filter, and
// a loopback upgrade service that offers firmware for it: what the program has while it
// updates a camera's firmware, without the windows.

#include "camera/camera_timing.h"
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "fast_camera_timing.h"
#include "main/device_filter.h"
#include "modules/develop/develop_model.h"
#include "modules/network/firmware_upgrade_task.h"
#include "modules/network/network_manager.h"
#include "port/sim/sim_simple_class.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "upgrade_server.h"
#include "wait_until.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orlo_test {

constexpr char kOfferedVersion[] = "1.3.1.5_build15";
constexpr char kCameraVersionAfter[] = "v1.3.1.5_build15";

// A firmware image: payload bytes followed by the raw MD5 of the payload (or a wrong one).
inline QByteArray FirmwareImage(int payload_size, bool good_trailer = true) {
    QByteArray image(payload_size, '\0');
    for (int i = 0; i < payload_size; ++i) image[i] = static_cast<char>(i * 7 + 3);
    QByteArray digest = QCryptographicHash::hash(image, QCryptographicHash::Md5);
    if (!good_trailer) digest[0] = static_cast<char>(digest[0] ^ 0x5A);
    return image + digest;
}

// The states a task went through, repeats folded.
class StateLog {
public:
    void Attach(Webcam::FirmwareUpgradeTask* task) {
        QObject::connect(task, &Webcam::FirmwareUpgradeTask::stateChanged, task, [this, task] {
            if (states.empty() || states.back() != task->state()) states.push_back(task->state());
        });
    }
    std::vector<Webcam::FirmwareUpgradeTask::State> states;
};

class FirmwareFlowTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        Webcam::SetCameraTiming(FastCameraTiming());
        qputenv("ORLO_UPGRADE_API_BASE", server_.base().toUtf8());
        Webcam::Develop::Instance()->setUseTestServer(false);
        Webcam::AppSettings::Instance()->setEnableReportData(true);
        // No installer lies in this folder: a request for the driver is logged and nothing runs.
        ASSERT_TRUE(installerDir_.isValid());
        Webcam::SetDriverInstallerCommand({QStringLiteral("/bin/false"), installerDir_.path()});
        controller_ = SettledController();
        controller_->findChild<QTimer*>(QStringLiteral("refreshTimer"))->setInterval(20);
        filter_ = std::make_unique<DeviceFilter>();
        QObject::connect(filter_.get(), &DeviceFilter::deviceChanged, controller_,
                         &Webcam::CameraController::onDeviceChanged, Qt::QueuedConnection);
        device_ = AddCamera();
        ASSERT_TRUE(WaitUntil([&] { return Published() != nullptr; }, 10000));
        uuid_ = Published()->GetUuid();
        // The list's own first check is answered, and no refresh (each one checks again) is
        // due or under way, before a test asks: a late device notice on a busy machine would
        // otherwise start a check that empties the offer a test is about to download.
        QTimer* refreshTimer = controller_->findChild<QTimer*>(QStringLiteral("refreshTimer"));
        ASSERT_TRUE(WaitUntil([&] {
            ProcessEvents();  // a notice already posted starts the refresh timer first
            Webcam::CameraZenta* camera = Published();
            return camera && camera->upgradeTask() && !refreshTimer->isActive() && !controller_->IsRefreshing() &&
                   camera->upgradeTask()->state() != Webcam::FirmwareUpgradeTask::Checking;
        }, 10000));
    }

    void TearDown() override {
        filter_.reset();
        WaitUntil([&] { return !controller_->IsRefreshing(); }, 5000);
        controller_->setCamera(nullptr);
        // The controller outlives the test: it lets the test's cameras go, or a later test of
        // the process would find the old camera object, still bound to a device that is no
        // more, at the same device path.
        for (const auto& camera : registry().Cameras()) camera->Unplug();
        controller_->onDeviceChanged();
        WaitUntil([&] { return controller_->cameraList().isEmpty() && !controller_->IsRefreshing(); }, 5000);
        ProcessEvents();
        Webcam::ResetCameraTiming();
        Webcam::SetDriverInstallerCommand({});
        SimCameraTest::TearDown();
    }

    // The published, initialised object of the test's camera, or null.
    Webcam::CameraZenta* Published() const {
        for (Webcam::CameraZenta* camera : controller_->cameraList())
            if (camera->devicePath() == QString::fromStdString(device_->device_path()) && camera->inited())
                return camera;
        return nullptr;
    }

    void Offer(const QByteArray& image, const char* version = kOfferedVersion, bool important = false) {
        server_.setReplyFor("/app/v1/common/upgrade/orlo_firmware",
                            {200, UpgradeServer::Offer(version, server_.origin().toStdString() + "/fw.bin", important)});
        server_.setReplyFor("/fw.bin", {200, image.toStdString(), "application/octet-stream"});
    }

    // The published camera's task after a check that found the offer.
    QPointer<Webcam::FirmwareUpgradeTask> CheckedTask() {
        Webcam::CameraZenta* camera = Published();
        if (!camera || !camera->upgradeTask()) return nullptr;
        QPointer<Webcam::FirmwareUpgradeTask> task = camera->upgradeTask();
        task->checkNew();
        WaitUntil([&] { return !task || task->state() != Webcam::FirmwareUpgradeTask::Checking; }, 10000);
        return task;
    }

    bool WaitState(const QPointer<Webcam::FirmwareUpgradeTask>& task, Webcam::FirmwareUpgradeTask::State state,
                   int timeout_ms = 10000) {
        return WaitUntil([&] { return task && task->state() == state; }, timeout_ms);
    }

    // A real upload pauses for seconds while the camera is off the list; virtual time does
    // not, so the upload's first step waits until the list has let the camera go, as in the
    // program. The connections end with `scope`; the answer tells whether the list let go.
    std::function<bool()> UploadWaitsForTheListToLetGo(Webcam::FirmwareUpgradeTask* task, QObject* scope) {
        struct Gate {
            std::mutex mutex;
            std::condition_variable gone_cv;
            bool gone = false;
        };
        auto gate = std::make_shared<Gate>();
        QObject::connect(
            task, &Webcam::FirmwareUpgradeTask::upgradeStateChanged, scope,
            [gate](long progress, FirmwareUpgradeStatus status) {
                if (status != FirmwareUpgradeStatus::Uploading || progress != 0) return;
                std::unique_lock<std::mutex> lock(gate->mutex);
                gate->gone_cv.wait_for(lock, std::chrono::seconds(10), [&] { return gate->gone; });
            },
            Qt::DirectConnection);
        QObject::connect(controller_, &Webcam::CameraController::cameraListChanged, scope, [this, gate] {
            std::lock_guard<std::mutex> lock(gate->mutex);
            gate->gone = gate->gone || Published() == nullptr;
            gate->gone_cv.notify_all();
        });
        return [gate] {
            std::lock_guard<std::mutex> lock(gate->mutex);
            return gate->gone;
        };
    }

    sim::SimSimpleClassDevice SimpleClass() {
        sim::SimSimpleClassDevice copy;
        device_->WithFamily<sim::SimSimpleClassDevice>([&](sim::SimSimpleClassDevice& d) { copy = d; });
        return copy;
    }

    UpgradeServer server_;
    QTemporaryDir installerDir_;
    Webcam::CameraController* controller_ = nullptr;
    std::unique_ptr<DeviceFilter> filter_;
    std::shared_ptr<sim::SimCamera> device_;
    QString uuid_;
};

}  // namespace orlo_test
