// Preset positions of the camera model over the simulated camera, with the preset files
// of the current camera.
#include "camera/camera_zenta.h"

#include "controller/camera_controller.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"
#include "modules/spline/spline.h"
#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_standard_controls.h"
#include "sim_camera_fixture.h"
#include "utilities/helper/helper.h"
#include "utilities/helper/json_helper.h"
#include "utilities/helper/toast_notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTranslator>

#include <functional>

namespace Webcam {

// Puts a camera into states that the mode handling and the feature switches drive.
class CameraZentaTestPeer {
public:
    static void SetVideoMode(CameraZenta& camera, int mode) { camera.videoMode_ = mode; }
    static void SetWhiteboardData(CameraZenta& camera, std::vector<uint8_t> data) {
        camera.whiteboardData_ = std::move(data);
    }
    static void SetAiZoom(CameraZenta& camera, bool on) { camera.aiZoomChecked_ = on; }
};

}  // namespace Webcam

// The catalogues come from a static library; naming the resource keeps it linked.
static void LoadTranslations() { Q_INIT_RESOURCE(orlo_translations); }

namespace {

using orlo_test::LogCapture;
using orlo_test::SimCameraTest;
using sim::SimMatch;
using Webcam::CameraController;
using Webcam::CameraZenta;
using Webcam::CameraZentaTestPeer;
using Webcam::DataReporter;
using Webcam::JsonHelper;
using Webcam::PtzInfo;
using Webcam::PtzPositionManager;

const char kNewerFirmware[] = "v1.3.1.5_build14";
const char kOlderFirmware[] = "v0.2.20.4_build0";
constexpr std::uint32_t kVideoModeSelector = 2, kPositionSelector = 26;

void ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString Quorvane() {
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).first() +
           QStringLiteral("/Zentavix/Quorvane");
}

QStringList Names(const PtzPositionManager& list) {
    QStringList names;
    for (int i = 0; i < list.rowCount(); ++i) names << list.At(i).name;
    return names;
}

QJsonArray PresetFileEntries(const QString& id) {
    QFile file(JsonHelper::Instance()->GetPresetFilePath(id));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("ptz_info").toArray();
}

class CameraPresetTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        LoadTranslations();
        ASSERT_TRUE(english_.load(Webcam::Helper::GetLanguageFile("English")));
        QCoreApplication::installTranslator(&english_);
    }

    void TearDown() override {
        CameraController::Instance()->setCamera(nullptr);
        DataReporter::Instance()->ClearPostedReports();
        QCoreApplication::removeTranslator(&english_);
        ProcessEvents();
        SimCameraTest::TearDown();
    }

    // An initialised camera on a new device, made current (which loads its preset file).
    std::shared_ptr<CameraZenta> CurrentCamera(const std::string& firmware, const std::string& serial,
                                               std::shared_ptr<sim::SimCamera>* device_out = nullptr,
                                               const std::function<void(sim::SimCamera&)>& setup = {}) {
        auto device = AddCamera();
        device->UpdateState([&](sim::SimCameraState& state) {
            state.info.firmware_version = firmware;
            state.serial_number = serial;
        });
        if (setup) setup(*device);
        auto camera = std::make_shared<CameraZenta>(device->device_path());
        camera->Init();
        camera->translate();
        CameraController::Instance()->setCamera(camera);
        DataReporter::Instance()->ClearPostedReports();
        if (device_out) *device_out = device;
        return camera;
    }

    QTranslator english_;
};

TEST_F(CameraPresetTest, SaveStoresThePositionOfEachFirmwareAndLoadsItBack) {
    struct Case {
        const char* what;
        const char* firmware;
        int mode;
        bool aiZoom;
        PtzInfo expected;  // position fields only
    };
    auto expect = [](int pan, int tilt, int zoom, int roll) {
        PtzInfo info;
        info.pan = pan;
        info.tilt = tilt;
        info.zoom = zoom;
        info.roll = roll;
        return info;
    };
    const Case cases[] = {
        // Newer firmware: pan and tilt travel crosswise to the mode record's fields.
        {"newer, normal", kNewerFirmware, 0, false, expect(111, -222, 180, 7)},
        {"newer, overhead", kNewerFirmware, 5, false, expect(111, -222, 180, 7)},
        {"newer, whiteboard: the camera zooms", kNewerFirmware, 4, false, expect(111, -222, 0, 7)},
        {"newer, composition with AI zoom", kNewerFirmware, 1, true, expect(111, -222, 0, 7)},
        {"newer, composition without AI zoom", kNewerFirmware, 1, false, expect(111, -222, 180, 7)},
        // Older firmware: 360 times finer, truncated toward zero, crosswise; roll only overhead.
        {"older, normal", kOlderFirmware, 0, false, expect(1, -2, 250, 0)},
        {"older, overhead", kOlderFirmware, 5, false, expect(1, -2, 250, -33)},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<sim::SimCamera> device;
        const std::string serialNumber = "ZXO2300" + std::to_string(1000 + serial++);
        auto deviceSetup = [&](sim::SimCamera& d) {
            d.WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
                ai.tilt = 111;
                ai.pan = -222;
                ai.roll = 7;
                ai.zoom = 180;
            });
            d.WithFamily<sim::SimMotionState>([](sim::SimMotionState& motion) {
                motion.pan = -723;
                motion.tilt = 361;
            });
            d.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
                controls.camera_control[port::kCameraControlZoom].value = 250;
                controls.camera_control[port::kCameraControlRoll].value = -33;
            });
        };
        auto camera = CurrentCamera(c.firmware, serialNumber, &device, deviceSetup);
        CameraZentaTestPeer::SetVideoMode(*camera, c.mode);
        CameraZentaTestPeer::SetAiZoom(*camera, c.aiZoom);
        const std::vector<uint8_t> board(36, 0x5A);
        CameraZentaTestPeer::SetWhiteboardData(*camera, board);
        QSignalSpy count(camera.get(), &CameraZenta::savedPTZCountChanged);

        camera->savePTZ(0);

        const PtzInfo row = camera->ptzPosition()->At(0);
        EXPECT_EQ(row.name, "Position 1");
        EXPECT_EQ(row.pan, c.expected.pan);
        EXPECT_EQ(row.tilt, c.expected.tilt);
        EXPECT_EQ(row.zoom, c.expected.zoom);
        EXPECT_EQ(row.roll, c.expected.roll);
        EXPECT_EQ(row.video_mode, c.mode);
        EXPECT_EQ(row.whiteboard_extend, c.mode == 4 ? board : std::vector<uint8_t>(36, 0));
        EXPECT_TRUE(row.valid && row.visible && row.selected && !row.renamed);
        EXPECT_EQ(count.count(), 1);
        EXPECT_EQ(camera->savedPTZCount(), 1);
        ASSERT_EQ(DataReporter::Instance()->PostedReports().size(), 1u);
        EXPECT_EQ(DataReporter::Instance()->PostedReports()[0].operation, "ReportAddPresetEvent");
        EXPECT_EQ(DataReporter::Instance()->PostedReports()[0].arguments, (QVariantList{c.mode, 1}));
        DataReporter::Instance()->ClearPostedReports();

        // Another object for the same camera, made current, reads the file back.
        auto again = std::make_shared<CameraZenta>(device->device_path());
        again->Init();
        ASSERT_EQ(again->displayName(), camera->displayName());
        CameraController::Instance()->setCamera(again);
        const PtzInfo loaded = again->ptzPosition()->At(0);
        EXPECT_EQ(loaded.name, row.name);
        EXPECT_EQ(loaded.pan, row.pan);
        EXPECT_EQ(loaded.tilt, row.tilt);
        EXPECT_EQ(loaded.zoom, row.zoom);
        EXPECT_EQ(loaded.roll, row.roll);
        EXPECT_EQ(loaded.video_mode, row.video_mode);
        EXPECT_EQ(loaded.whiteboard_extend, row.whiteboard_extend);
        EXPECT_EQ(again->savedPTZCount(), 1);
        CameraController::Instance()->setCamera(nullptr);
    }
}

TEST_F(CameraPresetTest, FailedReadsSaveNothing) {
    const struct {
        const char* firmware;
        int mode;
        SimMatch fault;
        const char* log;
    } cases[] = {
        {kNewerFirmware, 0, SimMatch::Selector(kVideoModeSelector), "faile to get video mode from uvc_extend"},
        {kOlderFirmware, 0, SimMatch::Selector(kPositionSelector), "faile to get pan tilt absolute value from uvc_extend"},
        {kOlderFirmware, 5, SimMatch{sim::SimChannel::CameraControl, sim::SimOp::Get, port::kCameraControlRoll},
         "faile to get roll absolute value from uvc"},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        std::shared_ptr<sim::SimCamera> device;
        auto camera = CurrentCamera(c.firmware, "ZXO2300" + std::to_string(2000 + serial++), &device);
        CameraZentaTestPeer::SetVideoMode(*camera, c.mode);
        QSignalSpy count(camera.get(), &CameraZenta::savedPTZCountChanged);
        device->FailNext(20, E_FAIL, c.fault);
        LogCapture log;
        camera->savePTZ(0);
        EXPECT_TRUE(log.contains(c.log)) << log.text().toStdString();
        EXPECT_EQ(camera->ptzPosition()->ValidCount(), 0);
        EXPECT_EQ(count.count(), 0);
        EXPECT_FALSE(QFileInfo::exists(JsonHelper::Instance()->GetPresetFilePath(camera->displayName())));
        EXPECT_TRUE(DataReporter::Instance()->PostedReports().empty());
        device->ClearFaults();
    }
}

TEST_F(CameraPresetTest, SeventhPresetIsRefusedWithTheToast) {
    auto camera = CurrentCamera(kNewerFirmware, "ZXO23003001");
    auto* toast = Webcam::ToastNotifier::Instance();
    QSignalSpy shown(toast, &Webcam::ToastNotifier::toastDescChanged);
    PtzPositionManager& list = *camera->ptzPosition();

    camera->savePTZ(0);
    camera->savePTZ(6);  // an index past the rows, with room left
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(toast->toastDesc(), "A maximum of six preset positions can be saved");
    EXPECT_EQ(list.ValidCount(), 1);

    for (int i = 1; i < 6; ++i) camera->savePTZ(i);
    ASSERT_EQ(list.ValidCount(), 6);
    const QStringList six = Names(list);
    LogCapture log;
    camera->savePTZ(6);
    camera->savePTZ(3);  // no name: a new preset, and there is no room
    EXPECT_EQ(shown.count(), 3);
    EXPECT_TRUE(log.contains("index: 6 out of range! valid size: 6"));
    EXPECT_EQ(Names(list), six);
    EXPECT_EQ(PresetFileEntries(camera->displayName()).size(), 6);

    // The context menu's update overwrites the row even with six presets.
    camera->renamePTZ(2, "Old");
    camera->savePTZ(2, "Desk");
    EXPECT_EQ(list.At(2).name, "Desk");
    EXPECT_FALSE(list.At(2).renamed);
    EXPECT_EQ(list.curItem(), 2);
    EXPECT_EQ(PresetFileEntries(camera->displayName())[2].toObject().value("name: ").toString(), "Desk");

    camera->savePTZ(-1);
    EXPECT_EQ(shown.count(), 3);
}

TEST_F(CameraPresetTest, NewPresetsFillTheFirstFreeRowWithTheFirstFreeName) {
    auto camera = CurrentCamera(kNewerFirmware, "ZXO23004001");
    PtzPositionManager& list = *camera->ptzPosition();
    for (int i = 0; i < 3; ++i) camera->savePTZ(i);
    EXPECT_EQ(Names(list), (QStringList{"Position 1", "Position 2", "Position 3", "", "", ""}));

    QSignalSpy count(camera.get(), &CameraZenta::savedPTZCountChanged);
    camera->delPTZ(1);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(PresetFileEntries(camera->displayName()).size(), 2);

    camera->savePTZ(5);  // an empty slot further down
    EXPECT_EQ(Names(list), (QStringList{"Position 1", "Position 3", "Position 2", "", "", ""}));
    EXPECT_EQ(list.curItem(), 2);
    const QJsonArray entries = PresetFileEntries(camera->displayName());
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].toObject().value("name: ").toString(), "Position 2");
}

TEST_F(CameraPresetTest, RenameChangesOnlySavedPresets) {
    auto camera = CurrentCamera(kNewerFirmware, "ZXO23005001");
    PtzPositionManager& list = *camera->ptzPosition();
    camera->savePTZ(0);
    camera->savePTZ(1);
    QSignalSpy count(camera.get(), &CameraZenta::savedPTZCountChanged);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);

    camera->renamePTZ(1, "Desk");
    EXPECT_EQ(list.At(1).name, "Desk");
    EXPECT_TRUE(list.At(1).renamed);
    EXPECT_EQ(PresetFileEntries(camera->displayName())[1].toObject().value("name: ").toString(), "Desk");
    EXPECT_EQ(count.count(), 0);
    EXPECT_EQ(reset.count(), 0);

    const QJsonArray before = PresetFileEntries(camera->displayName());
    for (int index : {-1, 2, 5, 6}) {
        LogCapture log;
        camera->renamePTZ(index, "Ghost");
        EXPECT_TRUE(log.contains(QString("index: %1 error").arg(index))) << index;
    }
    EXPECT_EQ(Names(list), (QStringList{"Position 1", "Desk", "", "", "", ""}));
    EXPECT_FALSE(list.At(5).renamed);
    EXPECT_EQ(PresetFileEntries(camera->displayName()), before);
}

TEST_F(CameraPresetTest, EachCameraKeepsItsOwnFiles) {
    std::shared_ptr<sim::SimCamera> deviceA;
    auto a = CurrentCamera(kNewerFirmware, "ZXO230AAAAAA", &deviceA);
    a->savePTZ(0, "Window");
    auto b = CurrentCamera(kNewerFirmware, "ZXO230BBBBBB");
    EXPECT_EQ(b->ptzPosition()->ValidCount(), 0);
    b->savePTZ(0, "Door");

    QList<Webcam::ControlPoint*> curve{new Webcam::ControlPoint(5, 0.0f, 1.0f), new Webcam::ControlPoint(5, 1.0f, 0.0f)};
    JsonHelper::Instance()->UpdateExposureCurvePoint(curve);
    qDeleteAll(curve);
    EXPECT_TRUE(QFileInfo::exists(Quorvane() + "/Orlo-BBBBBB/Orlo-BBBBBB_curve.json"));
    EXPECT_FALSE(QFileInfo::exists(Quorvane() + "/Orlo-AAAAAA/Orlo-AAAAAA_curve.json"));

    auto againA = std::make_shared<CameraZenta>(deviceA->device_path());
    againA->Init();
    CameraController::Instance()->setCamera(againA);
    EXPECT_EQ(Names(*againA->ptzPosition()), (QStringList{"Window", "", "", "", "", ""}));
    QList<Webcam::ControlPoint*> none;
    LogCapture log;
    JsonHelper::Instance()->GetExposureCurvePoint(none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(log.contains("open curve file failed!"));
}

TEST_F(CameraPresetTest, HostileSerialNumbersStayInsideTheFolder) {
    const struct {
        std::string serial;
        QString folder;
    } cases[] = {{"../x", "Orlo-.._x"}, {"a/b", "Orlo-a_b"}, {"/../..", "Orlo-_.._.."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        auto camera = CurrentCamera(kNewerFirmware, c.serial);
        camera->savePTZ(0, "Here");
        const QString file = Quorvane() + "/" + c.folder + "/" + c.folder + ".json";
        ASSERT_TRUE(QFileInfo::exists(file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(f.readAll()).object().value("id").toString(), camera->displayName());
    }
    EXPECT_EQ(QDir(Quorvane()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Orlo-.._x", "Orlo-_.._..", "Orlo-a_b"}));
    EXPECT_FALSE(QFileInfo::exists(Quorvane() + "/x"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Quorvane()).absolutePath() + "/x"));
}

TEST_F(CameraPresetTest, WithoutCurrentCameraNothingIsReadOrWritten) {
    auto camera = CurrentCamera(kNewerFirmware, "ZXO23006001");
    CameraController::Instance()->setCamera(nullptr);
    LogCapture log;
    camera->savePTZ(0, "Kept in memory");
    EXPECT_EQ(camera->ptzPosition()->ValidCount(), 1);
    JsonHelper::Instance()->Deserialize();
    QList<Webcam::ControlPoint*> points;
    JsonHelper::Instance()->GetExposureCurvePoint(points);
    JsonHelper::Instance()->UpdateExposureCurvePoint(points);
    EXPECT_EQ(log.text().count("NULLPTR!!!"), 4 + 1) << "the usage report needs a current camera too";
    EXPECT_FALSE(QFileInfo::exists(Quorvane() + "/Orlo-006001/Orlo-006001.json"));
    EXPECT_FALSE(QFileInfo::exists(Quorvane() + "/Orlo-006001/Orlo-006001_curve.json"));
}

}  // namespace
