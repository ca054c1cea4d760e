// Standard controls and capture formats of the real backend: the library's
// operations against V4L2 controls and format enumeration of a scripted
// uvcvideo driver.
#include <gtest/gtest.h>

#include <cerrno>

#include "log_capture.h"
#include "uvc_camera.h"
#include "port/linux/v4l2_roll_control.h"
#include "v4l2_fixture.h"
#include "win/device/dshow_helper.h"

namespace {

using orlo_test::FakeControl;
using orlo_test::FakeFormat;
using orlo_test::ScriptedDriver;
using orlo_test::SysfsTree;
using Log = std::vector<std::string>;

// The result the backend gives when the scripted driver answers ENODEV, as the zoom read in the
// failure test shows.
const HRESULT kNotConnected = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);

// Runs the real Linux backend over a made-up sysfs tree and a scripted ioctl function. Tests call
// the controller and compare the driver's log, so both the requests and their order are checked.
class LinuxControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree_.AddUsbCamera("1-2", 0x3A4C, 0x0101, "Zentavix Orlo", {0, 1},
                           orlo_test::CameraDescriptors(0x3A4C, 0x0101, {{4, orlo_test::OrloUnitGuid()}}));
        // The camera's controls as uvcvideo maps them; it has no iris, and its
        // automatic exposure is aperture priority only.
        driver_.AddControl(V4L2_CID_PAN_ABSOLUTE, {-468000, 468000, 3600, 0, 0});
        driver_.AddControl(V4L2_CID_TILT_ABSOLUTE, {-324000, 324000, 3600, 0, 0});
        // The numbers are minimum, maximum, step, default and current value: zoom runs from 100 to
        // 400 in steps of 1, defaults to 100 and now stands at 150.
        driver_.AddControl(V4L2_CID_ZOOM_ABSOLUTE, {100, 400, 1, 100, 150});
        driver_.AddControl(V4L2_CID_EXPOSURE_ABSOLUTE, {3, 2047, 1, 250, 312});
        // The trailing list names menu entries the camera lacks. Without 0 and 2, only manual (1)
        // and aperture priority (3) remain, which the automatic exposure test depends on.
        driver_.AddControl(V4L2_CID_EXPOSURE_AUTO, {0, 3, 1, 3, 3, {V4L2_EXPOSURE_AUTO, V4L2_EXPOSURE_SHUTTER_PRIORITY}});
        driver_.AddControl(V4L2_CID_FOCUS_ABSOLUTE, {0, 1023, 1, 0, 350});
        driver_.AddControl(V4L2_CID_FOCUS_AUTO, {0, 1, 1, 1, 1});
        driver_.AddControl(V4L2_CID_BRIGHTNESS, {-64, 64, 1, 0, 5});
        driver_.AddControl(V4L2_CID_CONTRAST, {0, 100, 1, 50, 50});
        driver_.AddControl(V4L2_CID_SATURATION, {0, 100, 1, 50, 60});
        driver_.AddControl(V4L2_CID_SHARPNESS, {0, 100, 1, 50, 50});
        driver_.AddControl(V4L2_CID_WHITE_BALANCE_TEMPERATURE, {2800, 6500, 10, 4600, 5000});
        driver_.AddControl(V4L2_CID_AUTO_WHITE_BALANCE, {0, 1, 1, 1, 1});
        driver_.AddControl(V4L2_CID_POWER_LINE_FREQUENCY, {0, 2, 1, 1, 1, {3}});
        driver_.AddControl(V4L2_CID_PAN_SPEED, {-10, 10, 1, 0, 0});
        driver_.AddControl(V4L2_CID_TILT_SPEED, {-10, 10, 1, 0, 0});

        // The backend reads the tree and sends its ioctls to the script. It has to be installed
        // before the devices are listed, because the list and the controller are built on it.
        port::LinuxBackendOptions options;
        options.paths = tree_.paths();
        options.ioctl = driver_.function();
        port::SetBackend(std::make_shared<port::LinuxBackend>(options));
        std::vector<CaptureDeviceInfo> list;
        uvc::GetCaptureDeviceList(&list);
        // A fatal failure here ends SetUp before list[0] is read, and gtest then skips the test
        // body.
        ASSERT_EQ(list.size(), 1u);
        entry_ = list[0];
        controller_ = std::make_unique<uvc::UVCCameraController>(entry_);
    }
    // The backend uses a function obtained from driver_, so it is taken out while the fixture's
    // members still exist, and the next test starts without it.
    void TearDown() override { port::SetBackend(nullptr); }

    // The log of what the operation sent.
    Log Sent(const std::function<bool()>& operation, bool* result = nullptr) {
        // Drops what SetUp or earlier steps logged, so the returned log holds this operation's
        // requests alone.
        driver_.ClearLog();
        const bool ok = operation();
        if (result) *result = ok;
        return driver_.log();
    }

    // Opens the same camera below the controller, for tests that need the raw HRESULTs or the
    // pins. EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
    // value.
    std::shared_ptr<port::CaptureFilter> Filter() {
        std::shared_ptr<port::CaptureFilter> filter;
        EXPECT_EQ(FindCaptureDevice(entry_, &filter), S_OK);
        return filter;
    }

    // Members are destroyed in reverse order, so the controller goes before the driver and the
    // tree it was built on.
    SysfsTree tree_;
    ScriptedDriver driver_;
    CaptureDeviceInfo entry_;
    std::unique_ptr<uvc::UVCCameraController> controller_;
};

TEST_F(LinuxControlsTest, RangesValuesAndModes) {
    CameraControlInfo zoom;
    ASSERT_TRUE(controller_->GetZoomInfo(&zoom));
    EXPECT_EQ(std::vector<std::int32_t>({zoom.min, zoom.max, zoom.step, zoom.default_value, zoom.value, zoom.flags}),
              std::vector<std::int32_t>({100, 400, 1, 100, 150, port::kControlFlagsManual}));
    CameraControlInfo focus;
    ASSERT_TRUE(controller_->GetFocusInfo(&focus));
    // Both bits are set although focus_auto is currently 1. White balance is in automatic mode as
    // well, but reports only the automatic bit, so the two flags fields must not be read alike.
    EXPECT_EQ(focus.flags, port::kControlFlagsAuto | port::kControlFlagsManual);  // capabilities
    EXPECT_EQ(focus.value, 350);
    CameraControlInfo white_balance;
    ASSERT_TRUE(controller_->GetWhiteBalanceInfo(&white_balance));
    EXPECT_EQ(white_balance.flags, port::kControlFlagsAuto);  // the current mode
    EXPECT_EQ(white_balance.min, 2800);
    CameraControlInfo brightness;
    ASSERT_TRUE(controller_->GetBrightnessInfo(&brightness));
    EXPECT_EQ(brightness.min, -64);
    EXPECT_EQ(brightness.flags, port::kControlFlagsManual);
    std::uint16_t saturation = 0;
    ASSERT_TRUE(controller_->GetSaturationValue(&saturation));
    EXPECT_EQ(saturation, 60);

    // Each row puts a mode into the control that holds the automatic setting and names the answer
    // its getter must give. For exposure, 3 counts as automatic and 1 as manual.
    struct Case {
        const char* what;
        std::uint32_t auto_cid;
        std::int32_t mode;
        std::function<bool(bool*)> get;
        bool automatic;
    } cases[] = {
        {"focus auto", V4L2_CID_FOCUS_AUTO, 1, [&](bool* on) { return controller_->GetAutoFocus(on); }, true},
        {"focus manual", V4L2_CID_FOCUS_AUTO, 0, [&](bool* on) { return controller_->GetAutoFocus(on); }, false},
        {"aperture priority", V4L2_CID_EXPOSURE_AUTO, 3, [&](bool* on) { return controller_->GetAutoExposure(on); },
         true},
        {"exposure manual", V4L2_CID_EXPOSURE_AUTO, 1, [&](bool* on) { return controller_->GetAutoExposure(on); },
         false},
        {"white balance auto", V4L2_CID_AUTO_WHITE_BALANCE, 1,
         [&](bool* on) { return controller_->GetAutoWhiteBalance(on); }, true},
        {"white balance manual", V4L2_CID_AUTO_WHITE_BALANCE, 0,
         [&](bool* on) { return controller_->GetAutoWhiteBalance(on); }, false},
    };
    for (const auto& c : cases) {
        // Scripting a control again replaces the one from SetUp. The range 0 to 3 is wide enough
        // for the on/off controls and the exposure menu, and the mode goes into the current value.
        driver_.AddControl(c.auto_cid, {0, 3, 1, 0, c.mode});
        // Starts as the opposite of the expected answer, so a getter that succeeds without writing
        // is caught.
        bool on = !c.automatic;
        ASSERT_TRUE(c.get(&on)) << c.what;
        EXPECT_EQ(on, c.automatic) << c.what;
    }
}

TEST_F(LinuxControlsTest, ManualValuesTakeTheModeAwayFromTheCamera) {
    // The mode has to go to manual before the value is sent; in the other order the camera's
    // automatic focus could still move the lens away from 300.
    EXPECT_EQ(Sent([&] { return controller_->SetFocus(300); }), (Log{"S_CTRL focus_auto=0", "S_CTRL focus=300"}));
    EXPECT_EQ(Sent([&] { return controller_->EnableAutoFocus(true); }), (Log{"S_CTRL focus_auto=1"}));
    // Off keeps the value the camera found.
    driver_.AddControl(V4L2_CID_FOCUS_ABSOLUTE, {0, 1023, 1, 0, 512});
    bool ok = false;
    // The value is read before the mode changes and written back after it. The script now holds
    // 512 instead of 350, so 512 in the last request proves that it came from the camera and not
    // from an older copy.
    EXPECT_EQ(Sent([&] { return controller_->EnableAutoFocus(false); }, &ok),
              (Log{"G_CTRL focus", "G_CTRL focus_auto", "S_CTRL focus_auto=0", "S_CTRL focus=512"}));
    EXPECT_TRUE(ok);

    // The camera has no iris and no fully automatic exposure: aperture priority it is.
    orlo_test::LogCapture log;
    // Fully automatic (0) is tried first and refused, since it is missing from the menu; then
    // aperture priority (3) is accepted. The log shows refused requests too. The iris step leaves
    // no entry because the camera has no such control.
    EXPECT_EQ(Sent([&] { return controller_->EnableAutoExposure(true); }, &ok),
              (Log{"S_CTRL exposure_auto=0", "S_CTRL exposure_auto=3"}));
    // The operation succeeds although the iris step failed and was logged: the exposure mode
    // decides the result.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log.contains("set auto exposure failed"));  // the iris step
    EXPECT_EQ(driver_.ControlValue(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_APERTURE_PRIORITY);
    // Manual exposure is mode 1, and the 312 sent back is the current value given in SetUp.
    EXPECT_EQ(Sent([&] { return controller_->EnableAutoExposure(false); }, &ok),
              (Log{"G_CTRL exposure", "G_CTRL exposure_auto", "S_CTRL exposure_auto=1", "S_CTRL exposure=312"}));
    EXPECT_TRUE(ok);

    EXPECT_EQ(Sent([&] { return controller_->EnableAutoWhiteBalance(true); }), (Log{"S_CTRL white_balance_auto=1"}));
    EXPECT_EQ(Sent([&] { return controller_->SetWhiteBalance(4000); }),
              (Log{"S_CTRL white_balance_auto=0", "S_CTRL white_balance=4000"}));
    // Controls without an automatic mode are simply set.
    EXPECT_EQ(Sent([&] { return controller_->SetZoom(220); }), (Log{"S_CTRL zoom=220"}));
    EXPECT_EQ(Sent([&] { return controller_->SetBrightness(-10); }), (Log{"S_CTRL brightness=-10"}));
    // Contrast is unsigned, so 0xFFF6 goes out as 65526 and not as -10, while brightness above
    // keeps its sign. The value lies beyond the scripted maximum of 100; only the number sent is
    // compared here.
    EXPECT_EQ(Sent([&] { return controller_->SetContrast(0xFFF6); }), (Log{"S_CTRL contrast=65526"}));
    // One call becomes two requests, pan first. Both values are multiples of the step of 3600: ten
    // steps one way and two the other.
    EXPECT_EQ(Sent([&] { return controller_->SetPanTiltPosition(36000, -7200); }),
              (Log{"S_CTRL pan=36000", "S_CTRL tilt=-7200"}));
}

TEST_F(LinuxControlsTest, RelativeMotionAndPowerLine) {
    using Pair = uvc::UVCCameraController::ValuePair;
    // A pair is a direction and a speed, and V4L2 takes their product as one signed number: {1, 5}
    // becomes 5 and {-1, 3} becomes -3.
    EXPECT_EQ(Sent([&] { return controller_->SetPanTiltSpeed({1, 5}, {-1, 3}); }),
              (Log{"S_CTRL pan_speed=5", "S_CTRL tilt_speed=-3"}));
    Pair pan, tilt;
    // Reading splits the signed number again: the sign gives the direction and the magnitude the
    // speed, so -3 returns as (-1, 3).
    ASSERT_TRUE(controller_->GetPanTiltSpeed(&pan, &tilt));
    EXPECT_EQ(pan, Pair(1, 5));
    EXPECT_EQ(tilt, Pair(-1, 3));
    // Direction 0 means stop, whatever the speed beside it: {0, 7} is sent as 0.
    EXPECT_EQ(Sent([&] { return controller_->SetPanTiltSpeed({0, 7}, {0, 0}); }),
              (Log{"S_CTRL pan_speed=0", "S_CTRL tilt_speed=0"}));

    bool ok = false;
    EXPECT_EQ(Sent([&] { return controller_->SetPowerLineFrequency(2); }, &ok), (Log{"S_CTRL power_line=2"}));
    EXPECT_TRUE(ok);
    std::int32_t code = -1;
    ASSERT_TRUE(controller_->GetPowerLineFrequency(&code));
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(controller_->SetPowerLineFrequency(3));  // automatic: not on this camera's menu
    // The refused 3 must leave the earlier setting of 2 in place.
    ASSERT_TRUE(controller_->GetPowerLineFrequency(&code));
    EXPECT_EQ(code, 2);
}

// This camera's descriptors declare no roll: nothing is asked of the driver,
// every roll call fails at once, and the reason is logged once.
TEST_F(LinuxControlsTest, RollIsNotSupportedAndSaysSoOnce) {
    orlo_test::LogCapture log;
    // The controller from SetUp was built before the capture began, so a new one is made whose
    // messages the capture can see.
    controller_ = std::make_unique<uvc::UVCCameraController>(entry_);
    CameraControlInfo roll;
    // A marker value: the failed GetRollInfo must leave the record as it was.
    roll.max = 77;
    std::int32_t value = 0;
    EXPECT_FALSE(controller_->IsRollSupported());
    // The chain reaches SetRoll only while the calls before it return false, and the empty log
    // shows that none of them sent a request.
    EXPECT_EQ(Sent([&] { return controller_->GetRollInfo(&roll) || controller_->GetRoll(&value) ||
                                controller_->SetRoll(10); }),
              Log{});
    EXPECT_EQ(roll.max, 77);
    auto control = Filter()->QueryCameraControl();
    EXPECT_EQ(control->Set(port::kCameraControlRoll, 0, port::kControlFlagsManual), port::E_PROP_ID_UNSUPPORTED);
    EXPECT_FALSE(controller_->IsRollSupported());
    // The log was last cleared inside Sent, so this also covers opening the filter and the direct
    // Set after it.
    EXPECT_EQ(driver_.log(), Log{}) << "no mapping asked for";
    const QString text = log.text();
    EXPECT_EQ(text.count("roll: the camera declares no roll control, not supported"), 1) << text.toStdString();
}

// A camera whose terminal declares absolute roll gets it mapped to a V4L2
// control, once per open node (the driver keeps the mapping), and roll works.
TEST(LinuxRollTest, DeclaredRollIsMappedOrReportedUnsupported) {
    // In map_error, 0 lets the mapping succeed and a positive number is the errno it fails with.
    // The -1 is only this table's mark for a control that exists beforehand.
    const struct {
        const char* name;
        int map_error;
        bool supported;
    } cases[] = {{"mapped", 0, true}, {"refused", EPERM, false}, {"already mapped", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SysfsTree tree;
        ScriptedDriver driver;
        tree.AddUsbCamera("1-2", 0x3A4C, 0x0101, "Zentavix Orlo", {0, 1},
                          orlo_test::CameraDescriptors(0x3A4C, 0x0101, {{4, orlo_test::OrloUnitGuid()}},
                                                       0x000A2A | (1u << 12)));
        if (c.map_error < 0) driver.AddControl(port::v4l2::kRollControlId, {-180, 180, 1, 0, 0});
        // The -1 mark is no errno, so it is passed on as 0. The second argument scripts the
        // control that a successful mapping brings.
        driver.AnswerMapping(c.map_error > 0 ? c.map_error : 0, {-180, 180, 1, 0, 5});
        port::LinuxBackendOptions options;
        options.paths = tree.paths();
        options.ioctl = driver.function();
        port::SetBackend(std::make_shared<port::LinuxBackend>(options));
        orlo_test::LogCapture log;
        std::vector<CaptureDeviceInfo> list;
        uvc::GetCaptureDeviceList(&list);
        ASSERT_EQ(list.size(), 1u);
        uvc::UVCCameraController controller(list[0]);
        EXPECT_EQ(controller.IsRollSupported(), c.supported);
        const std::uint32_t signed_type = 1;  // UVC_CTRL_DATA_TYPE_SIGNED
        // The mapping is the first request logged in all three cases, even where the control
        // already exists.
        EXPECT_EQ(driver.log().front(), "CTRL_MAP camera/15 16 " + std::to_string(signed_type));
        std::int32_t roll = 99;
        EXPECT_EQ(controller.SetRoll(-30), c.supported);
        EXPECT_EQ(controller.GetRoll(&roll), c.supported);
        // A failed read leaves the 99 alone. The negative angle also shows that the sign survives
        // the way to the driver and back.
        EXPECT_EQ(roll, c.supported ? -30 : 99);
        if (c.supported) EXPECT_EQ(driver.ControlValue(port::v4l2::kRollControlId), -30);
        // Three roll calls meet the refusal, yet it is reported once.
        EXPECT_EQ(log.text().count("roll: the driver refused to map the roll control"), c.supported ? 0 : 1)
            << log.text().toStdString();
        // Taken out before this round's tree and driver go out of scope; the next round installs
        // its own backend.
        port::SetBackend(nullptr);
    }
}

TEST_F(LinuxControlsTest, FailuresKeepTheCallersRecords) {
    auto camera_control = Filter()->QueryCameraControl();
    std::int32_t value = -1, flags = -1;
    // A control the camera lacks, and one the driver refuses to change.
    EXPECT_EQ(camera_control->Get(port::kCameraControlIris, &value, &flags), port::E_PROP_ID_UNSUPPORTED);
    EXPECT_EQ(camera_control->Set(port::kCameraControlIris, 1, port::kControlFlagsManual), port::E_PROP_ID_UNSUPPORTED);
    // Zoom has no automatic mode, so asking for one is an invalid argument, and so is a call whose
    // flags name no mode at all. An absent control gives a different error.
    EXPECT_EQ(camera_control->Set(port::kCameraControlZoom, 1, port::kControlFlagsAuto), E_INVALIDARG);
    EXPECT_EQ(camera_control->Set(port::kCameraControlZoom, 1, 0), E_INVALIDARG);
    EXPECT_EQ(value, -1);

    // The scripted failure hits the next request of that kind, so it is set right before the call
    // it is meant for.
    driver_.FailNext(VIDIOC_G_CTRL, ENODEV);
    EXPECT_EQ(camera_control->Get(port::kCameraControlZoom, &value, &flags), kNotConnected);
    driver_.FailNext(VIDIOC_S_CTRL, EIO);
    EXPECT_FALSE(controller_->SetZoom(200));
    driver_.FailNext(VIDIOC_QUERYCTRL, ENODEV);
    CameraControlInfo zoom;
    zoom.min = 42;
    EXPECT_FALSE(controller_->GetZoomInfo(&zoom));
    EXPECT_EQ(zoom.min, 42);
    // A range that reads but a value that does not: the record stays whole too.
    driver_.FailNext(VIDIOC_G_CTRL, EIO);
    // The range query succeeds here and only the value read fails. Had the range been stored
    // straight away, min would now be 100 instead of 42.
    EXPECT_FALSE(controller_->GetZoomInfo(&zoom));
    EXPECT_EQ(zoom.min, 42);
    driver_.FailNext(VIDIOC_G_CTRL, EIO);
    CameraControlInfo contrast;
    contrast.max = 7;
    EXPECT_FALSE(controller_->GetContrastInfo(&contrast));
    EXPECT_EQ(contrast.max, 7);
    driver_.FailNext(VIDIOC_G_CTRL, EIO);
    std::int16_t brightness = 99;
    EXPECT_FALSE(controller_->GetBrightnessValue(&brightness));
    EXPECT_EQ(brightness, 99);

    // The fixture's node is no capture device: the grabber's stream does not start.
    auto frames = Filter()->QueryFrameSource();
    ASSERT_TRUE(frames);
    bool called = false;
    // Failing HRESULTs are negative. Stop after a failed start still returns S_OK, and the
    // callback must not have run.
    EXPECT_LT(frames->Run([&called](const port::MediaSample&) { called = true; }), 0);
    EXPECT_EQ(frames->Stop(), S_OK);
    EXPECT_FALSE(called);
}

TEST_F(LinuxControlsTest, CaptureFormatsFromTheDriversEnumeration) {
    // uvcvideo reports 1920x1080's intervals as the camera's 100 ns values, reduced; others give 1/60.
    driver_.AddFormat({V4L2_PIX_FMT_MJPEG, {{1920, 1080, {{333333, 10000000}, {1, 60}}}, {1280, 720, {{1, 30}}}}});
    driver_.AddFormat({V4L2_PIX_FMT_YUYV, {{640, 480, {{1, 30}, {1, 5}}, true}}});
    driver_.AddFormat({V4L2_PIX_FMT_NV12, {{320, 240, {{0, 1}}}}});  // an interval without a rate
    std::vector<UVCVideoFormat> formats;
    ASSERT_TRUE(controller_->GetMediaFormats(&formats));
    std::vector<std::string> listed;
    for (const auto& f : formats) {
        listed.push_back(std::to_string(f.width) + "x" + std::to_string(f.height) + "@" + std::to_string(f.fps));
    }
    // Rates are 10000000 divided by the interval in 100 ns units, slowest first: 333333 gives 30
    // and 166666 gives 60. The NV12 size is missing because its interval yields no rate.
    EXPECT_EQ(listed, (std::vector<std::string>{"1920x1080@30", "1920x1080@60", "1280x720@30", "640x480@5",
                                                "640x480@30"}));

    std::vector<std::shared_ptr<port::Pin>> pins;
    ASSERT_EQ(Filter()->EnumPins(&pins), S_OK);
    ASSERT_EQ(pins.size(), 1u);
    std::vector<port::MediaType> types;
    ASSERT_EQ(pins[0]->EnumMediaTypes(&types), S_OK);
    // There is one media type per frame size: two for MJPEG, one for YUYV and one for NV12, which
    // stays here although it has no rate to list.
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0].subtype, port::SubtypeFromFourCc(port::kFourCcMjpg));
    EXPECT_EQ(types[2].subtype, port::SubtypeFromFourCc(port::kFourCcYuy2));
    EXPECT_EQ(types[3].subtype, port::SubtypeFromFourCc(port::kFourCcNv12));
    port::StreamCapability capability;
    ASSERT_EQ(pins[0]->QueryStreamConfig()->GetStreamCaps(0, &capability), S_OK);
    // The shortest interval is 1/60 s, which is 166666.67 units and truncates to 166666; the
    // longest is the 333333 of 30 frames per second.
    EXPECT_EQ(capability.caps.min_frame_interval, 166666);
    EXPECT_EQ(capability.caps.max_frame_interval, 333333);

    driver_.FailNext(VIDIOC_ENUM_FRAMESIZES, ENODEV);
    // A failed enumeration must leave this one entry, neither clearing the list nor adding to it.
    formats = {{1, 1, 1}};
    EXPECT_FALSE(controller_->GetMediaFormats(&formats));
    EXPECT_EQ(formats.size(), 1u);
}

}  // namespace
