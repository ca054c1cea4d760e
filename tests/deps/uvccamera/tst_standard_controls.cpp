// The standard controls of the camera against the simulated camera: values and
// flags on the wire, the automatic/manual switches, relative pan/tilt, power
// line, shutter, and how failures leave the caller's records.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "log_capture.h"
#include "port/bytes.h"
#include "port/sim/sim_standard_controls.h"
#include "standard_controller_fixture.h"

namespace {

using sim::SimChannel;
using sim::SimMatch;
using sim::SimOp;
using sim::SimRequest;
using sim::SimStandardControls;

// Camera controls and picture controls are numbered separately: 0 is pan in one and brightness in
// the other. A property number therefore has to go together with its channel when requests are
// matched.
constexpr std::int32_t kPan = 0, kTilt = 1, kZoom = 3, kExposure = 4, kIris = 5, kFocus = 6;
constexpr std::int32_t kBrightness = 0, kContrast = 1, kSaturation = 3, kSharpness = 4, kWhiteBalance = 7;

// Reads four little-endian bytes as a signed number, so 0xFFFFFFF6 gives -10. The range is not
// checked, so the caller must know that at + 4 bytes are present.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::int32_t>(port::GetLe32(&bytes[at]));
}

SimMatch Match(SimChannel channel, SimOp op, std::uint32_t id) { return {channel, op, id}; }

class StandardControlsTest : public orlo_test::StandardControllerTest {
protected:
    // Works on the simulated camera's own tables without going over the wire, so preparing or
    // inspecting a control leaves the journal as it was.
    void Controls(const std::function<void(SimStandardControls&)>& fn) { camera_->WithFamily<SimStandardControls>(fn); }
    // Returns a snapshot, which does not follow later changes. Asking for a property that a test
    // has erased throws, because at() does not create entries.
    sim::SimControl CameraControl(std::int32_t property) {
        sim::SimControl control;
        Controls([&](SimStandardControls& c) { control = c.camera_control.at(property); });
        return control;
    }
    sim::SimControl VideoProcAmp(std::int32_t property) {
        sim::SimControl control;
        Controls([&](SimStandardControls& c) { control = c.video_proc_amp.at(property); });
        return control;
    }
    // The value and flags of the last set of a property.
    std::pair<std::int32_t, std::int32_t> LastSet(SimChannel channel, std::uint32_t property) {
        const auto sets = camera_->Requests(Match(channel, SimOp::Set, property));
        // A set carries 8 bytes, the value followed by the flags. The -99999 pair stands for "no
        // set, or one of another size" and matches no expectation in these tests.
        if (sets.empty() || sets.back().data.size() != 8) return {-99999, -99999};
        return {Int32At(sets.back().data, 0), Int32At(sets.back().data, 4)};
    }
};

// Brightness is signed and the other picture values are unsigned 16-bit numbers widened to 32
// bits. The same bits 0xFFF6 must thus arrive as 65526 for contrast, not as -10, and 0x8000 as
// 32768, not as -32768.
TEST_F(StandardControlsTest, PictureValuesTravelSignOrZeroExtended) {
    struct Case {
        const char* name;
        std::function<bool()> set;
        std::int32_t property;
        std::int32_t sent;
    } cases[] = {
        {"brightness -10", [&] { return controller_->SetBrightness(-10); }, kBrightness, -10},
        {"brightness 64", [&] { return controller_->SetBrightness(64); }, kBrightness, 64},
        {"contrast 0xFFF6", [&] { return controller_->SetContrast(0xFFF6); }, kContrast, 65526},
        {"saturation 0xFFF6", [&] { return controller_->SetSaturation(0xFFF6); }, kSaturation, 65526},
        {"sharpness 0x8000", [&] { return controller_->SetSharpness(0x8000); }, kSharpness, 32768},
        {"white balance 0xFFF6", [&] { return controller_->SetWhiteBalance(0xFFF6); }, kWhiteBalance, 65526},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is ignored on purpose: the camera refuses some of these values, but the
        // request has been sent by then and its content is what counts here.
        c.set();
        EXPECT_EQ(LastSet(SimChannel::VideoProcAmp, c.property),
                  std::make_pair(c.sent, port::kControlFlagsManual));
    }
    // The camera accepts what lies in its range and refuses the rest.
    EXPECT_TRUE(controller_->SetBrightness(-10));
    EXPECT_EQ(VideoProcAmp(kBrightness).value, -10);
    EXPECT_FALSE(controller_->SetContrast(0xFFF6));
    // A refused set leaves the camera at the value it had before.
    EXPECT_EQ(VideoProcAmp(kContrast).value, 50);
}

TEST_F(StandardControlsTest, PictureValueReadersCutToSixteenBits) {
    Controls([](SimStandardControls& c) {
        c.video_proc_amp.at(kBrightness).value = 0x1FFF6;  // a device answer wider than 16 bits
        c.video_proc_amp.at(kContrast).value = 65526;
        c.video_proc_amp.at(kWhiteBalance).value = 4600;
    });
    std::int16_t brightness = 0;
    std::uint16_t contrast = 0, white_balance = 0;
    ASSERT_TRUE(controller_->GetBrightnessValue(&brightness));
    ASSERT_TRUE(controller_->GetContrastValue(&contrast));
    ASSERT_TRUE(controller_->GetWhiteBalanceValue(&white_balance));
    // 0x1FFF6 loses its upper bits and becomes 0xFFF6, which is -10 as a signed 16-bit number.
    // Contrast has the same low bits but is unsigned, so it stays 65526.
    EXPECT_EQ(brightness, -10);
    EXPECT_EQ(contrast, 65526);
    EXPECT_EQ(white_balance, 4600);

    // A read that succeeds without a value reports success and 0.
    camera_->FailNext(1, S_FALSE, Match(SimChannel::VideoProcAmp, SimOp::Get, kBrightness));
    // Starts at a value other than 0, so the check proves that the output was written. S_FALSE
    // counts as success for this reader, unlike for the automatic switches below.
    brightness = 42;
    EXPECT_TRUE(controller_->GetBrightnessValue(&brightness));
    EXPECT_EQ(brightness, 0);

    // A failed read leaves the output alone.
    camera_->FailNext(1, E_FAIL, Match(SimChannel::VideoProcAmp, SimOp::Get, kSaturation));
    std::uint16_t saturation = 7;
    EXPECT_FALSE(controller_->GetSaturationValue(&saturation));
    EXPECT_EQ(saturation, 7);
}

// Focus and exposure test bit 0 while white balance compares the whole number with 1. Flags of 3
// show the difference: automatic for the first two, manual for white balance. Flags of 0 read as
// manual in all three.
TEST_F(StandardControlsTest, FlagsReadAsAutomaticOrManual) {
    struct Case {
        std::int32_t flags;
        bool focus_auto;     // bit 0 set
        bool exposure_auto;  // bit 0 set
        bool wb_auto;        // exactly 1
    } cases[] = {{1, true, true, true}, {2, false, false, false}, {3, true, true, false}, {0, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Controls([&](SimStandardControls& controls) {
            controls.camera_control.at(kFocus).flags = c.flags;
            controls.camera_control.at(kExposure).flags = c.flags;
            controls.video_proc_amp.at(kWhiteBalance).flags = c.flags;
        });
        // Each output starts at the opposite of what is expected, so a getter that succeeds
        // without writing is caught.
        bool focus = !c.focus_auto, exposure = !c.exposure_auto, wb = !c.wb_auto;
        ASSERT_TRUE(controller_->GetAutoFocus(&focus));
        ASSERT_TRUE(controller_->GetAutoExposure(&exposure));
        ASSERT_TRUE(controller_->GetAutoWhiteBalance(&wb));
        EXPECT_EQ(focus, c.focus_auto);
        EXPECT_EQ(exposure, c.exposure_auto);
        EXPECT_EQ(wb, c.wb_auto);
    }
}

TEST_F(StandardControlsTest, AutoExposureOffKeepsTheValueWithTheManualFlag) {
    Controls([](SimStandardControls& c) {
        // The last number is the value the camera moves to once exposure is automatic. No other
        // field holds -5, so finding it as the value later shows where it came from.
        c.camera_control.at(kExposure) = {-13, -1, 1, -6, 3, -8, port::kControlFlagsManual, -5};
    });
    ASSERT_TRUE(controller_->EnableAutoExposure(true));
    auto sets = camera_->Requests({SimChannel::CameraControl, SimOp::Set, std::nullopt});
    // Turning automatic exposure on switches the iris first and exposure second. Both sets carry
    // value 0 with the automatic flag.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].id, static_cast<std::uint32_t>(kIris));
    EXPECT_EQ(sets[1].id, static_cast<std::uint32_t>(kExposure));
    for (const auto& set : sets) {
        EXPECT_EQ(Int32At(set.data, 0), 0);
        EXPECT_EQ(Int32At(set.data, 4), port::kControlFlagsAuto);
    }
    EXPECT_EQ(CameraControl(kExposure).value, -5);  // where the camera's own exposure went

    // Leaves just the traffic of switching off in the journal, so the two entries below can be
    // checked by position.
    camera_->ClearJournal();
    ASSERT_TRUE(controller_->EnableAutoExposure(false));
    const auto wire = camera_->Journal();
    ASSERT_EQ(wire.size(), 2u);
    // Switching off reads the current exposure and writes it back with the manual flag, so the
    // picture does not jump. The order matters, since the value to keep is known only after the
    // read. The iris is not touched.
    EXPECT_EQ(wire[0].op, SimOp::Get);
    EXPECT_EQ(wire[1].op, SimOp::Set);
    EXPECT_EQ(LastSet(SimChannel::CameraControl, kExposure), std::make_pair(-5, port::kControlFlagsManual));
    EXPECT_EQ(CameraControl(kExposure).flags, port::kControlFlagsManual);
    EXPECT_EQ(CameraControl(kExposure).value, -5);
}

TEST_F(StandardControlsTest, AutoSwitchesLogTheirFailuresAndGoOn) {
    // No iris: the failure is logged and exposure is still switched.
    Controls([](SimStandardControls& c) { c.camera_control.erase(kIris); });
    {
        orlo_test::LogCapture log;
        EXPECT_TRUE(controller_->EnableAutoExposure(true));
        EXPECT_TRUE(log.contains("set auto exposure failed")) << log.text();
        EXPECT_EQ(CameraControl(kExposure).flags, port::kControlFlagsAuto);
    }
    struct Case {
        const char* name;
        std::function<bool()> call;
        std::uint32_t property;
        const char* log;
    } cases[] = {
        {"exposure off", [&] { return controller_->EnableAutoExposure(false); }, kExposure,
         "set manual exposure failed"},
        {"focus on", [&] { return controller_->EnableAutoFocus(true); }, kFocus, "set auto focus failed"},
        {"focus off", [&] { return controller_->EnableAutoFocus(false); }, kFocus, "set manual focus failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // S_FALSE is a success code by the HRESULT convention, yet these switches treat it as a
        // failure. The match names the set alone, so the read that precedes it when switching off
        // is not affected.
        camera_->FailNext(1, S_FALSE, Match(SimChannel::CameraControl, SimOp::Set, c.property));
        orlo_test::LogCapture log;
        EXPECT_FALSE(c.call());  // only S_OK counts
        EXPECT_TRUE(log.contains(c.log)) << log.text();
    }
}

TEST_F(StandardControlsTest, AutoFocusAndWhiteBalanceOffKeepTheCamerasValue) {
    ASSERT_TRUE(controller_->EnableAutoFocus(true));
    // The simulated camera picks its own focus as soon as it is automatic. Switching off must send
    // this 350 back instead of the value from before.
    EXPECT_EQ(CameraControl(kFocus).value, 350);
    ASSERT_TRUE(controller_->EnableAutoFocus(false));
    EXPECT_EQ(LastSet(SimChannel::CameraControl, kFocus), std::make_pair(350, port::kControlFlagsManual));

    ASSERT_TRUE(controller_->EnableAutoWhiteBalance(true));
    // The automatic request carries 0 as its value. The 5000 sent below was read back from the
    // camera and not remembered by the controller.
    EXPECT_EQ(LastSet(SimChannel::VideoProcAmp, kWhiteBalance), std::make_pair(0, port::kControlFlagsAuto));
    ASSERT_TRUE(controller_->EnableAutoWhiteBalance(false));
    EXPECT_EQ(LastSet(SimChannel::VideoProcAmp, kWhiteBalance), std::make_pair(5000, port::kControlFlagsManual));

    // Nothing read: the manual value is 0, which this camera refuses.
    camera_->FailNext(1, S_FALSE, Match(SimChannel::VideoProcAmp, SimOp::Get, kWhiteBalance));
    // The read gives no value, so 0 is sent with the manual flag. That lies below the minimum of
    // 2800 for white balance, and the refusal becomes the result of the call.
    EXPECT_FALSE(controller_->EnableAutoWhiteBalance(false));
    EXPECT_EQ(LastSet(SimChannel::VideoProcAmp, kWhiteBalance), std::make_pair(0, port::kControlFlagsManual));
}

TEST_F(StandardControlsTest, InfoRecordsCarryRangeValueAndFlags) {
    CameraControlInfo zoom;
    ASSERT_TRUE(controller_->GetZoomInfo(&zoom));
    EXPECT_EQ(zoom.min, 100);
    EXPECT_EQ(zoom.max, 400);
    EXPECT_EQ(zoom.step, 1);
    EXPECT_EQ(zoom.default_value, 100);
    EXPECT_EQ(zoom.value, 100);
    // The flags come with the range here, so they say that zoom can be set by hand and not which
    // mode is in use.
    EXPECT_EQ(zoom.flags, port::kControlFlagsManual);

    // Camera controls report what the property supports, picture controls the
    // current mode.
    CameraControlInfo focus, white_balance;
    ASSERT_TRUE(controller_->GetFocusInfo(&focus));
    ASSERT_TRUE(controller_->GetWhiteBalanceInfo(&white_balance));
    EXPECT_EQ(focus.flags, port::kControlFlagsAuto | port::kControlFlagsManual);
    EXPECT_EQ(white_balance.flags, port::kControlFlagsAuto);
    EXPECT_EQ(white_balance.value, 5000);
    EXPECT_EQ(white_balance.min, 2800);

    // Both targets are whole multiples of the step of 3600: 10 steps for pan and -2 for tilt.
    ASSERT_TRUE(controller_->SetPanTiltPosition(36000, -7200));
    ASSERT_TRUE(controller_->SetZoom(250));
    ASSERT_TRUE(controller_->SetRoll(-15));
    clock().Advance(std::chrono::seconds(1));  // the gimbal's travel
    CameraControlInfo pan, tilt, roll;
    std::int32_t zoom_value = 0, roll_value = 0;
    ASSERT_TRUE(controller_->GetPanTiltInfo(&pan, &tilt));
    ASSERT_TRUE(controller_->GetZoom(&zoom_value));
    ASSERT_TRUE(controller_->GetRollInfo(&roll));
    ASSERT_TRUE(controller_->GetRoll(&roll_value));
    EXPECT_EQ(pan.value, 36000);
    EXPECT_EQ(tilt.value, -7200);
    EXPECT_EQ(pan.step, 3600);
    EXPECT_EQ(zoom_value, 250);
    EXPECT_EQ(roll.value, -15);
    EXPECT_EQ(roll_value, -15);
}

// A range answered with S_FALSE ends the call early with success, and no value is requested. The
// value and flags of the record then keep what the caller put there.
TEST_F(StandardControlsTest, PictureInfoReadsTheValueOnlyAfterAnExactRange) {
    camera_->FailNext(1, S_FALSE, Match(SimChannel::VideoProcAmp, SimOp::Range, kWhiteBalance));
    CameraControlInfo info;
    info.value = 77;
    info.flags = 9;
    EXPECT_TRUE(controller_->GetWhiteBalanceInfo(&info));
    EXPECT_EQ(info.value, 77);
    EXPECT_EQ(info.flags, 9);
    EXPECT_TRUE(camera_->Requests(Match(SimChannel::VideoProcAmp, SimOp::Get, kWhiteBalance)).empty());

    // The range arrived, the value did not: a failure leaves the whole record alone.
    camera_->FailNext(1, E_FAIL, Match(SimChannel::VideoProcAmp, SimOp::Get, kWhiteBalance));
    // Set again because the first call may have filled in the range. The new range is copied to
    // the record after the value has arrived, so the failed read leaves -5 in place.
    info.min = -5;
    EXPECT_FALSE(controller_->GetWhiteBalanceInfo(&info));
    EXPECT_EQ(info.min, -5);
    EXPECT_EQ(info.value, 77);
    EXPECT_EQ(info.flags, 9);
}

// These reads used to report success whatever happened; they now tell.
TEST_F(StandardControlsTest, InfoReadsFailWhenAPartFails) {
    // The range fails while the value could be read. The record must not be filled by half, so
    // neither part is written.
    camera_->FailNext(1, E_FAIL, Match(SimChannel::CameraControl, SimOp::Range, kFocus));
    CameraControlInfo focus;
    focus.min = -1;
    focus.value = -2;
    EXPECT_FALSE(controller_->GetFocusInfo(&focus));
    EXPECT_EQ(focus.min, -1);
    EXPECT_EQ(focus.value, -2);  // outputs only on success, though the value read went through

    // Pan and tilt are two separate sets and the second one fails. The call reports it, but pan is
    // not taken back: it ends at 3600 while tilt stays at 0.
    camera_->FailNext(1, E_FAIL, Match(SimChannel::CameraControl, SimOp::Set, kTilt));
    EXPECT_FALSE(controller_->SetPanTiltPosition(3600, 3600));
    clock().Advance(std::chrono::seconds(1));  // the gimbal's travel
    CameraControlInfo moved_pan, moved_tilt;
    ASSERT_TRUE(controller_->GetPanTiltInfo(&moved_pan, &moved_tilt));
    EXPECT_EQ(moved_pan.value, 3600);  // pan was still set
    EXPECT_EQ(moved_tilt.value, 0);

    // From here on every request fails. The numbers put into the outputs beforehand must survive
    // the failed reads.
    camera_->Unplug();
    CameraControlInfo zoom;
    zoom.min = 11;
    zoom.value = 12;
    std::int32_t value = 13;
    CameraControlInfo pan, tilt, roll;
    EXPECT_FALSE(controller_->GetZoomInfo(&zoom));
    EXPECT_EQ(zoom.min, 11);
    EXPECT_EQ(zoom.value, 12);
    EXPECT_FALSE(controller_->GetZoom(&value));
    EXPECT_EQ(value, 13);
    EXPECT_FALSE(controller_->GetPanTiltInfo(&pan, &tilt));
    EXPECT_FALSE(controller_->GetRollInfo(&roll));
    EXPECT_FALSE(controller_->SetPanTiltPosition(0, 0));
}

// Callers skip roll commands (and their retries) on a camera without roll.
TEST_F(StandardControlsTest, RollSupportFollowsTheCamerasControls) {
    EXPECT_TRUE(controller_->IsRollSupported());
    // The same controller gives a different answer once the control is gone, so support is asked
    // from the camera again and not kept from an earlier call.
    Controls([](SimStandardControls& c) { c.camera_control.erase(port::kCameraControlRoll); });
    EXPECT_FALSE(controller_->IsRollSupported());
    std::int32_t roll = 5;
    EXPECT_FALSE(controller_->GetRoll(&roll));
    EXPECT_EQ(roll, 5);
}

// With both interfaces missing, the calls fail before a request is made. This differs from a
// single missing control such as the iris, which is tolerated when automatic exposure is switched
// on.
TEST_F(StandardControlsTest, MissingInterfaceLeavesOutputsAlone) {
    Controls([](SimStandardControls& c) {
        c.camera_control_offered = false;
        c.video_proc_amp_offered = false;
    });
    CameraControlInfo info;
    info.min = 5;
    // Starts as true because a reader that cleared its output on failure would leave false.
    bool on = true;
    std::int16_t brightness = 3;
    EXPECT_FALSE(controller_->GetZoomInfo(&info));
    EXPECT_FALSE(controller_->GetBrightnessInfo(&info));
    EXPECT_FALSE(controller_->GetAutoFocus(&on));
    EXPECT_FALSE(controller_->GetAutoWhiteBalance(&on));
    EXPECT_FALSE(controller_->GetBrightnessValue(&brightness));
    EXPECT_FALSE(controller_->EnableAutoExposure(true));
    EXPECT_FALSE(controller_->SetBrightness(1));
    EXPECT_EQ(info.min, 5);
    EXPECT_TRUE(on);
    EXPECT_EQ(brightness, 3);
    EXPECT_TRUE(camera_->Journal().empty());
}

// One speed call becomes two requests, pan as property 10 and tilt as property 11. The first
// number of each pair travels at offset 24 of the data and the second at offset 36.
TEST_F(StandardControlsTest, RelativePanTiltRequestsAndTheirLayout) {
    ASSERT_TRUE(controller_->SetPanTiltSpeed({1, 5}, {-1, 3}));
    const auto wire = camera_->Journal();
    ASSERT_EQ(wire.size(), 2u);
    const std::uint8_t camera_control_set[] = {0x70, 0x33, 0xE1, 0xC6, 0xAC, 0x30, 0xD0, 0x11,
                                               0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56};
    const std::int32_t expected[2][3] = {{10, 1, 5}, {11, -1, 3}};
    for (std::size_t i = 0; i < 2; ++i) {
        const SimRequest& request = wire[i];
        SCOPED_TRACE(request);
        // The header is 24 bytes: 16 for the property set, then the property number at offset 16
        // and the operation at offset 20.
        ASSERT_EQ(request.property.size(), 24u);
        EXPECT_EQ(0, std::memcmp(request.property.data(), camera_control_set, 16));
        EXPECT_EQ(Int32At(request.property, 16), expected[i][0]);
        EXPECT_EQ(Int32At(request.property, 20), 2);  // set
        ASSERT_EQ(request.data.size(), 40u);
        // The data begins with a copy of the 24-byte header, followed by four 32-bit numbers: 24 +
        // 4 * 4 = 40 bytes.
        EXPECT_EQ(std::vector<std::uint8_t>(request.data.begin(), request.data.begin() + 24), request.property);
        EXPECT_EQ(Int32At(request.data, 24), expected[i][1]);
        EXPECT_EQ(Int32At(request.data, 28), 0x10);
        EXPECT_EQ(Int32At(request.data, 32), 0x10);
        EXPECT_EQ(Int32At(request.data, 36), expected[i][2]);
    }
    std::pair<std::int32_t, std::int32_t> pan, tilt;
    ASSERT_TRUE(controller_->GetPanTiltSpeed(&pan, &tilt));
    EXPECT_EQ(pan, std::make_pair(1, 5));
    EXPECT_EQ(tilt, std::make_pair(-1, 3));

    // Only an exact S_OK lets the tilt request follow.
    camera_->ClearJournal();
    camera_->FailNext(1, S_FALSE, Match(SimChannel::CameraControl, SimOp::Set, 10));
    // The pan set is not answered with S_OK, so the tilt request is not sent and the journal holds
    // one entry. The camera keeps its earlier speeds, which the read below relies on.
    EXPECT_FALSE(controller_->SetPanTiltSpeed({0, 0}, {0, 0}));
    EXPECT_EQ(camera_->Journal().size(), 1u);
    camera_->FailNext(1, S_FALSE, Match(SimChannel::CameraControl, SimOp::Get, 11));
    // Pan is read and stored before tilt is requested. When tilt fails, pan already holds (1, 5)
    // while tilt keeps (9, 9), so unlike the info records, this pair can be filled by half when
    // the call returns false.
    pan = tilt = {9, 9};
    EXPECT_FALSE(controller_->GetPanTiltSpeed(&pan, &tilt));
    EXPECT_EQ(pan, std::make_pair(1, 5));
    EXPECT_EQ(tilt, std::make_pair(9, 9));
}

TEST_F(StandardControlsTest, PowerLineFrequencyIsOneBlockForHeaderAndData) {
    ASSERT_TRUE(controller_->SetPowerLineFrequency(2));
    const auto wire = camera_->Journal();
    ASSERT_EQ(wire.size(), 1u);
    const SimRequest& request = wire[0];
    // The size is the same 40 bytes as the pan/tilt data, a 24-byte header and 16 bytes behind it.
    // Here the header argument is the whole block too, so both buffers must be identical.
    ASSERT_EQ(request.property.size(), 40u);
    EXPECT_EQ(request.data, request.property);
    EXPECT_EQ(request.channel, SimChannel::VideoProcAmp);
    EXPECT_EQ(Int32At(request.data, 16), 13);
    EXPECT_EQ(Int32At(request.data, 20), 2);
    EXPECT_EQ(Int32At(request.data, 24), 2);
    EXPECT_EQ(Int32At(request.data, 28), 2);
    EXPECT_EQ(Int32At(request.data, 32), 2);
    EXPECT_EQ(Int32At(request.data, 36), 0);

    std::int32_t code = -1;
    ASSERT_TRUE(controller_->GetPowerLineFrequency(&code));
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(controller_->SetPowerLineFrequency(4));  // no such code
    // An answer of S_FALSE is not accepted for this read, and the caller's code keeps the 2 from
    // the successful read before.
    camera_->FailNext(1, S_FALSE, Match(SimChannel::VideoProcAmp, SimOp::Get, 13));
    EXPECT_FALSE(controller_->GetPowerLineFrequency(&code));
    EXPECT_EQ(code, 2);
}

TEST_F(StandardControlsTest, ShutterTravelsOnSelector29) {
    ASSERT_TRUE(controller_->SetShutter(250));
    const auto sets = camera_->Requests(SimMatch::Selector(29, SimOp::Set));
    ASSERT_EQ(sets.size(), 1u);
    // 250 is 0x00FA and travels low byte first, in the two bytes the selector has by default.
    EXPECT_EQ(sets[0].data, (std::vector<std::uint8_t>{0xFA, 0x00}));
    std::int32_t shutter = 0;
    ASSERT_TRUE(controller_->GetShutter(&shutter));
    EXPECT_EQ(shutter, 250);

    // A wider selector carries the value first and zeros behind it.
    camera_->SetSelectorSize(29, 8);
    // 0x12345 is cut to 0x2345 and sent as 45 23. The other six bytes are zeros, since the request
    // must fill the size the camera states for the selector.
    ASSERT_TRUE(controller_->SetShutter(0x12345));  // low 16 bits only
    EXPECT_EQ(camera_->Requests(SimMatch::Selector(29, SimOp::Set)).back().data,
              (std::vector<std::uint8_t>{0x45, 0x23, 0, 0, 0, 0, 0, 0}));

    // The list starts with three entries and is read twice. Ending at 25 entries shows that the
    // call replaces the content, as appending would give more.
    std::vector<std::int32_t> list = {1, 2, 3};
    ASSERT_TRUE(controller_->GetShutterList(&list));
    ASSERT_TRUE(controller_->GetShutterList(&list));
    ASSERT_EQ(list.size(), 25u);
    EXPECT_EQ(list.front(), 8000);
    EXPECT_EQ(list[19], 100);
    EXPECT_EQ(list.back(), 30);
}

TEST_F(StandardControlsTest, ShutterWithoutPropertyRequestsSendsNothing) {
    // A copy of the fixture's camera with property requests turned off. It gets its own instance
    // id and an empty device path, because it would otherwise carry the same ones as camera_.
    sim::SimCameraIdentity identity = camera_->identity();
    identity.offers_ks_control = false;
    identity.device_path.clear();
    identity.instance_id = "6&deadbeef&0&0000";
    auto camera = sim::SimCamera::Create(identity);
    registry().Add(camera);
    // A separate controller for the new camera, built once the camera is in the registry. The
    // fixture's controller_ plays no part in this test.
    uvc::UVCCameraController controller(EntryFor(*camera));
    std::int32_t shutter = 17;
    EXPECT_FALSE(controller.SetShutter(250));
    EXPECT_FALSE(controller.GetShutter(&shutter));
    EXPECT_FALSE(controller.SetPowerLineFrequency(1));
    // The failed read must leave the caller's number alone. The journal checked below is that of
    // the local camera, not of camera_.
    EXPECT_EQ(shutter, 17);
    EXPECT_TRUE(camera->Journal().empty());
}

}  // namespace
