// The camera model over the simulated camera: construction, initialisation from the
// device, the upgrade bookkeeping and the firmware-version gates.
#include "camera/camera_zenta.h"

#include "controller/camera_controller.h"
#include "fast_camera_timing.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"
#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_exposure_selectors.h"
#include "port/sim/sim_gimbal.h"
#include "port/sim/sim_standard_controls.h"
#include "port/sim/sim_stream_selectors.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlEngine>
#include <QMetaMethod>
#include <QPointer>
#include <QMetaEnum>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <chrono>
#include <thread>

namespace Webcam {

// Puts a camera into states that the monitor and the mode handling drive.
class CameraZentaTestPeer {
public:
    // Assigns the field straight away, past any setter, so no signal and no device request comes
    // from it. That also lets tests store values a setter might refuse, such as the indices -1 and
    // 16 used further down.
    static void SetVideoMode(CameraZenta& camera, int mode) { camera.videoMode_ = mode; }
    static void SetIsoIndex(CameraZenta& camera, int index) { camera.iso_ = index; }
    static void SetShutterIndex(CameraZenta& camera, int index) { camera.shutter_ = index; }
};

}  // namespace Webcam

namespace {

using orlo_test::ProcessEvents;
using orlo_test::LogCapture;
using orlo_test::SimCameraTest;
using sim::SimMatch;
using sim::SimOp;
using Webcam::CameraController;
using Webcam::CameraZenta;
using Webcam::CameraZentaTestPeer;
using Webcam::DataReporter;
using Webcam::DetectedRect;

// Selector numbers of the extension unit, the same ids that appear after "xu get" and "xu set" in
// the expected request list of InitReadsTheCameraInItsOrder. They are used to aim injected
// failures and to filter the journal, so a wrong number would make a failure miss its read without
// any error.
constexpr std::uint32_t kDeviceInfo = 3, kGimbal = 4, kGesture = 5, kDeviceStatus = 11, kSerial = 12,
                        kTrackingSpeed = 18, kComposition = 19, kExtendFunc = 27, kAutoExposure = 30;

// Runs what was queued for this thread, deferred deletions included.
class CameraZentaTest : public SimCameraTest {
protected:
    // The base fixture comes first because the rest builds on it. The timing installed last is
    // shared by the whole process, not held by the fixture, which is why TearDown has to reset it.
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        // Made here, on the GUI thread, before any monitor asks for it.
        CameraController::Instance();
        Webcam::SetCameraTiming(orlo_test::FastCameraTiming());
    }

    // The order matters. The controller gives up its camera first, then ProcessEvents runs what
    // that left queued, and the base fixture is torn down last, while nothing from the test is
    // still waiting for the event loop.
    void TearDown() override {
        Webcam::ResetCameraTiming();
        CameraController::Instance()->setCamera(nullptr);
        DataReporter::Instance()->ClearPostedReports();
        ProcessEvents();
        SimCameraTest::TearDown();
    }

    // The constructor finds its device by path, so the device must already have been added. Init
    // is left to the caller: tests use the gap between the two calls to inject failures, clear the
    // journal or connect to signals.
    static std::shared_ptr<CameraZenta> MakeCamera(const sim::SimCamera& device) {
        return std::make_shared<CameraZenta>(device.device_path());
    }

    static int Count(const QString& text, const QString& needle) { return text.count(needle); }

    // A camera on a new device with the given firmware, initialised.
    std::shared_ptr<CameraZenta> InitedCamera(std::shared_ptr<sim::SimCamera>* device_out = nullptr,
                                              const std::string& firmware = "v1.3.1.5_build14") {
        // The firmware is set before the camera is made and initialised, since Init is what reads
        // the version that the gates and the upgrade check compare later.
        auto device = AddCamera();
        SetFirmware(*device, firmware);
        auto camera = MakeCamera(*device);
        camera->Init();
        // Callers that need to change the device state or inject failures after Init ask for the
        // device; the others pass nothing.
        if (device_out) *device_out = device;
        return camera;
    }
};

// One device is in the list, but under another path. The camera must neither fall back to it nor
// fail: it stays usable as an object, with null controllers, fixed lists and zeros.
TEST_F(CameraZentaTest, CameraMissingFromTheListHasNoControllersButItsLists) {
    auto listed = AddCamera();
    LogCapture log;
    CameraZenta camera("\\\\?\\usb#vid_3a4c&pid_0101#not-plugged-in");

    EXPECT_FALSE(camera.GetExtendController());
    EXPECT_FALSE(camera.GetController());
    // The ISO list does not depend on a device: 16 entries, so valid indices run from 0 to 15. The
    // shutter list below does depend on one and stays empty here.
    EXPECT_EQ(camera.isoList().size(), 16);
    EXPECT_EQ(camera.isoList().first(), 100);
    EXPECT_EQ(camera.isoList().last(), 3200);
    EXPECT_TRUE(camera.shutterList().isEmpty());
    EXPECT_EQ(camera.upgradeTask(), nullptr);
    EXPECT_EQ(camera.whiteBalanceMin(), 0);
    EXPECT_EQ(camera.whiteBalanceMax(), 0);
    EXPECT_FALSE(camera.property("friendly_name").isValid());
    // The missing device is logged once during construction, not once for each controller that
    // could not be made.
    EXPECT_EQ(Count(log.text(), "NULLPTR!!!"), 1);
    // Without a device the two report timers are not created, so code that looks them up has to
    // expect null. The mode retry timer exists either way.
    EXPECT_EQ(camera.findChild<QTimer*>("zoomReportTimer"), nullptr);
    EXPECT_EQ(camera.findChild<QTimer*>("imageReportTimer"), nullptr);
    EXPECT_NE(camera.findChild<QTimer*>("modeRetryTimer"), nullptr);

    // Nothing below reaches any device; the zoom of an unread range is 0, not a division by it.
    camera.Init();
    EXPECT_FALSE(camera.IsUpgrading());
    EXPECT_FALSE(camera.inited());
    EXPECT_EQ(camera.zoom(), 0.0);
    EXPECT_EQ(camera.displayName(), QString());
    EXPECT_TRUE(listed->Journal().empty());
}

// The camera is made for the second of two devices. A constructor that simply took the first entry
// would pass with one device, but here it would show the wrong path and uuid and leave requests in
// the first device's journal.
TEST_F(CameraZentaTest, ConstructorBindsOnlyItsOwnDevice) {
    auto first = AddCamera();
    auto second = AddCamera();
    LogCapture log;
    auto camera = MakeCamera(*second);

    ASSERT_TRUE(camera->GetExtendController());
    ASSERT_TRUE(camera->GetController());
    EXPECT_EQ(camera->devicePath(), QString::fromStdString(second->device_path()));
    // Until Init runs, the dynamic property display_name holds the device path. It is separate
    // from displayName(), which Init builds from the serial number.
    EXPECT_EQ(camera->property("display_name").toString(), QString::fromStdString(second->device_path()));
    EXPECT_EQ(camera->property("friendly_name").toString(),
              QString::fromStdString(second->identity().friendly_name));
    EXPECT_EQ(camera->GetUuid(), QString::fromStdString(second->State().info.uuid));
    EXPECT_TRUE(camera->version().isEmpty()) << "the constructor takes only the uuid";
    EXPECT_NE(camera->upgradeTask(), nullptr);
    EXPECT_NE(camera->findChild<QTimer*>("zoomReportTimer"), nullptr);
    EXPECT_TRUE(first->Journal().empty());
    EXPECT_TRUE(log.contains("Create uvc connection! " + QString::fromStdString(second->device_path())));
    EXPECT_TRUE(log.contains("CameraZenta constructor finished"));
}

// Looks the timers up by object name on a camera that was constructed but not initialised. The
// names are part of the contract, since other tests reach the timers the same way. Of the six,
// modeRetryTimer alone repeats; the rest are single shot, and none runs before something starts
// it.
TEST_F(CameraZentaTest, TimersHaveTheirIntervals) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    const struct {
        const char* name;
        int interval;
        bool single;
    } kTimers[] = {{"panTiltDeferTimer", 100, true}, {"zoomDeferTimer", 100, true},
                   {"stopMoveTimer", 100, true},     {"modeRetryTimer", 700, false},
                   {"zoomReportTimer", 3000, true},  {"imageReportTimer", 3000, true}};
    for (const auto& expected : kTimers) {
        auto* timer = camera->findChild<QTimer*>(expected.name);
        ASSERT_NE(timer, nullptr) << expected.name;
        EXPECT_EQ(timer->interval(), expected.interval) << expected.name;
        EXPECT_EQ(timer->isSingleShot(), expected.single) << expected.name;
        EXPECT_FALSE(timer->isActive()) << expected.name;
    }
}

// The display name is "Orlo-" plus the last six characters of the serial number: "ZXO23001001"
// gives "001001". A shorter serial such as "AB12" is used whole. When the read fails, the serial
// becomes "Unknown" and the name follows from that, the same result as for a device that reports
// "Unknown" itself.
TEST_F(CameraZentaTest, InitReadsIdentityAndNamesTheCamera) {
    const struct {
        std::string serial;
        bool fail;
        const char* serialNum;
        const char* displayName;
    } kCases[] = {
        {"ZXO23001001", false, "ZXO23001001", "Orlo-001001"},
        {"AB12", false, "AB12", "Orlo-AB12"},
        {"Unknown", false, "Unknown", "Orlo-Unknown"},
        {"ZXO23001001", true, "Unknown", "Orlo-Unknown"},
    };
    for (const auto& c : kCases) {
        // Drops the device of the previous row, so the new one is alone in the list and state or
        // failures left over from the last case cannot reach it.
        registry().Reset();
        auto device = AddCamera();
        device->UpdateState([&](sim::SimCameraState& state) { state.serial_number = c.serial; });
        SetFirmware(*device, "v1.3.1.5_build14");
        auto camera = MakeCamera(*device);
        // The failure is limited to the serial selector, so the device information read earlier in
        // Init still succeeds. That is why version, uuid and inited() are expected to be right in
        // this row too.
        if (c.fail) device->FailNext(1, E_FAIL, SimMatch::Selector(kSerial));
        camera->Init();
        EXPECT_EQ(camera->serialNum(), c.serialNum) << c.serial;
        EXPECT_EQ(camera->displayName(), c.displayName) << c.serial;
        EXPECT_EQ(camera->version(), "v1.3.1.5_build14");
        EXPECT_EQ(camera->GetUuid(), QString::fromStdString(device->State().info.uuid));
        EXPECT_TRUE(camera->inited());
    }
}

// Requests as "<channel> <op> <id>", size queries left out.
QStringList Wire(const sim::SimCamera& device) {
    // Flattens the journal to short text lines so that a whole request sequence can be compared in
    // one assertion. An operation that is neither a get nor a set is written as "range".
    QStringList wire;
    for (const sim::SimRequest& request : device.Journal()) {
        if (request.op == SimOp::SizeQuery) continue;
        const char* channel = request.channel == sim::SimChannel::ExtensionUnit   ? "xu"
                              : request.channel == sim::SimChannel::CameraControl ? "cc"
                              : request.channel == sim::SimChannel::VideoProcAmp  ? "vpa"
                                                                                   : "other";
        const char* op = request.op == SimOp::Get ? "get" : request.op == SimOp::Set ? "set" : "range";
        // The two-argument arg() fills %1 and %2 in one pass, leaving %3 as the lowest marker for
        // the numeric id in the second call.
        wire << QString("%1 %2 %3").arg(channel, op).arg(request.id);
    }
    return wire;
}

TEST_F(CameraZentaTest, InitReadsTheCameraInItsOrder) {
    auto device = AddCamera();
    // Focus is put in manual mode before Init so that the sequence below covers the manual focus
    // position and its range as well as the automatic focus flag.
    device->WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
        controls.camera_control[port::kCameraControlFocus].flags = port::kControlFlagsManual;
    });
    auto camera = MakeCamera(*device);
    // The constructor has already asked for the device information to get the uuid. Clearing the
    // journal here keeps that request out of the comparison, so the list starts with Init's own
    // first read.
    device->ClearJournal();
    camera->Init();
    // The whole sequence is fixed, writes included: the gimbal version is fetched by a set
    // followed by a get, and the exposure mode just read is written back. Moving a step in Init
    // means changing this list. Joining both sides into one string makes a mismatch print as
    // readable lines.
    const QStringList expected = {
        "xu get 3",                        // device information
        "xu set 4", "xu get 4",            // gimbal version
        "xu get 12",                       // serial number
        "xu get 27",                       // extend-function word
        "cc get 6",                        // automatic focus
        "cc get 6",                        // manual focus position
        "cc range 6", "cc get 6",          // focus range
        "xu get 19",                       // composition, AI zoom being on
        "cc range 3", "cc get 3",          // zoom
        "xu get 30",                       // automatic exposure, then its setter:
        "xu set 30", "xu get 30",          //   the mode applied and read back
        "xu get 9",                        //   the compensation
        "vpa get 7",                       // automatic white balance
        "vpa get 7",                       // colour temperature
        "vpa range 0", "vpa get 0",        // brightness
        "vpa range 1", "vpa get 1",        // contrast
        "vpa range 3", "vpa get 3",        // saturation
        "vpa range 4", "vpa get 4",        // sharpness
        "xu get 5",                        // gestures
        "xu get 7",                        // audio noise reduction
        "vpa get 13",                      // power-line frequency
        "xu get 18",                       // tracking speed
    };
    // The monitor started at the end reads on its own thread; only Init's order is compared.
    EXPECT_EQ(Wire(*device).mid(0, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString());
}

// Changes one standard control of the simulated device, in the camera control family when the flag
// is true and in the video processing family otherwise. The change runs inside WithFamily, so the
// reference must not be kept after the callback returns. Call it before Init, which is when the
// camera reads these values.
void SetControl(sim::SimCamera& device, bool cameraControl, std::int32_t property,
                const std::function<void(sim::SimControl&)>& change) {
    device.WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& controls) {
        change(cameraControl ? controls.camera_control[property] : controls.video_proc_amp[property]);
    });
}

// Colour temperature is brought to whole hundreds: 6533 gives 6500 and 2849 gives 2800. The rows
// fit both rounding down and rounding to the nearest hundred. The result is not clamped to the
// control's range, as 49 gives 0. Of the power-line codes, 3 is mapped to 0, while 0, 1 and 2 pass
// through unchanged.
TEST_F(CameraZentaTest, InitConvertsTheStandardControls) {
    const struct {
        int temperature;
        int whiteBalance;
        int powerLine;
        int antiFlash;
    } kCases[] = {{6533, 6500, 3, 0}, {49, 0, 1, 1}, {5000, 5000, 2, 2}, {2849, 2800, 0, 0}};
    for (const auto& c : kCases) {
        registry().Reset();
        auto device = AddCamera();
        // The manual flag matters: autoWhiteBalance() is expected to be false in each row, and it
        // is taken from this flag.
        SetControl(*device, false, port::kVideoProcAmpWhiteBalance, [&](sim::SimControl& wb) {
            wb.value = c.temperature;
            wb.flags = port::kControlFlagsManual;
        });
        SetControl(*device, false, port::kVideoProcAmpPowerLineFrequency,
                   [&](sim::SimControl& code) { code.value = c.powerLine; });
        auto camera = MakeCamera(*device);
        camera->Init();
        EXPECT_EQ(camera->whiteBalance(), c.whiteBalance) << c.temperature;
        EXPECT_FALSE(camera->autoWhiteBalance());
        EXPECT_EQ(camera->antiFlash(), c.antiFlash) << c.powerLine;
    }
}

// Picture controls and zoom are exposed as a fraction of their range, (value - min) / (max - min).
// Brightness 0 in -64..64 gives 64/128 = 0.5, contrast 25 in 0..100 gives 0.25, and zoom 250 in
// 100..400 gives 150/300 = 0.5. Focus is the exception and keeps raw device units.
TEST_F(CameraZentaTest, InitNormalisesPictureZoomAndFocus) {
    auto device = AddCamera();
    SetControl(*device, false, port::kVideoProcAmpBrightness, [](sim::SimControl& c) { c.value = 0; });  // -64..64
    SetControl(*device, false, port::kVideoProcAmpContrast, [](sim::SimControl& c) { c.value = 25; });   // 0..100
    SetControl(*device, false, port::kVideoProcAmpSaturation, [](sim::SimControl& c) {
        // With min equal to max the formula would divide by zero. The expected result for such a
        // range is 0.0, not NaN.
        c.min = c.max = c.value = 40;  // a range without width
    });
    SetControl(*device, false, port::kVideoProcAmpWhiteBalance, [](sim::SimControl& c) {
        c.flags = port::kControlFlagsAuto;
    });
    SetControl(*device, true, port::kCameraControlZoom, [](sim::SimControl& c) { c.value = 250; });  // 100..400
    SetControl(*device, true, port::kCameraControlFocus, [](sim::SimControl& c) {
        c.flags = port::kControlFlagsManual;
        c.value = 512;
    });
    auto camera = MakeCamera(*device);
    EXPECT_EQ(camera->zoom(), 0.0) << "no range read yet";
    // Connected before Init, so the count covers the whole initialisation: reading range and value
    // must announce the zoom once, not once for each of the two reads.
    int zoomSignals = 0;
    QObject::connect(camera.get(), &CameraZenta::zoomChanged, [&] { ++zoomSignals; });
    camera->Init();

    EXPECT_DOUBLE_EQ(camera->brightness(), 0.5);
    EXPECT_DOUBLE_EQ(camera->contrast(), 0.25);
    EXPECT_DOUBLE_EQ(camera->saturation(), 0.0);
    EXPECT_DOUBLE_EQ(camera->sharpeningLevel(), 0.5);
    EXPECT_TRUE(camera->autoWhiteBalance());
    EXPECT_EQ(camera->whiteBalanceMin(), 2800);
    EXPECT_EQ(camera->whiteBalanceMax(), 6500);
    EXPECT_DOUBLE_EQ(camera->zoom(), 0.5);
    EXPECT_EQ(zoomSignals, 1);
    EXPECT_FALSE(camera->autoFocusChecked());
    // Manual focus stays unscaled: 512 is the device value itself, inside limits of 0 and 1023
    // that were read from the device.
    EXPECT_EQ(camera->manualFocusValue(), 512.0);
    EXPECT_EQ(camera->minManualFocusValue(), 0.0);
    EXPECT_EQ(camera->maxManualFocusValue(), 1023.0);
    // Shutter entries are the denominators of the exposure time, so 8000 stands for 1/8000 s.
    // Index 0 is the fastest speed and index 24 the slowest, which means a larger index is a
    // longer exposure.
    EXPECT_EQ(camera->shutterList().size(), 25);
    EXPECT_EQ(camera->shutterList().first(), 8000.0);
    EXPECT_EQ(camera->shutterList().last(), 30.0);
    CameraZentaTestPeer::SetShutterIndex(*camera, 0);
    EXPECT_EQ(camera->ShutterValue(), 8000);
}

// The device holds automatic white balance and power-line code 2, both different from what a new
// camera starts with. If a value got through despite the failure, it would show in the assertions.
TEST_F(CameraZentaTest, FailedStandardReadsKeepTheValuesTheyHad) {
    auto device = AddCamera();
    SetControl(*device, false, port::kVideoProcAmpWhiteBalance, [](sim::SimControl& c) {
        c.flags = port::kControlFlagsAuto;
    });
    SetControl(*device, false, port::kVideoProcAmpPowerLineFrequency, [](sim::SimControl& c) { c.value = 2; });
    auto camera = MakeCamera(*device);
    // A match with neither operation nor id covers the whole channel, and 100 is more than the
    // requests Init makes on it, so no standard control can be read. The failures are set after
    // construction to hit Init.
    device->FailNext(100, E_FAIL, {sim::SimChannel::VideoProcAmp, std::nullopt, std::nullopt});
    device->FailNext(100, E_FAIL, {sim::SimChannel::CameraControl, std::nullopt, std::nullopt});
    camera->Init();
    EXPECT_FALSE(camera->autoWhiteBalance());
    EXPECT_EQ(camera->whiteBalance(), 0);
    EXPECT_EQ(camera->antiFlash(), 0);
    EXPECT_EQ(camera->brightness(), 0.0);
    EXPECT_EQ(camera->zoom(), 0.0);
    // Failed reads do not abort Init. The camera counts as initialised and keeps its starting
    // values.
    EXPECT_TRUE(camera->inited());
}

// Manual values read from the camera are snapped to the entries offered in the lists, then written
// back. ISO 113 lies 13 from 100 and 12 from 125, so it becomes 125, index 1. Shutter 7200 lies
// 800 from both 8000 and 6400, and the tie goes to 6400. Values past either end take the end
// entry: ISO 5000 becomes 3200, shutter 25 becomes 30.
TEST_F(CameraZentaTest, InitHandsManualExposureBackWithTheNearestOfferedValues) {
    const struct {
        int iso;
        std::uint16_t shutter;
        bool failReads;
        int isoIndex, shutterIndex;
    } kCases[] = {
        {113, 7200, false, 1, 1},   // 125, 1/6400 (a tie goes to the slower speed)
        {110, 7000, false, 0, 1},   // 100, 1/6400
        {5000, 9000, false, 15, 0}, // beyond the ends: 3200 and 1/8000
        {50, 25, false, 0, 24},     // 100 and 1/30
        {200, 100, true, 15, 24},   // nothing read: the highest ISO, the slowest speed
    };
    for (const auto& c : kCases) {
        registry().Reset();
        auto device = AddCamera();
        device->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& exposure) {
            exposure.auto_exposure = false;
            exposure.iso = static_cast<std::int16_t>(c.iso);
        });
        device->WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& controls) {
            controls.shutter = c.shutter;
        });
        auto camera = MakeCamera(*device);
        if (c.failReads) {
            // Selectors 25 and 29 carry the ISO and shutter reads. Restricting the failures to Get
            // leaves the writes working, which the comparison with the device state below relies
            // on.
            device->FailNext(1, E_FAIL, SimMatch::Selector(25, SimOp::Get));
            device->FailNext(1, E_FAIL, SimMatch::Selector(29, SimOp::Get));
        }
        camera->Init();
        EXPECT_FALSE(camera->autoExposure()) << c.iso;
        EXPECT_EQ(camera->iso(), c.isoIndex) << c.iso;
        EXPECT_EQ(camera->shutter(), c.shutterIndex) << c.shutter;
        // Reads the simulated device itself rather than the camera model. After Init both must
        // agree, so a device that started at ISO 113 now holds 125.
        int sentIso = 0, sentShutter = 0;
        device->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& e) { sentIso = e.iso; });
        device->WithFamily<sim::SimStandardControls>([&](sim::SimStandardControls& s) { sentShutter = s.shutter; });
        EXPECT_EQ(sentIso, camera->IsoValue()) << c.iso;
        EXPECT_EQ(sentShutter, camera->ShutterValue()) << c.shutter;
        // One mode write is expected, with 1 in its first byte. The automatic case is covered by
        // InitAppliesAutomaticExposureWithRoundedCompensation, where the byte is 2.
        const auto mode = device->Requests(SimMatch::Selector(kAutoExposure, SimOp::Set));
        ASSERT_EQ(mode.size(), 1u);
        EXPECT_EQ(mode[0].data.at(0), 1) << "manual";
    }
}

// Both report timers are driven by hand with a zero interval, so the reports arrive on the next
// event loop passes instead of after the three seconds the timers normally wait.
TEST_F(CameraZentaTest, ReportTimersReportTheCurrentState) {
    auto device = AddCamera();
    SetControl(*device, true, port::kCameraControlZoom, [](sim::SimControl& c) { c.value = 250; });
    auto camera = MakeCamera(*device);
    camera->Init();
    CameraController::Instance()->setCamera(camera);
    // Initialising the camera and making it current come before this line, so anything they may
    // have posted is dropped and the count of two below covers the timers alone.
    DataReporter::Instance()->ClearPostedReports();

    auto* zoomTimer = camera->findChild<QTimer*>("zoomReportTimer");
    // The timer carries the report's arguments as dynamic properties: why the zoom changed and
    // where it started. The end value is taken when the timer fires, which is how 150 and the
    // device's 250 end up in one report.
    zoomTimer->setProperty("reason", "wheel");
    zoomTimer->setProperty("start_value", 150.0);
    zoomTimer->setInterval(0);
    zoomTimer->start();

    // Image changes after initialisation open one report window.
    auto* imageTimer = camera->findChild<QTimer*>("imageReportTimer");
    camera->setIso(3);
    ASSERT_TRUE(imageTimer->isActive());
    // Changing the interval of a running QTimer restarts it with the new value. The two setter
    // calls that follow still run before the event loop does, so they fall into the same window
    // and must not add a second report.
    imageTimer->setInterval(0);
    camera->setIso(4);
    camera->setShutter(2);
    imageTimer->start();  // restarted with the short interval
    // The loop ends as soon as both timers have fired. The limit of 50 rounds turns a timer that
    // stays active into a failed count below instead of a test that hangs.
    for (int i = 0; i < 50 && (zoomTimer->isActive() || imageTimer->isActive()); ++i) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    auto posted = DataReporter::Instance()->PostedReports();
    ASSERT_EQ(posted.size(), 2u);
    // Two timers with a zero interval have no order worth relying on, so the reports are sorted by
    // name before they are compared by position.
    std::sort(posted.begin(), posted.end(), [](const auto& a, const auto& b) { return a.operation < b.operation; });
    EXPECT_EQ(posted[0].operation, "ReportAdjustImageEvent");
    EXPECT_EQ(posted[0].arguments, (QVariantList{false}));
    EXPECT_EQ(posted[1].operation, "ReportZoomEvent");
    EXPECT_EQ(posted[1].arguments, (QVariantList{QString("wheel"), 150, 250}));
    // The setters take list indices, not values: index 4 of the ISO list is 250 and index 2 of the
    // shutter list is 5000.
    EXPECT_EQ(camera->IsoValue(), 250);
    EXPECT_EQ(camera->ShutterValue(), 5000);
}

// The nine switches of the extend-function word, in bit order.
std::vector<bool> Switches(const CameraZenta& camera) {
    // The position in this vector is not the bit number, because bit 1 has no switch. Position 0
    // is bit 0, and positions 1 to 8 are bits 2 to 9. A switch added to the word has to be added
    // at the matching place here and in the expected rows.
    return {camera.aiZoomChecked(),         camera.hdrChecked(),          camera.mirrorChecked(),
            camera.enableAllGestures(),     camera.enableVerticalMode(),  camera.enableStartupParams(),
            camera.enableSingleTapTracking(), camera.enableAutoTracking(), camera.smartAdjustmentChecked()};
}

TEST_F(CameraZentaTest, InitTakesTheExtendFunctionWord) {
    // 0x03FD has bits 0 and 2 to 9 set, which is all nine switches. 0x0104 has bits 2 and 8 set,
    // which lands on positions 1 and 7: HDR and automatic tracking.
    const std::vector<bool> none(9, false), all(9, true);
    const struct {
        std::uint16_t word;
        bool fail;
        std::vector<bool> expected;
    } kCases[] = {
        {0x0000, false, none},
        {0x03FD, false, all},
        {0x0002, false, none},  // bit 1 means nothing to the program
        {0x0104, false, {false, true, false, false, false, false, false, true, false}},
        {0x03FF, true, none},
    };
    for (const auto& c : kCases) {
        registry().Reset();
        auto device = AddCamera();
        device->WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) { ai.extend_func = c.word; });
        auto camera = MakeCamera(*device);
        // The word in this row has the bit of each switch set, so if the failed read were used
        // anyway, the switches would come out on. All of them staying off shows that the starting
        // values were kept.
        if (c.fail) device->FailNext(1, E_FAIL, SimMatch::Selector(kExtendFunc, SimOp::Get));
        LogCapture log;
        camera->Init();
        EXPECT_EQ(Switches(*camera), c.expected) << std::hex << c.word << " fail " << c.fail;
        if (c.fail) {
            EXPECT_TRUE(log.contains("failed to get extend func status"));
        }
        if (c.word == 0x0104) {
            EXPECT_TRUE(log.contains("init enable_hdr_: 1"));
            EXPECT_TRUE(log.contains("init ai_zoom_checked_: 0"));
        }
    }
}

// Bit 0 of the word is AI zoom and decides whether the composition style is asked for. 0x0011 has
// it set; 0x0010 leaves it clear with another switch on, so the case is not simply an empty word.
// The device style 3 differs from the starting style 1, so the two sources can be told apart.
TEST_F(CameraZentaTest, InitReadsCompositionOnlyWithAiZoom) {
    const struct {
        std::uint16_t word;
        bool fail;
        int expected;
        bool read;
    } kCases[] = {
        {0x0011, false, 3, true},   // AI zoom on: the camera's style
        {0x0011, true, 1, true},    // AI zoom on, read refused: head
        {0x0010, false, 1, false},  // AI zoom off: not asked, the initial style stays
    };
    for (const auto& c : kCases) {
        registry().Reset();
        auto device = AddCamera();
        device->WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) {
            ai.extend_func = c.word;
            ai.composition_style = 3;
        });
        auto camera = MakeCamera(*device);
        if (c.fail) device->FailNext(1, E_FAIL, SimMatch::Selector(kComposition, SimOp::Get));
        camera->Init();
        EXPECT_EQ(camera->compostionType(), c.expected) << c.word << " " << c.fail;
        // Checks the journal as well as the value, because with AI zoom off the style would read 1
        // even if a request had been made and its answer ignored.
        EXPECT_EQ(device->Requests(SimMatch::Selector(kComposition)).empty(), !c.read);
    }
}

// The device values are chosen to differ from those of a new camera: tracking speed starts at 1,
// so 2 must come from the device. The gimbal version is a number on the device and text in the
// camera.
TEST_F(CameraZentaTest, InitReadsGesturesDenoiseSpeedAndGimbalVersion) {
    auto device = AddCamera();
    device->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
        ai.gestures = 0x04;  // L only
        ai.tracking_speed = 2;
    });
    device->WithFamily<sim::SimStreamState>([](sim::SimStreamState& stream) { stream.audio_denoise = 1; });
    device->WithFamily<sim::SimGimbalState>([](sim::SimGimbalState& gimbal) { gimbal.version = 20231105; });
    auto camera = MakeCamera(*device);
    camera->Init();
    EXPECT_FALSE(camera->useGesturePalm());
    EXPECT_TRUE(camera->useGestureL());
    EXPECT_FALSE(camera->useGestureV());
    EXPECT_FALSE(camera->useGestureOK());
    EXPECT_TRUE(camera->audioDenoise());
    EXPECT_EQ(camera->trackingSpeed(), 2);
    EXPECT_EQ(camera->ptzVersion(), "20231105");
}

// Counterpart of the test above, with the same kinds of value set on the device and their reads
// refused. 0x0E includes the 0x04 bit of the L gesture, so L staying off shows that the word was
// not taken.
TEST_F(CameraZentaTest, InitKeepsItsValuesWhereReadsFail) {
    auto device = AddCamera();
    device->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
        ai.gestures = 0x0E;
        ai.tracking_speed = 2;
    });
    auto camera = MakeCamera(*device);
    // These two matches name the Get operation, so the single failure is spent on the read and not
    // on some other request to that selector. The gimbal match below names none, because that
    // version is fetched by a set followed by a get and may fail at either.
    device->FailNext(1, E_FAIL, SimMatch::Selector(kGesture, SimOp::Get));
    device->FailNext(1, E_FAIL, SimMatch::Selector(kTrackingSpeed, SimOp::Get));
    device->FailNext(1, E_FAIL, SimMatch::Selector(kGimbal));
    camera->Init();
    EXPECT_FALSE(camera->useGesturePalm());
    EXPECT_FALSE(camera->useGestureL());
    EXPECT_FALSE(camera->useGestureV());
    EXPECT_EQ(camera->trackingSpeed(), 1) << "the value it had";
    EXPECT_EQ(camera->ptzVersion(), "Unknown");
    EXPECT_TRUE(camera->inited());
}

// Compensation arrives in hundredths of an EV and is rounded to the nearest quarter. 13 is 0.52 of
// a step and becomes 0.25, 12 is 0.48 of a step and becomes 0, and 290 is 11.6 steps and becomes
// 12, or 3.0. Negative values round the same way, so -13 gives -0.25.
TEST_F(CameraZentaTest, InitAppliesAutomaticExposureWithRoundedCompensation) {
    const struct {
        std::int16_t hundredths;
        float ev;
    } kCases[] = {{13, 0.25f}, {12, 0.0f}, {38, 0.5f}, {-13, -0.25f}, {290, 3.0f}, {-300, -3.0f}};
    for (const auto& c : kCases) {
        registry().Reset();
        auto device = AddCamera();
        device->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& exposure) {
            exposure.auto_exposure = true;
            exposure.compensation_hundredths = c.hundredths;
        });
        auto camera = MakeCamera(*device);
        // Counted from before Init. The mode is both read and applied again through the setter,
        // yet listeners should hear about each of the two values once.
        int autoExposureSignals = 0, compensationSignals = 0;
        QObject::connect(camera.get(), &CameraZenta::autoExposureChanged, [&] { ++autoExposureSignals; });
        QObject::connect(camera.get(), &CameraZenta::compensationChanged, [&] { ++compensationSignals; });
        camera->Init();
        EXPECT_TRUE(camera->autoExposure());
        EXPECT_FLOAT_EQ(camera->compensation(), c.ev) << c.hundredths;
        EXPECT_EQ(autoExposureSignals, 1);
        EXPECT_EQ(compensationSignals, 1);
        // The camera's mode is applied again through the setter.
        const auto writes = device->Requests(SimMatch::Selector(kAutoExposure, SimOp::Set));
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].data.at(0), 2) << "automatic";
        EXPECT_FALSE(camera->findChild<QTimer*>("imageReportTimer")->isActive()) << "no report while initialising";
    }
}

// The camera is made for the second device so that its number in the list starts at 1. Removing
// the first device then shifts it to 0, which shows that a second Init looks the device up again.
TEST_F(CameraZentaTest, SecondInitOnlyReconnects) {
    AddCamera();
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    camera->Init();
    ASSERT_TRUE(camera->inited());
    EXPECT_EQ(camera->property("video_device_number").toInt(), 1);
    // Holding copies of the old shared pointers keeps those objects alive. It also guarantees that
    // the new controllers have other addresses, so the inequality checks below cannot be fooled by
    // reused memory.
    const auto oldExtend = camera->GetExtendController();
    const auto oldController = camera->GetController();

    // The first device leaves: the camera is now number 0 of the list.
    registry().Remove(registry().Cameras().front());
    device->ClearJournal();
    LogCapture log;
    camera->Init();

    // Nothing is read again but by the new monitor, which reads its zoom range.
    for (const QString& request : Wire(*device))
        EXPECT_TRUE(request == "cc range 3" || request == "cc get 3") << request.toStdString();
    EXPECT_TRUE(log.contains("camera has been inited, return"));
    EXPECT_TRUE(log.contains("Create uvc connection! "));
    EXPECT_EQ(camera->property("video_device_number").toInt(), 0);
    // Both controllers are replaced on a repeated Init, so code that wants the current connection
    // has to ask the camera again instead of storing the pointer.
    EXPECT_NE(camera->GetExtendController(), oldExtend);
    EXPECT_NE(camera->GetController(), oldController);
    // A user holding the old controller keeps a working object.
    DeviceInfo info;
    // The old controller still answers after the swap, because its holder shares ownership of it.
    EXPECT_TRUE(oldExtend->GetDeviceInfo(&info));
}

// join() returns only once Init is done, so inited() can be checked straight away. The device
// number is different: it is set by work queued to the thread the camera lives in, and appears
// after that thread has processed its events.
TEST_F(CameraZentaTest, InitOnAWorkerHandsGuiWorkToTheCamerasThread) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    std::thread worker([&] { camera->Init(); });
    worker.join();
    EXPECT_TRUE(camera->inited());
    EXPECT_FALSE(camera->property("video_device_number").isValid()) << "queued until the GUI thread runs";
    ProcessEvents();
    EXPECT_EQ(camera->property("video_device_number").toInt(), 0);

    // Work queued for a camera that is gone by then is dropped.
    std::thread again([&] { camera->Init(); });
    again.join();
    // The camera goes away while work from the second Init is still queued. Processing events
    // afterwards must neither touch the deleted object nor crash; reaching the end of the test is
    // the check.
    camera.reset();
    ProcessEvents();
}

// One thread swaps the controllers 200 times while this one keeps fetching and using them. The
// Init before the loop has done the full read, so the repeated calls reconnect only.
TEST_F(CameraZentaTest, ControllersSwappedByARefreshStayUsableForTheirHolders) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    camera->Init();
    std::atomic<bool> done{false};
    std::thread refresher([&] {
        for (int i = 0; i < 200; ++i) camera->Init();
        done = true;
    });
    int reads = 0;
    while (!done) {
        // A fresh copy of the shared pointer is taken on each pass. It keeps that controller alive
        // through the status read even if the refresher replaces it in the camera at the same
        // moment.
        const auto extend = camera->GetExtendController();
        DeviceStatus status;
        ASSERT_TRUE(extend);
        EXPECT_TRUE(extend->GetDeviceStatus(&status));
        ++reads;
        // Leave the simulated camera's lock to the refresher now and then; a reader spinning
        // on it starves the re-initialisations for seconds.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    refresher.join();
    // The refresher ran off the GUI thread, so its updates of the device number are still queued
    // here and have to be processed before the property is checked.
    ProcessEvents();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(camera->property("video_device_number").toInt(), 0);
}

TEST_F(CameraZentaTest, InitForgetsTheUpgradeOfItsCamera) {
    auto device = AddCamera();
    SetFirmware(*device, "v1.3.1.5_build14");
    auto camera = MakeCamera(*device);
    const QString uuid = camera->GetUuid();
    CameraZenta::AddUpgradeVersion(uuid, "v1.0.0.0_build1");
    camera->Init();
    camera->Init();  // reconnecting only
    CameraZenta::AddUpgradeVersion(uuid, "v1.3.1.5_build14");
    EXPECT_TRUE(camera->IsUpgrading()) << "the first entry was erased, so the new one is taken";
    // The records are static and outlive the camera, so the test removes its entry to keep it from
    // reaching later tests.
    CameraZenta::RemoveUpgradeVersion(uuid);
}

// Walks through the ways to the answer. The device's status flag is enough without any record.
// With the flag clear, a record counts as a running upgrade while its version equals the firmware
// the camera has. A failed status read gives false before the record matters.
TEST_F(CameraZentaTest, IsUpgradingFollowsStatusAndRecordedVersion) {
    std::shared_ptr<sim::SimCamera> device;
    auto camera = InitedCamera(&device);
    const QString uuid = camera->GetUuid();

    EXPECT_FALSE(camera->IsUpgrading()) << "no entry";

    device->UpdateState([](sim::SimCameraState& state) { state.status.upgrading = true; });
    EXPECT_TRUE(camera->IsUpgrading()) << "status flag";
    device->UpdateState([](sim::SimCameraState& state) { state.status.upgrading = false; });

    CameraZenta::AddUpgradeVersion(uuid, "v1.3.1.5_build14");
    EXPECT_TRUE(camera->IsUpgrading()) << "same firmware as when the upgrade started";
    device->FailNext(1, E_FAIL, SimMatch::Selector(kDeviceStatus));
    EXPECT_FALSE(camera->IsUpgrading()) << "a failed status read is not upgrading, whatever the map says";
    CameraZenta::RemoveUpgradeVersion(uuid);

    CameraZenta::AddUpgradeVersion(uuid, "v1.3.1.0_build2");
    LogCapture log;
    EXPECT_FALSE(camera->IsUpgrading()) << "the firmware changed";
    EXPECT_TRUE(log.contains("version changed : 1"));
    CameraZenta::RemoveUpgradeVersion(uuid);
}

// The first injected failure hits the constructor, which leaves the uuid empty. Without a uuid the
// record cannot be looked up, so IsUpgrading() has to read the device information itself.
TEST_F(CameraZentaTest, IsUpgradingReadsTheIdentityAConstructorMissed) {
    auto device = AddCamera();
    SetFirmware(*device, "v1.3.1.5_build14");
    device->FailNext(1, E_FAIL, SimMatch::Selector(kDeviceInfo, SimOp::Get));
    auto camera = MakeCamera(*device);
    ASSERT_TRUE(camera->GetUuid().isEmpty());
    const QString uuid = QString::fromStdString(device->State().info.uuid);
    CameraZenta::AddUpgradeVersion(uuid, "v1.3.1.5_build14");

    // This failure hits the read made inside IsUpgrading(). The answer is false and nothing is
    // stored, so the next call tries again. That one succeeds and fills in both uuid and version,
    // without Init having run.
    device->FailNext(1, E_FAIL, SimMatch::Selector(kDeviceInfo, SimOp::Get));
    EXPECT_FALSE(camera->IsUpgrading()) << "device information unreadable";
    EXPECT_TRUE(camera->GetUuid().isEmpty());

    EXPECT_TRUE(camera->IsUpgrading());
    EXPECT_EQ(camera->GetUuid(), uuid);
    EXPECT_EQ(camera->version(), "v1.3.1.5_build14");
    CameraZenta::RemoveUpgradeVersion(uuid);
}

TEST_F(CameraZentaTest, UpgradeVersionsKeepTheFirstRecord) {
    auto camera = InitedCamera();
    const QString uuid = camera->GetUuid();

    CameraZenta::AddUpgradeVersion(uuid, "v1.3.1.5_build14");
    CameraZenta::AddUpgradeVersion(uuid, "v1.4.0.0_build1");
    EXPECT_TRUE(camera->IsUpgrading());
    // Removing a uuid that has no record must leave the existing ones alone.
    CameraZenta::RemoveUpgradeVersion("never-recorded");
    EXPECT_TRUE(camera->IsUpgrading());
    CameraZenta::RemoveUpgradeVersion(uuid);
    EXPECT_FALSE(camera->IsUpgrading());

    CameraZenta::AddUpgradeVersion(uuid, "v1.4.0.0_build1");
    CameraZenta::AddUpgradeVersion(uuid, "v1.3.1.5_build14");
    EXPECT_FALSE(camera->IsUpgrading());
    CameraZenta::RemoveUpgradeVersion(uuid);
}

// The list is static and needs no camera, hence the plain TEST. Adding a twice and removing it
// once must leave nothing of it, while b stays listed. The last removal empties the list again for
// the tests that follow.
TEST(CameraZentaBookkeeping, ReconnectingListHoldsEachUuidOnce) {
    const QString a = "reconnecting-a", b = "reconnecting-b";
    CameraZenta::AddReconnectingCamera(a);
    CameraZenta::AddReconnectingCamera(b);
    CameraZenta::AddReconnectingCamera(a);
    EXPECT_TRUE(CameraZenta::IsReconnectingCamera(a));
    CameraZenta::RemoveReconnectingCamera(a);
    EXPECT_FALSE(CameraZenta::IsReconnectingCamera(a)) << "listed once, so one removal clears it";
    EXPECT_TRUE(CameraZenta::IsReconnectingCamera(b));
    CameraZenta::RemoveReconnectingCamera("never-listed");
    EXPECT_TRUE(CameraZenta::IsReconnectingCamera(b));
    CameraZenta::RemoveReconnectingCamera(b);
    EXPECT_FALSE(CameraZenta::IsReconnectingCamera(b));
}

// Each thread adds and removes its own uuid, so the threads share the containers but not their
// entries. Whatever the interleaving, each round undoes itself, and a lost or damaged operation
// would show as a leftover entry or a crash.
TEST(CameraZentaBookkeeping, ConcurrentUseKeepsEveryOperationWhole) {
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const QString uuid = QString("concurrent-%1").arg(t);
            for (int i = 0; i < kRounds; ++i) {
                CameraZenta::AddReconnectingCamera(uuid);
                CameraZenta::AddUpgradeVersion(uuid, "v1");
                // The result is ignored because it depends on timing: thread 0 may or may not have
                // its entry listed just then. The call is here to read the list while others
                // change it.
                CameraZenta::IsReconnectingCamera("concurrent-0");
                CameraZenta::RemoveReconnectingCamera(uuid);
                CameraZenta::RemoveUpgradeVersion(uuid);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_FALSE(CameraZenta::IsReconnectingCamera(QString("concurrent-%1").arg(t)));
}

TEST(CameraZentaGates, NewerVersionComparesFieldByField) {
    const struct {
        const char* version;
        const char* threshold;
        bool newer;
    } kCases[] = {
        {"v1.3.1.0_build0", "v1.3.1.0_build0", false},
        {"v1.3.1.0_build3", "v1.3.1.0_build0", true},
        {"v1.4.0.0_build0", "v1.3.1.0_build0", true},
        {"v1.1.3.5_build14", "v1.1.4.0_build0", false},
        {"v1.1.4.0_build2", "v1.1.4.0_build0", true},
        {"v1.1.3.5_build14", "v1.1.2.0_build0", true},
        {"v1.1.2.0_build0", "v1.1.2.0_build0", false},
        {"v1.3.1.0", "v1.3.1.0_build0", false},  // no build suffix: one field short
        {"", "v1.3.1.0_build0", false},
        // Where text order goes wrong, numbers decide.
        {"v1.10.0.0_build0", "v1.3.1.0_build0", true},
        {"v1.1.4.3_build0", "v1.1.4.0_build0", true},
        {"v1.3.1.0_build10", "v1.3.1.0_build9", true},
        {"v1.2.9.9_build99", "v1.3.1.0_build0", false},
        {"V1.3.1.0_build1", "v1.3.1.0_build0", true},
        {"vX.3.1.0_build1", "v1.3.1.0_build0", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CameraZenta::IsNewerVersion(c.version, c.threshold), c.newer) << c.version << " vs " << c.threshold;
}

TEST_F(CameraZentaTest, GatesFollowTheFirmwareOfTheCamera) {
    const struct {
        const char* version;
        bool startup, tracking, smart, uhd30;
    } kCases[] = {
        {"v1.3.1.0_build0", true, true, false, true},
        {"v1.3.1.0_build3", true, true, true, true},
        {"v1.4.0.0_build0", true, true, true, true},
        {"v1.1.3.5_build14", true, false, false, false},
        {"v1.1.4.0_build2", true, true, false, true},
        {"v1.1.2.0_build0", false, false, false, false},
        {"v1.1.3.5_build15", true, false, false, true},
        {"v1.1.3.6_build0", true, false, false, true},
        {"v1.1.3.4_build99", true, false, false, false},
        {"v1.2.0.0_build0", true, true, false, true},
        {"v2.0.0.0_build0", true, true, true, true},
        {"v0.9.9.9_build99", false, false, false, false},
        {"V1.1.3.5_build15", true, false, false, true},
        {"v1.10.0.0_build0", true, true, true, true},
        {"v1.1.4.3_build0", true, true, false, true},
    };
    for (const auto& c : kCases) {
        registry().Reset();
        auto device = AddCamera();
        SetFirmware(*device, c.version);
        auto camera = MakeCamera(*device);
        // Before Init the version is empty, and an empty version is never newer than a threshold.
        // The gates therefore stay closed until the firmware has been read.
        EXPECT_FALSE(camera->supportSmartAdjustment()) << "unread version";
        EXPECT_FALSE(camera->Support4K30Fps()) << "unread version";
        camera->Init();
        ASSERT_EQ(camera->version(), c.version);
        EXPECT_EQ(camera->supportSetStartupParamsToCamera(), c.startup) << c.version;
        EXPECT_EQ(camera->supportAutoTrackingTriggeredByCamera(), c.tracking) << c.version;
        EXPECT_EQ(camera->supportSmartAdjustment(), c.smart) << c.version;
        EXPECT_EQ(camera->Support4K30Fps(), c.uhd30) << c.version;
        // QML reaches the gates through the meta-object.
        bool viaQml = false;
        // invokeMethod finds the function by name and return type, so it fails if the gate stops
        // being invokable or is renamed, changes that the C++ calls above might not notice in the
        // same way.
        ASSERT_TRUE(QMetaObject::invokeMethod(camera.get(), "supportSmartAdjustment", Q_RETURN_ARG(bool, viaQml)));
        EXPECT_EQ(viaQml, c.smart);
    }
}

// The getters are computed from the mode number alone, so no Init is needed. Modes 1 and 2 both
// count as tracking. Mode 4 allows neither pan and tilt nor zoom, and mode 5 allows zoom without
// pan and tilt.
TEST_F(CameraZentaTest, DerivedGettersFollowTheVideoMode) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    const struct {
        int mode;
        bool panTilt, zoom, tracking, whiteboard, overhead, deskView;
    } kCases[] = {
        {0, true, true, false, false, false, false},  {1, true, true, true, false, false, false},
        {2, true, true, true, false, false, false},   {3, true, true, false, false, false, false},
        {4, false, false, false, true, false, false}, {5, false, true, false, false, true, false},
        {6, true, true, false, false, false, true},
    };
    for (const auto& c : kCases) {
        CameraZentaTestPeer::SetVideoMode(*camera, c.mode);
        EXPECT_EQ(camera->videoMode(), c.mode);
        EXPECT_EQ(camera->enablePanTilt(), c.panTilt) << c.mode;
        EXPECT_EQ(camera->enableZoom(), c.zoom) << c.mode;
        EXPECT_EQ(camera->autoTrackingMode(), c.tracking) << c.mode;
        EXPECT_EQ(camera->whiteBoardMode(), c.whiteboard) << c.mode;
        EXPECT_EQ(camera->overheadShotMode(), c.overhead) << c.mode;
        EXPECT_EQ(camera->deskViewMode(), c.deskView) << c.mode;
        // Reads the same value by property name, the way a QML binding does, so the property has
        // to stay connected to its getter.
        EXPECT_EQ(camera->property("enablePanTilt").toBool(), c.panTilt) << c.mode;
    }
}

TEST_F(CameraZentaTest, IndexLookupsOutsideTheListsGiveZero) {
    auto camera = std::make_shared<CameraZenta>("not-listed");
    // The ISO list has 16 entries, so -1 and 16 are the first invalid indices on either side. Both
    // must give 0 rather than read past the list.
    for (int index : {-1, 16}) {
        CameraZentaTestPeer::SetIsoIndex(*camera, index);
        EXPECT_EQ(camera->IsoValue(), 0) << index;
    }
    CameraZentaTestPeer::SetIsoIndex(*camera, 3);
    EXPECT_EQ(camera->IsoValue(), 200);
    // Index 0 is valid on a camera with a device, where it gives 8000. Here the shutter list is
    // empty, so even the first index is out of range.
    CameraZentaTestPeer::SetShutterIndex(*camera, 0);
    EXPECT_EQ(camera->ShutterValue(), 0) << "no shutter list without a device";
}

// The full sequence is compared, so an added, missing, repeated or moved signal fails the test.
// Someone who adds a signal to RefreshUI has to add it to this table at the same place.
TEST_F(CameraZentaTest, RefreshUiEmitsInItsOrder) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    using Signal = void (CameraZenta::*)();
    const std::pair<const char*, Signal> kOrder[] = {
        {"aiZoomCheckedChanged", &CameraZenta::aiZoomCheckedChanged},
        {"compostionTypeChanged", &CameraZenta::compostionTypeChanged},
        {"hdrCheckedStateChanged", &CameraZenta::hdrCheckedStateChanged},
        {"mirrorCheckedChanged", &CameraZenta::mirrorCheckedChanged},
        {"enableAllGesturesChanged", &CameraZenta::enableAllGesturesChanged},
        {"verticalModeChanged", &CameraZenta::verticalModeChanged},
        {"manualFocusValueChanged", &CameraZenta::manualFocusValueChanged},
        {"autoExposureChanged", &CameraZenta::autoExposureChanged},
        {"isoChanged", &CameraZenta::isoChanged},
        {"shutterChanged", &CameraZenta::shutterChanged},
        {"compensationChanged", &CameraZenta::compensationChanged},
        {"whiteBalanceChanged", &CameraZenta::whiteBalanceChanged},
        {"whiteBoardModeChanged", &CameraZenta::whiteBoardModeChanged},
        {"brightnessChanged", &CameraZenta::brightnessChanged},
        {"contrastChanged", &CameraZenta::contrastChanged},
        {"saturationChanged", &CameraZenta::saturationChanged},
        {"sharpeningLevelChanged", &CameraZenta::sharpeningLevelChanged},
        {"enableZoomChanged", &CameraZenta::enableZoomChanged},
        {"zoomChanged", &CameraZenta::zoomChanged},
        {"enableStartupParamsChanged", &CameraZenta::enableStartupParamsChanged},
        {"savedPTZCountChanged", &CameraZenta::savedPTZCountChanged},
    };
    QStringList expected, emitted;
    for (const auto& [name, signal] : kOrder) {
        expected << name;
        // The name is copied into the lambda by an init-capture, since C++17 does not allow a
        // structured binding to be captured directly. The list is captured by reference so that
        // all the slots append to the same one.
        QObject::connect(camera.get(), signal, camera.get(), [&emitted, name = name] { emitted << name; });
    }
    // Removes the constructor's own request, so an empty journal afterwards speaks for RefreshUI
    // alone.
    device->ClearJournal();
    camera->RefreshUI();
    EXPECT_EQ(emitted, expected);
    EXPECT_TRUE(device->Journal().empty()) << "nothing is read from the camera";

    // Becoming the current camera refreshes the bound views.
    emitted.clear();
    CameraController::Instance()->setCamera(camera);
    EXPECT_EQ(emitted, expected);
    EXPECT_EQ(CameraController::Instance()->camera(), camera.get());
}

// Marks every text it is asked for, so a test sees which texts were translated again.
class MarkingTranslator : public QTranslator {
public:
    // Brackets make a translated text easy to tell from its source: "Position " becomes "[Position
    // ]". Context and plural arguments are ignored, so any text that is asked for comes back
    // marked.
    QString translate(const char*, const char* source, const char*, int) const override {
        return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
    }
    // A QTranslator with nothing loaded reports itself as empty. Answering false makes Qt treat
    // this one as holding translations.
    bool isEmpty() const override { return false; }
};

// Separates installing a translator from taking its texts. After Init on the worker the prefix is
// still the old one, because the translation is queued to the camera's thread; it changes once
// events have been processed there.
TEST_F(CameraZentaTest, TranslateTakesTheInstalledTranslation) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    EXPECT_EQ(CameraZenta::PresetLimitText(), "The application only supports up to 6 preset positions");
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    std::thread worker([&] { camera->Init(); });  // Init translates on the camera's own thread
    worker.join();
    EXPECT_EQ(camera->ptzPosition()->NamePrefix(), "Position ");
    ProcessEvents();
    EXPECT_EQ(camera->ptzPosition()->NamePrefix(), "[Position ]");
    EXPECT_EQ(CameraZenta::PresetLimitText(), "[The application only supports up to 6 preset positions]");
    // The translator is removed first and translate() called directly afterwards, which must bring
    // the source text back. This also leaves the preset text, reached through a static function,
    // unmarked for later tests.
    QCoreApplication::removeTranslator(&translator);
    camera->translate();
    EXPECT_EQ(CameraZenta::PresetLimitText(), "The application only supports up to 6 preset positions");
}

// Guards the type registrations that script depends on. If a conversion or a type name is not
// registered, C++ still compiles and the failure shows only when QML reads the list at run time.
TEST_F(CameraZentaTest, QmlCanIterateTheListsTheCameraHandsOut) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    EXPECT_TRUE(camera->property("rects").canConvert<QVariantList>());
    EXPECT_TRUE(camera->property("drawRects").canConvert<QVariantList>());
    EXPECT_TRUE(QVariant::fromValue(std::vector<uint8_t>(36, 0)).canConvert<QVariantList>());
    EXPECT_NE(QMetaType::type("PtzPositionManager*"), QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("QList<Webcam::DetectedRect*>"), QMetaType::UnknownType);
    // No position is saved yet, but the model already has six rows, the same number as the limit
    // named in PresetLimitText(). Rows are slots, not saved entries.
    EXPECT_EQ(camera->property("savedPTZCount").toInt(), 0);
    EXPECT_EQ(camera->ptzPosition()->rowCount(), 6);
    const QMetaEnum trigger = QMetaEnum::fromType<CameraZenta::TriggerType>();
    // The enum is looked up by the spelling of its keys, so "Unknow" has to stay as it is written.
    // keyToValue() returns -1 for a key it does not know, which would fail here.
    EXPECT_EQ(trigger.keyToValue("Unknow"), 0);
    EXPECT_EQ(trigger.keyToValue("Hotkey"), 4);
}

// Hands the camera's task to script from an invokable, as a QML-facing object may.
class TaskSource : public QObject {
    Q_OBJECT

public:
    explicit TaskSource(CameraZenta* camera) : camera_(camera) {}
    // The QML engine may take ownership of a parentless object returned from an invokable, unless
    // its ownership was set explicitly. Reading a property does not do this, hence the invokable.
    Q_INVOKABLE QObject* task() const { return camera_->upgradeTask(); }

private:
    // Not owned; the camera has to outlive this object.
    CameraZenta* camera_;
};

// Script that receives the task from a call must never take it over and collect it, which
// would end an upload half-way.
TEST_F(CameraZentaTest, UpgradeTaskStaysOwnedByTheProgramWhenScriptReceivesIt) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    // A QPointer turns null when its object is deleted, so the test can look at the task
    // afterwards without touching freed memory.
    QPointer<Webcam::FirmwareUpgradeTask> task = camera->upgradeTask();
    ASSERT_TRUE(task);
    TaskSource source(camera.get());
    {
        QJSEngine engine;
        // The source lives on the stack, while newQObject() would by default hand it to the engine
        // for deletion. Setting C++ ownership first keeps the engine from deleting it.
        QQmlEngine::setObjectOwnership(&source, QQmlEngine::CppOwnership);
        engine.globalObject().setProperty("source", engine.newQObject(&source));
        const QJSValue handed = engine.evaluate("source.task() !== null");
        // A script error would come back as an error object rather than a boolean, so isBool() is
        // checked first and the message prints the script's own text.
        EXPECT_TRUE(handed.isBool() && handed.toBool()) << handed.toString().toStdString();
        EXPECT_EQ(QQmlEngine::objectOwnership(task.data()), QQmlEngine::CppOwnership);
        // Collection may only schedule a deletion, so events are processed right after it. The
        // same is done once more after the block, since destroying the engine also releases the
        // objects it owns.
        engine.collectGarbage();
        ProcessEvents();
    }
    ProcessEvents();
    EXPECT_FALSE(task.isNull()) << "the script engine deleted the task";
}

// Tries both ways in, the property by name and the setter itself. Neither may change the value,
// emit the signal or send any Set request to the extension unit.
TEST_F(CameraZentaTest, OkGestureStaysOff) {
    auto device = AddCamera();
    auto camera = MakeCamera(*device);
    int changes = 0;
    QObject::connect(camera.get(), &CameraZenta::useGestureOKChanged, [&] { ++changes; });
    camera->setProperty("useGestureOK", true);
    camera->setUseGestureOK(true);
    EXPECT_FALSE(camera->useGestureOK());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(device->Requests(SimMatch{sim::SimChannel::ExtensionUnit, SimOp::Set, std::nullopt}).empty());
}

// A setter compares with the stored value and signals only on a difference: writing 0.1 again is
// silent, writing 0.5 counts once. The two NaN writes to the height bring the total to 3. Changing
// x and h must leave y and w as constructed.
TEST(DetectedRectTest, SettersSignalOnlyChanges) {
    DetectedRect rect(0.1f, 0.2f, 0.3f, 0.4f);
    int changes = 0;
    QObject::connect(&rect, &DetectedRect::xChanged, [&] { ++changes; });
    QObject::connect(&rect, &DetectedRect::hChanged, [&] { ++changes; });
    rect.setX(0.1f);
    EXPECT_EQ(changes, 0);
    rect.setX(0.5f);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(rect.x(), 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rect.setH(nan);
    rect.setH(nan);  // NaN never equals, so each write is a change
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(std::isnan(rect.h()));
    EXPECT_FLOAT_EQ(rect.y(), 0.2f);
    EXPECT_FLOAT_EQ(rect.w(), 0.3f);
}

}  // namespace

#include "tst_camera_zenta.moc"
