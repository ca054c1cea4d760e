#pragma once

// The usage reporter pointed at a loopback analytics service; each test reads the events the
// service received, decoded from the posted bodies.
#include "analytics_body.h"
#include "analytics_server.h"
#include "settled_controller.h"
#include "wait_until.h"

#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/sim/sim_backend.h"
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Webcam {

// Puts a camera object into the state an event reads.
class CameraZentaTestPeer {
public:
    static void Set(CameraZenta& camera, const std::function<void(CameraZenta&)>& change) { change(camera); }
    static void SetSerial(CameraZenta& camera, const QString& serial) { camera.serialNum_ = serial; }
    static void SetVersions(CameraZenta& camera, const QString& firmware, const QString& gimbal) {
        camera.version_ = firmware;
        camera.ptzVersion_ = gimbal;
    }
    static void SetFeatures(CameraZenta& camera, int antiFlash, int trackingSpeed, bool aiZoom, int composition) {
        camera.antiFlash_ = antiFlash;
        camera.trackingSpeed_ = trackingSpeed;
        camera.aiZoomChecked_ = aiZoom;
        camera.compostionType_ = composition;
    }
    static void SetSwitches(CameraZenta& camera, bool on) {
        camera.enableAllGestures_ = camera.useGesturePalm_ = camera.useGestureV_ = on;
        camera.useGestureL_ = !on;
        camera.enableAutoTracking_ = on;
        camera.enableSingleTapTracking_ = !on;
        camera.enableVerticalMode_ = on;
        camera.smartAdjustmentChecked_ = !on;
        camera.hdrChecked_ = on;
        camera.mirrorChecked_ = !on;
        camera.autoFocusChecked_ = on;
    }
    static void SetImage(CameraZenta& camera, bool autoExposure, float ev, bool autoWb, int wb) {
        camera.autoExposure_ = autoExposure;
        camera.compensation_ = ev;
        camera.autoWhiteBalance_ = autoWb;
        camera.whiteBalance_ = wb;
        camera.brightness_ = 0.559;
        camera.saturation_ = 0.5;
        camera.contrast_ = 0.999;
        camera.sharpeningLevel_ = 0.07;
    }
    static void SetVideoMode(CameraZenta& camera, int mode) { camera.videoMode_ = mode; }
};

}  // namespace Webcam

namespace orlo_test {

// One event as the service received it.
struct ReceivedEvent {
    std::string name;
    QJsonObject properties;
};

inline ReceivedEvent DecodeEvent(const std::string& body) {
    const QJsonObject batch = QJsonDocument::fromJson(QByteArray::fromStdString(DecodeBody(body))).object();
    const QJsonObject event = batch.value("data").toArray().first().toObject();
    return {event.value("#event_name").toString().toStdString(), event.value("properties").toObject()};
}

class UsageEventTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One service per process: the reporter is set up once, on its first use.
        if (!server_) {
            server_ = new AnalyticsServer();
            qputenv("ORLO_ANALYTICS_ENDPOINT", QByteArray::fromStdString(server_->url()));
        }
    }

    void SetUp() override {
        sim::InstallSimBackend();
        SettledController();
        Webcam::AppSettings::Instance()->setEnableReportData(true);
        reporter()->SetMachineFactsForTesting(std::nullopt);
        taken_ = server_->Requests().size();
    }
    void TearDown() override {
        Webcam::AppSettings::Instance()->setEnableReportData(true);
        Webcam::CameraController::Instance()->setCamera(nullptr);
        reporter()->SetOpenAppPending(false);
        // What the tear-down reports must not reach the next test.
        Sentinel();
    }

    static Webcam::DataReporter* reporter() { return Webcam::DataReporter::Instance(); }

    // The next event the service received after the ones already taken.
    ReceivedEvent Take() {
        const bool arrived = WaitUntil(
            [this] {
                QCoreApplication::processEvents();
                return server_->Requests().size() > taken_;
            },
            10000);
        if (!arrived) {
            ADD_FAILURE() << "no event arrived";
            return {};
        }
        return DecodeEvent(server_->Requests()[taken_++].body);
    }
    // The next event of that name; the ones before it are passed over.
    ReceivedEvent TakeNamed(const std::string& name) {
        for (int i = 0; i < 50; ++i) {
            ReceivedEvent event = Take();
            if (event.name == name || event.name.empty()) return event;
        }
        ADD_FAILURE() << "no " << name;
        return {};
    }
    // Posts the one event sent whatever the consent and returns the names that came before it.
    std::vector<std::string> Sentinel() {
        reporter()->ReportAboutCollectionClickEvent(true, true);
        std::vector<std::string> before;
        for (int i = 0; i < 50; ++i) {
            const ReceivedEvent event = Take();
            if (event.name == "click_about_collection" || event.name.empty()) return before;
            before.push_back(event.name);
        }
        return before;
    }

    // A current camera with a serial; its connection event is passed over.
    std::shared_ptr<Webcam::CameraZenta> SelectCamera(const std::function<void(Webcam::CameraZenta&)>& prepare = {},
                                                      ReceivedEvent* connect = nullptr) {
        auto camera = std::make_shared<Webcam::CameraZenta>("not-listed");
        Webcam::CameraZentaTestPeer::SetSerial(*camera, QStringLiteral("SN-0001"));
        if (prepare) prepare(*camera);
        Webcam::CameraController::Instance()->setCamera(camera);
        const ReceivedEvent event = TakeNamed("connect_camera");
        if (connect) *connect = event;
        return camera;
    }

    static AnalyticsServer* server_;
    std::size_t taken_ = 0;
};

inline AnalyticsServer* UsageEventTest::server_ = nullptr;

// Expected properties: key to JSON value; a null QJsonValue means the key must be missing.
using Expected = std::map<std::string, QJsonValue>;

inline void ExpectProperties(const ReceivedEvent& event, const Expected& expected, const std::string& what) {
    for (const auto& [key, value] : expected) {
        const QString k = QString::fromStdString(key);
        if (value.isNull()) {
            EXPECT_FALSE(event.properties.contains(k)) << what << ": " << key << " should be missing";
            continue;
        }
        ASSERT_TRUE(event.properties.contains(k)) << what << ": " << key << " missing";
        const QJsonValue got = event.properties.value(k);
        EXPECT_EQ(got.type(), value.type()) << what << ": type of " << key;
        if (value.isDouble()) {
            EXPECT_NEAR(got.toDouble(), value.toDouble(), 1e-6) << what << ": " << key;
        } else {
            EXPECT_EQ(got, value) << what << ": " << key << " is "
                                  << QJsonDocument(QJsonArray{got}).toJson(QJsonDocument::Compact).toStdString();
        }
    }
}

}  // namespace orlo_test
