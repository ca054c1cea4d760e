#include "qml_test_support.h"

#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "modules/spline/spline_manager.h"
#include "port/sim/sim_backend.h"
#include "port/sim/sim_exposure_selectors.h"
#include "utilities/helper/json_helper.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace orlo_test {

namespace {

constexpr std::uint32_t kCurveSelector = 16;
constexpr std::uint8_t kLastChunkIndex = 252;

}  // namespace

QmlTestSupport::~QmlTestSupport() { unplugCamera(); }

void QmlTestSupport::plugCamera() {
    unplugCamera();
    device_ = sim::SimRegistry::Instance().AddDefaultCamera();
    camera_ = std::make_shared<Webcam::CameraZenta>(device_->device_path());
    camera_->Init();
    QFile::remove(Webcam::JsonHelper::Instance()->GetCurveFilePath(camera_->displayName()));
    Webcam::CameraController::Instance()->setCamera(camera_);
}

void QmlTestSupport::unplugCamera() {
    Webcam::CameraController::Instance()->setCamera(nullptr);
    camera_.reset();
    if (device_) sim::SimRegistry::Instance().Reset();
    device_.reset();
}

QVariantList QmlTestSupport::cameraCurve() const {
    QVariantList values;
    if (!device_) return values;
    device_->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& state) {
        for (std::uint16_t v : state.curve) values.append(v);
    });
    return values;
}

int QmlTestSupport::curvesReceived() const {
    if (!device_) return 0;
    int count = 0;
    for (const auto& request : device_->Requests(sim::SimMatch::Selector(kCurveSelector, sim::SimOp::Set)))
        if (!request.data.empty() && request.data[0] == kLastChunkIndex) ++count;
    return count;
}

void QmlTestSupport::clearJournal() {
    if (device_) device_->ClearJournal();
}

QVariantList QmlTestSupport::reportedCurve() const {
    QVariantList values;
    for (const std::string& text : Webcam::SplineManager::Instance()->GetCurveValues())
        values.append(QString::fromStdString(text).toDouble());
    return values;
}

QVariantList QmlTestSupport::savedCurve() const {
    QVariantList points;
    if (!camera_) return points;
    QFile file(Webcam::JsonHelper::Instance()->GetCurveFilePath(camera_->displayName()));
    if (!file.open(QIODevice::ReadOnly)) return points;
    for (const auto& entry : QJsonDocument::fromJson(file.readAll()).object().value("curve_info").toArray()) {
        const QJsonObject object = entry.toObject();
        points.append(QVariantMap{{"x", object.value("x:").toDouble()}, {"y", object.value("y:").toDouble()}});
    }
    return points;
}

}  // namespace orlo_test
