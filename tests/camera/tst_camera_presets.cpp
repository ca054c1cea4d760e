// Preset positions of the camera model over the simulated camera, with the preset files
// of the current camera.
#include "camera/camera_zenta.h"

#include "camera/camera_previewer.h"
#include "camera_previewer_test_peer.h"
#include "camera/camera_timing.h"
#include "controller/camera_controller.h"
#include "fast_camera_timing.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"
#include "modules/spline/spline.h"
#include "port/bytes.h"
#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_standard_controls.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"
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
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTranslator>

#include <functional>
#include <mutex>

namespace Webcam {

// Puts a camera into states that the mode handling and the feature switches drive.
class CameraZentaTestPeer {
public:
    // Writes the model's field directly and sends the device nothing, so the simulated camera
    // keeps whatever mode its own record holds until a recall or another command changes it.
    static void SetVideoMode(CameraZenta& camera, int mode) { camera.videoMode_ = mode; }
    // Sets the bytes that a save in whiteboard mode (4) copies into the preset; the tests pass 36
    // of them, the size a preset row holds.
    static void SetWhiteboardData(CameraZenta& camera, std::vector<uint8_t> data) {
        camera.whiteboardData_ = std::move(data);
    }
    static void SetAiZoom(CameraZenta& camera, bool on) { camera.aiZoomChecked_ = on; }
    static CameraZenta::TriggerType Trigger(const CameraZenta& camera) { return camera.triggerType_; }
    // Returns a reference to the live member, so its value is the one at the moment of reading,
    // not the one from before a recall.
    static const CameraControlInfo& ZoomInfo(const CameraZenta& camera) { return camera.zoomInfo_; }
};

}  // namespace Webcam

// The catalogues come from a static library; naming the resource keeps it linked.
static void LoadTranslations() { Q_INIT_RESOURCE(orlo_translations); }

namespace {

using orlo_test::ProcessEvents;
using orlo_test::LogCapture;
using orlo_test::WaitUntil;
using orlo_test::SimCameraTest;
using sim::SimMatch;
using Webcam::CameraController;
using Webcam::CameraZenta;
using Webcam::CameraPreviewerTestPeer;
using Webcam::CameraZentaTestPeer;
using Webcam::DataReporter;
using Webcam::JsonHelper;
using Webcam::PtzInfo;
using Webcam::PtzPositionManager;

// The two firmware strings pick the preset path under test: with the newer one, position, mode and
// whiteboard bytes travel in a single mode command; with the older one, gimbal, roll, mode and
// zoom are separate requests.
const char kNewerFirmware[] = "v1.3.1.5_build14";
const char kOlderFirmware[] = "v0.2.20.4_build0";
constexpr std::uint32_t kVideoModeSelector = 2, kPositionSelector = 26;


// Keeps the order in which the reports were posted, which lets a test check the sequence as well
// as the number of events.
std::vector<QString> Operations() {
    std::vector<QString> operations;
    for (const auto& report : DataReporter::Instance()->PostedReports()) operations.push_back(report.operation);
    return operations;
}

// Root of the per-camera folders. It takes the first documents location, so the platform must
// offer at least one.
QString Quorvane() {
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).first() +
           QStringLiteral("/Zentavix/Quorvane");
}

// Lists empty rows too: with three presets saved, the result is three names followed by three
// empty strings.
QStringList Names(const PtzPositionManager& list) {
    QStringList names;
    for (int i = 0; i < list.rowCount(); ++i) names << list.At(i).name;
    return names;
}

// Reads the file from disk rather than the model, which shows whether a change was written. A file
// that can't be opened and one without the array both give an empty result, so tests that care
// about the difference check for the file itself.
QJsonArray PresetFileEntries(const QString& id) {
    QFile file(JsonHelper::Instance()->GetPresetFilePath(id));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("ptz_info").toArray();
}

// Fixture for one current camera at a time. Waits that go through the timing hook return at once
// and leave their length in sleeps_, and the English catalogue is installed because the tests
// compare preset names and the toast text literally.
class CameraPresetTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        CameraController::Instance();
        timing_ = orlo_test::FastCameraTiming();
        // No video-mode poll unless a test asks for one: it would race the states set here.
        timing_.videoModePollMs = 3'600'000;
        timing_.presetStepMs = 5;
        // The hook can be called from a thread other than the test's, so the list is filled under
        // the same lock that Sleeps() takes to copy it.
        timing_.sleep = [this](int ms) {
            std::lock_guard<std::mutex> lock(sleepMutex_);
            sleeps_.push_back(ms);
        };
        // Tests that want the video-mode poll change timing_ and pass it in again before they
        // create their camera.
        Webcam::SetCameraTiming(timing_);
        LoadTranslations();
        ASSERT_TRUE(english_.load(Webcam::Helper::GetLanguageFile("English")));
        QCoreApplication::installTranslator(&english_);
    }

    void TearDown() override {
        // The controller lets go of the camera first and pending events run next; the reports are
        // cleared after that, so ones posted by those events don't reach the next test.
        CameraController::Instance()->setCamera(nullptr);
        // Restored here as well as in the test that sets it, because a test that ends early at a
        // failed ASSERT skips its own reset.
        CameraPreviewerTestPeer::SetVertical(false);
        ProcessEvents();
        DataReporter::Instance()->ClearPostedReports();
        QCoreApplication::removeTranslator(&english_);
        Webcam::ResetCameraTiming();
        SimCameraTest::TearDown();
    }

    std::vector<int> Sleeps() {
        std::lock_guard<std::mutex> lock(sleepMutex_);
        return sleeps_;
    }

    // An initialised camera on a new device, made current (which loads its preset file).
    std::shared_ptr<CameraZenta> CurrentCamera(const std::string& firmware, const std::string& serial,
                                               std::shared_ptr<sim::SimCamera>* device_out = nullptr,
                                               const std::function<void(sim::SimCamera&)>& setup = {}) {
        auto device = AddCamera();
        // Firmware and serial number go in before Init so that the model reads them from the
        // device. The preset folder is named after the end of the serial: "ZXO230BBBBBB" gives
        // "Orlo-BBBBBB".
        device->UpdateState([&](sim::SimCameraState& state) {
            state.info.firmware_version = firmware;
            state.serial_number = serial;
        });
        // Runs before the model opens the device, so even its first reads see the values the test
        // set up.
        if (setup) setup(*device);
        auto camera = std::make_shared<CameraZenta>(device->device_path());
        camera->Init();
        // The worker reads on its own thread. Waiting for the second range request for zoom keeps
        // a test from changing states while the worker is still starting.
        EXPECT_TRUE(WaitUntil([&] {
            return device->Requests({sim::SimChannel::CameraControl, sim::SimOp::Range, port::kCameraControlZoom})
                       .size() >= 2;
        })) << "the worker reads its zoom range";
        camera->translate();
        CameraController::Instance()->setCamera(camera);
        // Drops what start-up and the change of current camera posted, so a test counts only
        // reports from its own steps.
        DataReporter::Instance()->ClearPostedReports();
        if (device_out) *device_out = device;
        return camera;
    }

    QTranslator english_;
    Webcam::CameraTiming timing_;
    std::mutex sleepMutex_;
    std::vector<int> sleeps_;
};

// Each case saves one aim under a given firmware, mode and AI zoom setting, checks the row, the
// signal and the report, then lets a second model of the same device load the file and compares
// the two rows field by field.
TEST_F(CameraPresetTest, SaveStoresThePositionOfEachFirmwareAndLoadsItBack) {
    struct Case {
        const char* what;
        const char* firmware;
        int mode;
        bool aiZoom;
        PtzInfo expected;  // position fields only
    };
    // Fills the four position fields and leaves the rest at their defaults; the other columns are
    // checked separately below.
    auto expect = [](int pan, int tilt, int zoom, int roll) {
        PtzInfo info;
        info.pan = pan;
        info.tilt = tilt;
        info.zoom = zoom;
        info.roll = roll;
        return info;
    };
    // In composition mode the AI zoom switch decides what is stored: switched on, the preset holds
    // zoom 0; switched off, it holds the camera's 180.
    const Case cases[] = {
        // Newer firmware: pan and tilt travel crosswise to the mode record's fields (tenths of a degree).
        {"newer, normal", kNewerFirmware, 0, false, expect(111, -222, 180, 7)},
        {"newer, overhead", kNewerFirmware, 5, false, expect(111, -222, 180, 7)},
        {"newer, whiteboard: the camera zooms", kNewerFirmware, 4, false, expect(111, -222, 0, 7)},
        {"newer, composition with AI zoom", kNewerFirmware, 1, true, expect(111, -222, 0, 7)},
        {"newer, composition without AI zoom", kNewerFirmware, 1, false, expect(111, -222, 180, 7)},
        // Older firmware: the gimbal's arc seconds over 360, truncated toward zero, crosswise; roll only overhead.
        {"older, normal", kOlderFirmware, 0, false, expect(111, -222, 180, 0)},
        {"older, overhead", kOlderFirmware, 5, false, expect(111, -222, 180, 7)},
    };
    // Gives each case a serial number of its own, such as ZXO23001000 and then ZXO23001001, hence
    // its own folder and an empty preset list to start from.
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<sim::SimCamera> device;
        const std::string serialNumber = "ZXO2300" + std::to_string(1000 + serial++);
        // One aim, which every read of the camera reports in its own units: the gimbal at
        // -222.008 and 111.003 degrees, zoom 180, roll 7.
        auto deviceSetup = [&](sim::SimCamera& d) {
            d.WithFamily<sim::SimMotionState>([](sim::SimMotionState& motion) {
                // For older firmware -79923 / 360 is -222.008, cut to -222, and 39961 / 360 is
                // 111.003, cut to 111. Crosswise, the gimbal's pan becomes the preset's tilt and
                // its tilt the preset's pan, which gives pan 111 and tilt -222.
                motion.pan = -79923;
                motion.tilt = 39961;
            });
            d.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
                controls.camera_control[port::kCameraControlZoom].value = 180;
                controls.camera_control[port::kCameraControlRoll].value = 7;
            });
        };
        auto camera = CurrentCamera(c.firmware, serialNumber, &device, deviceSetup);
        // Has to follow CurrentCamera, since the peer changes a model that must already exist and
        // be initialised.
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
        // The board is set in every case, but a save outside mode 4 must ignore it and store 36
        // zero bytes.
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
        // The preset file is looked up by display name. If the names differed, the comparisons
        // below would be about another file.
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
        // Ends the case without a current camera before the next case adds its own device.
        CameraController::Instance()->setCamera(nullptr);
    }
}

// Makes the read that a save depends on fail: the mode record on newer firmware, the gimbal
// position on older firmware, and the roll when an older camera is in overhead mode. A failed read
// must leave the list, the file, the signal and the reports untouched.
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
        // Set after the camera has started, so start-up reads succeed. Twenty failures leave some
        // to spare if the same control is read more than once during the save.
        device->FailNext(20, E_FAIL, c.fault);
        LogCapture log;
        camera->savePTZ(0);
        EXPECT_TRUE(log.contains(c.log)) << log.text().toStdString();
        EXPECT_EQ(camera->ptzPosition()->ValidCount(), 0);
        EXPECT_EQ(count.count(), 0);
        // The serial number is new for this case, so a file under this name could only come from
        // the failed save.
        EXPECT_FALSE(QFileInfo::exists(JsonHelper::Instance()->GetPresetFilePath(camera->displayName())));
        EXPECT_TRUE(DataReporter::Instance()->PostedReports().empty());
        device->ClearFaults();
    }
}

// Two different causes lead to the same toast: an index past the six rows, even with room left,
// and a request for a new preset when all six rows are taken.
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

    // Row 0 is saved already, so the five further saves fill the list to exactly six.
    for (int i = 1; i < 6; ++i) camera->savePTZ(i);
    ASSERT_EQ(list.ValidCount(), 6);
    const QStringList six = Names(list);
    LogCapture log;
    camera->savePTZ(6);
    camera->savePTZ(3);  // no name: a new preset, and there is no room
    // One toast from the early save at index 6 and two from the saves above make three. The signal
    // arrives each time although the text is the same.
    EXPECT_EQ(shown.count(), 3);
    EXPECT_TRUE(log.contains("index: 6 out of range! valid size: 6"));
    EXPECT_EQ(Names(list), six);
    // The refused saves must not have added an entry to the file either.
    EXPECT_EQ(PresetFileEntries(camera->displayName()).size(), 6);

    // The context menu's update overwrites the row even with six presets.
    camera->renamePTZ(2, "Old");
    // A save with a name is an update of the row, so it isn't subject to the limit. It also clears
    // the renamed flag that the rename just before had set.
    camera->savePTZ(2, "Desk");
    EXPECT_EQ(list.At(2).name, "Desk");
    EXPECT_FALSE(list.At(2).renamed);
    EXPECT_EQ(list.curItem(), 2);
    // The key on disk is spelled with a colon and a space; looking up plain "name" would give an
    // empty string. With all rows taken, the entry's index equals the row's index.
    EXPECT_EQ(PresetFileEntries(camera->displayName())[2].toObject().value("name: ").toString(), "Desk");

    camera->savePTZ(-1);
    // A negative index shows no toast, unlike an index past the last row, so the count stays at
    // three.
    EXPECT_EQ(shown.count(), 3);
}

// The index passed to an unnamed save does not decide the row: the preset goes to the first empty
// row and takes the lowest unused number, so row order and name order can drift apart.
TEST_F(CameraPresetTest, NewPresetsFillTheFirstFreeRowWithTheFirstFreeName) {
    auto camera = CurrentCamera(kNewerFirmware, "ZXO23004001");
    PtzPositionManager& list = *camera->ptzPosition();
    for (int i = 0; i < 3; ++i) camera->savePTZ(i);
    EXPECT_EQ(Names(list), (QStringList{"Position 1", "Position 2", "Position 3", "", "", ""}));

    QSignalSpy count(camera.get(), &CameraZenta::savedPTZCountChanged);
    // Deleting row 1 moves "Position 3" up into it, which leaves row 2 as the first free one and
    // number 2 as the first free name.
    camera->delPTZ(1);
    EXPECT_EQ(count.count(), 1);
    // The file holds saved presets only, with no placeholders for empty rows.
    EXPECT_EQ(PresetFileEntries(camera->displayName()).size(), 2);

    camera->savePTZ(5);  // an empty slot further down
    EXPECT_EQ(Names(list), (QStringList{"Position 1", "Position 3", "Position 2", "", "", ""}));
    // The new preset is selected at the row it landed in, 2, not at the requested index 5.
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
    // Watches for a full model reset, which a rename must not cause: it changes a row in place,
    // and the number of saved presets stays the same.
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);

    camera->renamePTZ(1, "Desk");
    EXPECT_EQ(list.At(1).name, "Desk");
    EXPECT_TRUE(list.At(1).renamed);
    EXPECT_EQ(PresetFileEntries(camera->displayName())[1].toObject().value("name: ").toString(), "Desk");
    EXPECT_EQ(count.count(), 0);
    EXPECT_EQ(reset.count(), 0);

    const QJsonArray before = PresetFileEntries(camera->displayName());
    // Covers both kinds of wrong index: -1 and 6 lie outside the list, while 2 and 5 are rows that
    // exist but hold no preset.
    for (int index : {-1, 2, 5, 6}) {
        LogCapture log;
        camera->renamePTZ(index, "Ghost");
        EXPECT_TRUE(log.contains(QString("index: %1 error").arg(index))) << index;
    }
    EXPECT_EQ(Names(list), (QStringList{"Position 1", "Desk", "", "", "", ""}));
    EXPECT_FALSE(list.At(5).renamed);
    // Compares the file's entries with those read before the loop, so a rejected rename that still
    // reached the disk would show up.
    EXPECT_EQ(PresetFileEntries(camera->displayName()), before);
}

// The preset and curve files follow the current camera. Making b current sends the next curve to
// b's folder, and making a model of the first device current again brings back that device's
// presets.
TEST_F(CameraPresetTest, EachCameraKeepsItsOwnFiles) {
    std::shared_ptr<sim::SimCamera> deviceA;
    auto a = CurrentCamera(kNewerFirmware, "ZXO230AAAAAA", &deviceA);
    a->savePTZ(0, "Window");
    auto b = CurrentCamera(kNewerFirmware, "ZXO230BBBBBB");
    EXPECT_EQ(b->ptzPosition()->ValidCount(), 0);
    b->savePTZ(0, "Door");

    QList<Webcam::ControlPoint*> curve{new Webcam::ControlPoint(5, 0.0f, 1.0f), new Webcam::ControlPoint(5, 1.0f, 0.0f)};
    JsonHelper::Instance()->UpdateExposureCurvePoint(curve);
    // The points still belong to the test after the call, which therefore deletes them itself.
    qDeleteAll(curve);
    EXPECT_TRUE(QFileInfo::exists(Quorvane() + "/Orlo-BBBBBB/Orlo-BBBBBB_curve.json"));
    EXPECT_FALSE(QFileInfo::exists(Quorvane() + "/Orlo-AAAAAA/Orlo-AAAAAA_curve.json"));

    // A new model of the first device has nothing in memory, so "Window" can only come from the
    // file.
    auto againA = std::make_shared<CameraZenta>(deviceA->device_path());
    againA->Init();
    CameraController::Instance()->setCamera(againA);
    EXPECT_EQ(Names(*againA->ptzPosition()), (QStringList{"Window", "", "", "", "", ""}));
    QList<Webcam::ControlPoint*> none;
    LogCapture log;
    // No curve was ever written for this camera, so the list stays empty and an error is logged,
    // instead of the other camera's curve being returned.
    JsonHelper::Instance()->GetExposureCurvePoint(none);
    EXPECT_TRUE(none.isEmpty());
    // MultilineOption lets $ match at the end of the log entry itself, so the entry is found
    // wherever it stands in the captured text and nothing may follow the message.
    EXPECT_TRUE(log.text().contains(QRegularExpression(R"( E json_helper\.cpp:\d{4}:  open curve file failed!$)",
                                                       QRegularExpression::MultilineOption)))
        << log.text().toStdString();
}

TEST_F(CameraPresetTest, HostileSerialNumbersStayInsideTheFolder) {
    // Each slash in the serial number turns into an underscore while dots stay. With the "Orlo-"
    // prefix in front, "../x" becomes the single folder name "Orlo-.._x" and no path step is left
    // in it.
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
    // The full listing also catches unexpected neighbours. The expected names stand in QDir's
    // default order by name, where '.' comes before '_' and '_' before 'a'.
    EXPECT_EQ(QDir(Quorvane()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Orlo-.._x", "Orlo-_.._..", "Orlo-a_b"}));
    EXPECT_FALSE(QFileInfo::exists(Quorvane() + "/x"));
    // The parent folder is where "../x" would lead if it were followed as a path from here.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Quorvane()).absolutePath() + "/x"));
}

// The model keeps working in memory without a current camera, but the file helper takes its paths
// from the current camera and so has nowhere to read or write.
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
    // Four file operations log the message once each: the write inside savePTZ, Deserialize and
    // the two curve calls. The usage report of the save adds the fifth.
    EXPECT_EQ(log.text().count("NULLPTR!!!"), 4 + 1) << "the usage report needs a current camera too";
    EXPECT_FALSE(QFileInfo::exists(Quorvane() + "/Orlo-006001/Orlo-006001.json"));
    EXPECT_FALSE(QFileInfo::exists(Quorvane() + "/Orlo-006001/Orlo-006001_curve.json"));
}

// Where the simulated camera points: its video-mode record, gimbal position and controls.
struct Aim {
    // Mind the order when using brace initialisation: {111, -222, 7, 180} is tilt 111, pan -222,
    // roll 7, zoom 180. A save on newer firmware swaps the first two, so the preset holds pan 111
    // and tilt -222.
    int tilt, pan, roll, zoom;
};

void AimCamera(sim::SimCamera& device, const Aim& aim) {
    // Changes the mode record alone; the gimbal's motion state and the standard controls keep
    // their values.
    device.WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) {
        ai.tilt = aim.tilt;
        ai.pan = aim.pan;
        ai.roll = aim.roll;
        ai.zoom = static_cast<std::int16_t>(aim.zoom);
    });
}

// The camera's state as its next read shows it, once the gimbal had a second to get where it was sent.
sim::SimAiState AiState(sim::SimCamera& device) {
    // Moves the simulated clock, not real time. Each call adds a second, so polling through
    // WaitUntil also carries the motion forward.
    sim::SimRegistry::Instance().clock().Advance(std::chrono::seconds(1));
    sim::SimAiState copy;
    device.WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) {
        // Brings the state up to the advanced clock before the copy is taken; without it the copy
        // would show the position from the last update.
        sim::SimUpdateMotion(device);
        copy = ai;
    });
    return copy;
}

// Applies pending motion at the current simulated time but, unlike the two helpers around it, does
// not advance the clock.
std::int32_t ControlValue(sim::SimCamera& device, std::int32_t property) {
    std::int32_t value = 0;
    device.WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& controls) {
        sim::SimUpdateMotion(device);
        value = controls.camera_control[property].value;
    });
    return value;
}

// Returns pan and tilt in the gimbal's own units, 360 times those of a preset, and moves the clock
// on by a second with each call.
std::pair<std::int32_t, std::int32_t> GimbalPosition(sim::SimCamera& device) {
    sim::SimRegistry::Instance().clock().Advance(std::chrono::seconds(1));
    std::pair<std::int32_t, std::int32_t> position;
    device.WithFamily<sim::SimMotionState>([&](sim::SimMotionState& motion) {
        sim::SimUpdateMotion(device);
        position = {motion.pan, motion.tilt};
    });
    return position;
}

// Saves a normal and a whiteboard preset, aims the camera elsewhere, then checks that a recall
// brings back the position, mode and whiteboard bytes and posts its reports in order.
TEST_F(CameraPresetTest, NewerFirmwareRecallsThePresetInOneModeCommand) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = CurrentCamera(kNewerFirmware, "ZXO23007001", &device);
    AimCamera(*device, {111, -222, 7, 180});
    camera->savePTZ(0);
    const std::vector<uint8_t> board = [] {
        std::vector<uint8_t> bytes(36);
        // Bytes 1 to 36 are all different, so a shifted or swapped byte would be noticed, which a
        // constant fill would hide.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i + 1);
        return bytes;
    }();
    CameraZentaTestPeer::SetVideoMode(*camera, 4);
    CameraZentaTestPeer::SetWhiteboardData(*camera, board);
    camera->savePTZ(1);
    CameraZentaTestPeer::SetVideoMode(*camera, 0);
    // Without a different aim the checks after the recall would pass even if nothing had been
    // sent.
    AimCamera(*device, {5, 6, 0, 300});
    DataReporter::Instance()->ClearPostedReports();

    LogCapture log;
    camera->usePTZ(0);
    sim::SimAiState ai = AiState(*device);
    EXPECT_EQ(ai.video_mode, 0);
    EXPECT_EQ(ai.tilt, 111) << "the camera comes back to where the preset was saved";
    EXPECT_EQ(ai.pan, -222);
    EXPECT_EQ(ai.roll, 7);
    EXPECT_EQ(ai.zoom, 180);
    EXPECT_EQ(camera->ptzPosition()->curItem(), 0);
    EXPECT_EQ(CameraZentaTestPeer::Trigger(*camera), CameraZenta::Preset);
    EXPECT_FALSE(camera->gettingTrackObjs());
    // The stored pan of 111 goes back out as t and the stored tilt of -222 as p, undoing the swap
    // made by the save.
    EXPECT_TRUE(log.contains("use ptz, p: -222, t: 111, z: 180, roll: 7, video mode: 0"));
    EXPECT_TRUE(log.contains("end usePTZ, index: 0"));
    const auto posted = DataReporter::Instance()->PostedReports();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].operation, "ReportZoomEvent");
    // The arguments are the source, the model's own zoom reading, and the preset's zoom of 180 as
    // the target.
    EXPECT_EQ(posted[0].arguments, (QVariantList{QString("preset"), CameraZentaTestPeer::ZoomInfo(*camera).value, 180}));
    EXPECT_EQ(posted[1].operation, "ReportClickPresetEvent");
    EXPECT_EQ(posted[1].arguments, (QVariantList{0}));

    // A whiteboard preset travels with zoom 0 (the camera keeps its own) and its 36 bytes.
    camera->usePTZ(1);
    ai = AiState(*device);
    EXPECT_EQ(ai.video_mode, 4);
    EXPECT_TRUE(std::equal(board.begin(), board.end(), ai.whiteboard.begin()));
    const auto sent = device->Requests(SimMatch::Selector(kVideoModeSelector, sim::SimOp::Set));
    ASSERT_FALSE(sent.empty());
    // The zoom field occupies bytes 50 and 51, so the command must have at least 52 bytes before
    // it can be read.
    ASSERT_GE(sent.back().data.size(), 52u);
    EXPECT_EQ(port::GetLe16(&sent.back().data[50]), 0) << "zoom field";
    EXPECT_EQ(camera->ptzPosition()->curItem(), 1);
}

TEST_F(CameraPresetTest, NewerFirmwareRecallThatTheCameraRefusesChangesNothing) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = CurrentCamera(kNewerFirmware, "ZXO23008001", &device);
    camera->savePTZ(0);
    CameraZentaTestPeer::SetVideoMode(*camera, 6);
    camera->savePTZ(1);
    // Clears the selection left by the saves, so that a value of -1 later proves the refused
    // recall selected nothing.
    camera->ptzPosition()->setCurItem(-1);
    DataReporter::Instance()->ClearPostedReports();
    // Baseline for counting mode commands: the vertical format must stop the desk view recall
    // before a command goes out, while the normal preset adds exactly one.
    const int writes = AiState(*device).video_mode_writes;

    // Desk view cannot show in a vertical preview format.
    CameraPreviewerTestPeer::SetVertical(true);
    {
        LogCapture log;
        camera->usePTZ(1);
        EXPECT_TRUE(log.contains("can`t use deskview on vertical resolution!!!"));
        EXPECT_FALSE(log.contains("end usePTZ"));
    }
    EXPECT_EQ(AiState(*device).video_mode_writes, writes);
    camera->usePTZ(0);  // other presets still recall
    EXPECT_EQ(AiState(*device).video_mode_writes, writes + 1);
    // With the vertical format left on, the next recall would be stopped early and never reach the
    // injected device failure.
    CameraPreviewerTestPeer::SetVertical(false);
    camera->ptzPosition()->setCurItem(-1);
    DataReporter::Instance()->ClearPostedReports();

    // Here the command does go out and the device rejects it, so selection and reports must stay
    // as they were, just as if the recall had been stopped beforehand.
    device->FailNext(1, E_FAIL, SimMatch::Selector(kVideoModeSelector, sim::SimOp::Set));
    LogCapture log;
    camera->usePTZ(1);
    EXPECT_TRUE(log.contains("failed to set video mode: 6"));
    EXPECT_FALSE(log.contains("end usePTZ"));
    EXPECT_EQ(camera->ptzPosition()->curItem(), -1);
    EXPECT_TRUE(DataReporter::Instance()->PostedReports().empty());
}

TEST_F(CameraPresetTest, OlderFirmwareMovesTheGimbalThenSetsModeAndZoom) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = CurrentCamera(kOlderFirmware, "ZXO23009001", &device, [](sim::SimCamera& d) {
        d.WithFamily<sim::SimMotionState>([](sim::SimMotionState& motion) {
            // -723 / 360 is cut to -2 and 361 / 360 to 1, stored crosswise as pan 1 and tilt -2.
            // The recall multiplies by 360 again, so the gimbal goes to -720 and 360; the
            // remainders of 3 and 1 are lost.
            motion.pan = -723;
            motion.tilt = 361;
        });
        d.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
            controls.camera_control[port::kCameraControlZoom].value = 250;
        });
    });
    camera->savePTZ(0);
    CameraZentaTestPeer::SetVideoMode(*camera, 1);
    camera->savePTZ(1);  // auto composition
    CameraZentaTestPeer::SetVideoMode(*camera, 0);
    const PtzInfo saved = camera->ptzPosition()->At(0);
    ASSERT_EQ(saved.pan, 1);
    ASSERT_EQ(saved.tilt, -2);
    // Moves the gimbal away from the saved position, so that reaching it again proves the recall
    // moved it.
    device->WithFamily<sim::SimMotionState>([](sim::SimMotionState& motion) { motion.pan = motion.tilt = 0; });
    camera->setZoom(0);
    // setZoom(0) ends at a control value of 100. Waiting for it keeps this earlier command from
    // arriving after the recall's zoom and overwriting it.
    ASSERT_TRUE(WaitUntil([&] { return ControlValue(*device, port::kCameraControlZoom) == 100; }));
    DataReporter::Instance()->ClearPostedReports();

    camera->usePTZ(0);
    EXPECT_TRUE(WaitUntil([&] { return GimbalPosition(*device) == std::make_pair(-720, 360); }))
        << GimbalPosition(*device).first << ", " << GimbalPosition(*device).second;
    EXPECT_TRUE(WaitUntil([&] { return ControlValue(*device, port::kCameraControlZoom) == 250; }));
    EXPECT_EQ(CameraZentaTestPeer::ZoomInfo(*camera).value, 250);
    EXPECT_EQ(camera->ptzPosition()->curItem(), 0);
    const auto operations = Operations();
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[0], "ReportZoomEvent");
    EXPECT_EQ(operations[1], "ReportClickPresetEvent");

    // Auto composition re-enters tracking with the preset as its trigger, then zooms.
    device->WithFamily<sim::SimMotionState>([](sim::SimMotionState& motion) { motion.pan = motion.tilt = 0; });
    LogCapture log;
    camera->usePTZ(1);
    EXPECT_TRUE(log.contains("enter track from preset position"));
    EXPECT_TRUE(WaitUntil([&] { return GimbalPosition(*device) == std::make_pair(-720, 360); }));
    EXPECT_EQ(camera->ptzPosition()->curItem(), 1);
}

TEST_F(CameraPresetTest, OlderFirmwareOverheadPresetSetsRollModeAndThenZoom) {
    // The long default interval would leave the recall's zoom waiting for the whole test.
    timing_.videoModePollMs = 5;  // the zoom waits until the poll sees the mode
    Webcam::SetCameraTiming(timing_);
    std::shared_ptr<sim::SimCamera> device;
    auto camera = CurrentCamera(kOlderFirmware, "ZXO23010001", &device, [](sim::SimCamera& d) {
        d.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
            controls.camera_control[port::kCameraControlZoom].value = 250;
            controls.camera_control[port::kCameraControlRoll].value = -33;
        });
        // The video-mode poll reports this zoom; it matches the preset, so nothing deselects it.
        d.WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.zoom = 250; });
    });
    CameraZentaTestPeer::SetVideoMode(*camera, 5);
    camera->savePTZ(0);
    // The zoom stays at the preset's: the poll reports it before the preset's zoom
    // command, and a zoom that differs there would deselect the preset.
    device->WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
        // Moves the roll off the saved -33, so that the value can only return through the recall.
        controls.camera_control[port::kCameraControlRoll].value = 0;
    });
    CameraZentaTestPeer::SetVideoMode(*camera, 0);
    // Empties the journal so that a zoom command found later must come from the recall.
    device->ClearJournal();

    camera->usePTZ(0);
    EXPECT_TRUE(WaitUntil([&] { return ControlValue(*device, port::kCameraControlRoll) == -33; }));
    EXPECT_TRUE(WaitUntil([&] { return AiState(*device).video_mode == 5; }));
    EXPECT_TRUE(WaitUntil([&] {
        // Looks at the commands sent rather than the control's value, which is 250 from the start
        // and would prove nothing.
        const auto zooms =
            device->Requests({sim::SimChannel::CameraControl, sim::SimOp::Set, port::kCameraControlZoom});
        return !zooms.empty() && port::GetLe32(zooms.back().data.data()) == 250;
    })) << "the zoom follows once the camera is in the preset's mode";
    // The preset is the trigger until the video-mode poll sees the new mode, which then
    // reports the switch as made by the preset and forgets the trigger.
    EXPECT_TRUE(WaitUntil([&] {
        for (const auto& report : DataReporter::Instance()->PostedReports()) {
            // The first mode switch report decides the result; its first argument is the trigger,
            // which must be the preset.
            if (report.operation == "ReportSwitchModeEvent")
                return report.arguments.value(0).toInt() == CameraZenta::Preset;
        }
        return false;
    }));
    EXPECT_EQ(camera->ptzPosition()->curItem(), 0);

    // Leaving overhead for another preset first goes back to normal and waits for the camera.
    CameraZentaTestPeer::SetVideoMode(*camera, 0);
    camera->savePTZ(1);
    CameraZentaTestPeer::SetVideoMode(*camera, 5);
    camera->usePTZ(1);
    const std::vector<int> sleeps = Sleeps();
    // The recorded sleeps include the 500 ms pause between leaving overhead and moving the gimbal;
    // the hook only notes it, so the test does not wait that long.
    EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), 500), sleeps.end());
}

TEST_F(CameraPresetTest, CameraWithoutRollSavesOverheadWithRollZeroAndSendsNoRoll) {
    timing_.videoModePollMs = 5;
    Webcam::SetCameraTiming(timing_);
    std::shared_ptr<sim::SimCamera> device;
    auto camera = CurrentCamera(kOlderFirmware, "ZXO23012001", &device, [](sim::SimCamera& d) {
        d.WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
            // Removes the control altogether. A roll that is missing is stored as 0 and the save
            // goes through, whereas a roll that exists but fails to read makes the save give up.
            controls.camera_control.erase(port::kCameraControlRoll);
            controls.camera_control[port::kCameraControlZoom].value = 250;
        });
        d.WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.zoom = 250; });
    });
    CameraZentaTestPeer::SetVideoMode(*camera, 5);

    camera->savePTZ(0);
    ASSERT_EQ(camera->ptzPosition()->ValidCount(), 1);
    EXPECT_EQ(camera->ptzPosition()->At(0).roll, 0);

    CameraZentaTestPeer::SetVideoMode(*camera, 0);
    device->ClearJournal();
    camera->usePTZ(0);
    // Waits for the mode to arrive first; checking for a roll command sooner could pass merely
    // because the recall had not got that far.
    EXPECT_TRUE(WaitUntil([&] { return AiState(*device).video_mode == 5; }));
    const SimMatch rollSet{sim::SimChannel::CameraControl, sim::SimOp::Set, port::kCameraControlRoll};
    EXPECT_TRUE(device->Requests(rollSet).empty());
}

TEST_F(CameraPresetTest, RecallOutsideTheSavedPresetsOnlyLogs) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = CurrentCamera(kNewerFirmware, "ZXO23011001", &device);
    camera->savePTZ(0);
    camera->ptzPosition()->setCurItem(-1);
    DataReporter::Instance()->ClearPostedReports();
    device->ClearJournal();
    // -1 and 6 are outside the list and 1 is an empty row. All three log both begin and end, so
    // the end message alone does not prove that a preset was recalled.
    for (int index : {-1, 1, 6}) {
        LogCapture log;
        camera->usePTZ(index);
        EXPECT_TRUE(log.contains(QString("begin usePTZ, index: %1").arg(index)));
        EXPECT_TRUE(log.contains(QString("end usePTZ, index: %1").arg(index)));
    }
    EXPECT_TRUE(device->Requests(SimMatch::Selector(kVideoModeSelector, sim::SimOp::Set)).empty());
    EXPECT_EQ(camera->ptzPosition()->curItem(), -1);
    EXPECT_TRUE(DataReporter::Instance()->PostedReports().empty());

    // A camera whose monitor never started has no worker to recall with.
    auto idle = std::make_shared<CameraZenta>(device->device_path());
    LogCapture log;
    // Init was never called on this model, so the recall returns before its begin message, unlike
    // the wrong indexes above.
    idle->usePTZ(0);
    EXPECT_TRUE(log.contains("NULLPTR!!!"));
    EXPECT_FALSE(log.contains("begin usePTZ"));
}

}  // namespace
