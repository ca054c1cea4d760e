// Exposure, motion, stream readings and the USB personality switches against
// the simulated camera.
#include <gtest/gtest.h>

#include <chrono>

#include <cmath>
#include <functional>
#include <limits>

#include "extension_command_fixture.h"
#include "log_capture.h"
#include "port/bytes.h"
#include "port/sim/sim_exposure_selectors.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_stream_selectors.h"
#include "port/sim/sim_usb_personality.h"
#include "win/uvc_camera_win.h"

namespace {

using orlo_test::Bytes;
using orlo_test::ExtensionCommandTest;
using orlo_test::kGenFailure;
using orlo_test::Slice;
using sim::SimMatch;
using sim::SimOp;

// Selector ids that the tests use to pick requests out of the camera's journal. kPhotoStorage
// serves both photo mode, code 1, and storage mode, code 2.
constexpr std::uint32_t kDeviceInfo = 3, kAudioDenoise = 7, kCompensation = 9, kPhotoStorage = 10, kCurve = 16,
                        kUsbClass = 17, kSpeed = 22, kCenterBias = 24, kIso = 25, kPosition = 26,
                        kResolution = 28, kAutoExposure = 30;
// These two lie on either side of the change in the compensation encoding: the newer one takes
// hundredths of an EV in 16 bits, the older one tenths in a signed byte.
const char kNewFirmware[] = "v0.2.20.1_build3";
const char kOldFirmware[] = "v0.2.19.4_build1";

class ExposureTest : public ExtensionCommandTest {
protected:
    // Replaces the controller as well, because it reads the version once and keeps it; the former
    // one would go on using the encoding of the former firmware.
    void UseFirmware(const std::string& version) {
        orlo_test::SetFirmware(*camera_, version);
        controller_ = std::make_unique<uvc::UVCCameraExtendController>(EntryFor(*camera_));
    }
};

TEST_F(ExposureTest, CompensationUsesTheEncodingOfTheFirmware) {
    // New firmware gets EV times 100 as a little-endian 16-bit number, so -0.25 is -25, 0xFFE7,
    // sent as E7 FF. Old firmware gets EV times 10 in the low byte and 0 in the high byte, so -1.0
    // is -10, sent as F6 00. At the limits 400 EV is 40000, cut to 32767, and 13 EV is 130, cut to
    // 127. The read-back of 3.0 there comes from the camera's own limit, not from the bytes sent.
    struct Case {
        const char* firmware;
        float ev;
        Bytes wire;
        float read_back;
    } cases[] = {
        {kNewFirmware, -0.25f, {0xE7, 0xFF}, -0.25f},
        {kNewFirmware, -1.0f, {0x9C, 0xFF}, -1.0f},
        {kNewFirmware, 0.5f, {0x32, 0x00}, 0.5f},
        {kNewFirmware, 2.5f, {0xFA, 0x00}, 2.5f},
        {kOldFirmware, -0.25f, {0xFE, 0x00}, -0.2f},  // -2.5 cut toward zero
        {kOldFirmware, -1.0f, {0xF6, 0x00}, -1.0f},   // a signed byte, not 24.6
        {kOldFirmware, 0.5f, {0x05, 0x00}, 0.5f},
        {kOldFirmware, 0.25f, {0x02, 0x00}, 0.2f},
        {"1.0", -1.0f, {0xF6, 0x00}, -1.0f},  // unparsable text compares as 0.0.0.0.0: old
        // Out of range: clamped, never wrapped; the camera itself keeps to +-3 EV.
        {kNewFirmware, 400.0f, {0xFF, 0x7F}, 3.0f},
        {kNewFirmware, -std::numeric_limits<float>::infinity(), {0x00, 0x80}, -3.0f},
        {kOldFirmware, 13.0f, {0x7F, 0x00}, 3.0f},
        {kOldFirmware, -20.0f, {0x80, 0x00}, -3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " " + std::to_string(c.ev));
        UseFirmware(c.firmware);
        camera_->ClearJournal();
        ASSERT_TRUE(controller_->SetExposureCompensation(c.ev));
        EXPECT_EQ(OnlyWrite(kCompensation), c.wire);
        float ev = 99;
        ASSERT_TRUE(controller_->GetExposureCompensation(&ev));
        EXPECT_FLOAT_EQ(ev, c.read_back);
        // The version was read once and then kept.
        EXPECT_EQ(Wire(kDeviceInfo, SimOp::Get).size(), 1u);
    }
}

// NaN compares false with both limits, so clamping cannot bring it into range. It is refused
// before any request, the version read included, as the empty journal shows.
TEST_F(ExposureTest, CompensationRefusesNotANumber) {
    orlo_test::LogCapture log;
    EXPECT_FALSE(controller_->SetExposureCompensation(std::nanf("")));
    EXPECT_TRUE(log.contains("assert failed!")) << log.text();
    EXPECT_TRUE(camera_->Journal().empty());
}

TEST_F(ExposureTest, CompensationFailsWhileTheFirmwareVersionIsUnknown) {
    // Two failures are set up, one for each of the next two calls. Both get used up, which shows
    // that a failed version read is not kept and the next command tries again.
    camera_->FailNext(2, kGenFailure, SimMatch::Selector(kDeviceInfo, SimOp::Get));
    orlo_test::LogCapture log;
    EXPECT_FALSE(controller_->SetExposureCompensation(-1.0f));
    EXPECT_TRUE(Writes(kCompensation).empty());
    float ev = 7;
    EXPECT_FALSE(controller_->GetExposureCompensation(&ev));
    EXPECT_EQ(ev, 7);
    EXPECT_TRUE(log.contains("SetExposureCompensation: firmware version unknown")) << log.text();
    EXPECT_TRUE(log.contains("GetExposureCompensation: firmware version unknown")) << log.text();

    // Once the version can be read the commands work.
    EXPECT_TRUE(controller_->SetExposureCompensation(-1.0f));
    EXPECT_EQ(Family<sim::SimExposureState>().compensation_hundredths, -100);
}

// Falls by 3 from 1023, so no two values are equal and a misplaced chunk shows, and values above
// 255 need both bytes. With 257 values, the longest curve used here, the last is 1023 - 768 = 255;
// from 343 values on the result would wrap below zero.
std::vector<std::uint16_t> Ramp(std::size_t count) {
    std::vector<std::uint16_t> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<std::uint16_t>(1023 - i * 3));
    return values;
}

// Low byte first, so 1023 gives FF 03. The caller keeps from + count within values, as the index
// is not checked.
Bytes LeBytes(const std::vector<std::uint16_t>& values, std::size_t from, std::size_t count) {
    Bytes bytes;
    for (std::size_t i = from; i < from + count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(values[i] & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(values[i] >> 8));
    }
    return bytes;
}

// A chunk is 255 bytes: three of header and room for 126 values of two bytes, so 256 values split
// into 126 + 126 + 4. The header starts with the index of the first value. In the last chunk
// flag_a and flag_b follow; a 2 in the place of flag_a marks that more chunks come.
TEST_F(ExposureTest, FullToneCurveTravelsInThreeChunks) {
    const ExposureCurveData curve{Ramp(256), true, false};
    ASSERT_TRUE(controller_->SetExposureCurve(curve));
    const auto chunks = Writes(kCurve);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(Slice(chunks[0], 0, 3), (Bytes{0, 2, 0}));
    EXPECT_EQ(Slice(chunks[1], 0, 3), (Bytes{126, 2, 0}));
    EXPECT_EQ(Slice(chunks[2], 0, 3), (Bytes{252, 1, 0}));
    EXPECT_EQ(Slice(chunks[0], 3, 252), LeBytes(curve.values, 0, 126));
    EXPECT_EQ(Slice(chunks[1], 3, 252), LeBytes(curve.values, 126, 126));
    EXPECT_EQ(Slice(chunks[2], 3, 8), LeBytes(curve.values, 252, 4));
    // Behind the last chunk's 8 bytes the buffer still holds the second chunk.
    EXPECT_EQ(Slice(chunks[2], 11, 244), Slice(chunks[1], 11, 244));

    const auto exposure = Family<sim::SimExposureState>();
    EXPECT_TRUE(std::equal(curve.values.begin(), curve.values.end(), exposure.curve.begin()));
    EXPECT_EQ(exposure.curve_chunks, (std::vector<std::uint8_t>{0, 126, 252}));
    EXPECT_TRUE(exposure.curve_flag_a);
    EXPECT_FALSE(exposure.curve_flag_b);
}

// Both flags clear: the last chunk still carries its values, and a read
// selection afterwards is no chunk of that write.
TEST_F(ExposureTest, LastChunkWithBothFlagsClearKeepsItsValues) {
    const ExposureCurveData curve{Ramp(256), false, false};
    ASSERT_TRUE(controller_->SetExposureCurve(curve));
    // This equals the header that GetExposureCurve writes to select the last chunk for reading, so
    // those three bytes alone do not tell a write from a selection.
    EXPECT_EQ(Slice(Writes(kCurve)[2], 0, 3), (Bytes{252, 0, 0}));
    auto exposure = Family<sim::SimExposureState>();
    EXPECT_TRUE(std::equal(curve.values.begin(), curve.values.end(), exposure.curve.begin()));
    EXPECT_EQ(exposure.curve_chunks, (std::vector<std::uint8_t>{0, 126, 252}));
    EXPECT_FALSE(exposure.curve_flag_a);
    EXPECT_FALSE(exposure.curve_flag_b);

    ExposureCurveData read;
    ASSERT_TRUE(controller_->GetExposureCurve(&read));
    EXPECT_EQ(read.values, curve.values);
    EXPECT_EQ(Family<sim::SimExposureState>().curve_chunks, (std::vector<std::uint8_t>{0, 126, 252}));
}

TEST_F(ExposureTest, ShortToneCurvesAndRefusals) {
    // 100 values fit in one chunk, so the first is also the last and carries the flags. The
    // payload keeps its full length: 3 of header + 200 of values + 52 of zero fill = 255 bytes.
    ASSERT_TRUE(controller_->SetExposureCurve({Ramp(100), true, true}));
    const Bytes chunk = OnlyWrite(kCurve);
    ASSERT_EQ(chunk.size(), 255u);
    EXPECT_EQ(Slice(chunk, 0, 3), (Bytes{0, 1, 1}));
    EXPECT_EQ(Slice(chunk, 3, 200), LeBytes(Ramp(100), 0, 100));
    EXPECT_EQ(Slice(chunk, 203, 52), Bytes(52, 0));
    EXPECT_TRUE(Family<sim::SimExposureState>().curve_flag_b);

    camera_->ClearJournal();
    // No values at all and 257, one more than a full curve, are both refused before a request is
    // sent.
    EXPECT_FALSE(controller_->SetExposureCurve({{}, true, false}));
    {
        orlo_test::LogCapture log;
        EXPECT_FALSE(controller_->SetExposureCurve({Ramp(257), true, false}));
        EXPECT_TRUE(log.contains("assert failed! SetExposureCurve: 257 values")) << log.text();
    }
    EXPECT_TRUE(camera_->Journal().empty());
}

TEST_F(ExposureTest, FailedChunkEndsTheCurve) {
    // Let the first chunk through, fail the second.
    int sets = 0;
    // Armed while the first curve write is being handled, the failure hits the next one. The
    // counter sits last in the condition, so other requests do not raise it.
    camera_->SetRequestObserver([&](const sim::SimRequest& r) {
        if (r.id == kCurve && r.op == SimOp::Set && ++sets == 1) {
            camera_->FailNext(1, kGenFailure, SimMatch::Selector(kCurve, SimOp::Set));
        }
    });
    EXPECT_FALSE(controller_->SetExposureCurve({Ramp(256), true, false}));
    // The observer refers to the local counter, so it must be gone before the test returns.
    camera_->SetRequestObserver({});
    // The third chunk is not sent, and the camera keeps the first: a failure midway leaves the
    // curve partly written.
    EXPECT_EQ(Wire(kCurve, SimOp::Set).size(), 2u);
    EXPECT_EQ(Family<sim::SimExposureState>().curve_chunks, (std::vector<std::uint8_t>{0}));
}

TEST_F(ExposureTest, ToneCurveReadsBackChunkByChunk) {
    const auto values = Ramp(256);
    camera_->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& exposure) {
        std::copy(values.begin(), values.end(), exposure.curve.begin());
        exposure.curve_flag_b = true;
    });
    ExposureCurveData curve;
    // The old values must be replaced, not appended to, and flag_a must keep what the caller set.
    curve.flag_a = true;
    curve.values = {1, 2, 3};
    ASSERT_TRUE(controller_->GetExposureCurve(&curve));
    EXPECT_EQ(curve.values, values);
    EXPECT_TRUE(curve.flag_b);
    EXPECT_TRUE(curve.flag_a);  // not read

    // Each chunk is read with a pair of requests: a write that selects its first value, then a get
    // that returns it.
    const auto selects = Writes(kCurve);
    ASSERT_EQ(selects.size(), 3u);
    EXPECT_EQ(Slice(selects[0], 0, 3), (Bytes{0, 0, 0}));
    EXPECT_EQ(Slice(selects[1], 0, 3), (Bytes{126, 0, 0}));
    EXPECT_EQ(Slice(selects[2], 0, 3), (Bytes{252, 0, 0}));
    EXPECT_EQ(Wire(kCurve, SimOp::Get).size(), 3u);
    // Selecting a chunk to read leaves the camera's curve alone.
    const auto exposure = Family<sim::SimExposureState>();
    EXPECT_TRUE(std::equal(values.begin(), values.end(), exposure.curve.begin()));
    EXPECT_TRUE(exposure.curve_chunks.empty());

    camera_->FailNext(1, kGenFailure, SimMatch::Selector(kCurve, SimOp::Get));
    ExposureCurveData untouched;
    EXPECT_FALSE(controller_->GetExposureCurve(&untouched));
    EXPECT_TRUE(untouched.values.empty());
}

// On the wire each axis has direction before speed, the reverse of the {speed, direction}
// arguments: {19, 255} becomes FF 13. Only low bytes are sent, so 0x10A becomes 0A and 0x1FF
// becomes FF, which reads back as 255, not -1.
TEST_F(ExposureTest, PanTiltSpeedBytes) {
    ASSERT_TRUE(controller_->SetPanTiltSpeed({19, 255}, {0, 0}));
    ASSERT_TRUE(controller_->SetPanTiltSpeed({0x10A, 1}, {5, 0x1FF}));  // the low bytes travel
    EXPECT_EQ(Writes(kSpeed), (std::vector<Bytes>{{0xFF, 0x13, 0x00, 0x00}, {0x01, 0x0A, 0xFF, 0x05}}));
    int pan[2] = {-1, -1}, tilt[2] = {-1, -1};
    ASSERT_TRUE(controller_->GetPanTiltSpeed(pan, tilt));
    EXPECT_EQ(pan[0], 10);  // {speed, direction}
    EXPECT_EQ(pan[1], 1);
    EXPECT_EQ(tilt[0], 5);
    EXPECT_EQ(tilt[1], 255);

    // A direction the gimbal does not know is refused.
    EXPECT_FALSE(controller_->SetPanTiltSpeed({3, 7}, {0, 0}));
    EXPECT_EQ(Family<sim::SimMotionState>().pan_speed, 10);
}

// Numbers travel with the low byte first. Positions take 32 bits each, so -723 is 0xFFFFFD2D and
// goes out as 2D FD FF FF; the center bias takes 16 bits each, so 300 is 0x012C, sent as 2C 01.
// ISO 0x10320 loses its upper part and leaves 0x0320, which is 800.
TEST_F(ExposureTest, ValueSelectorsRoundTrip) {
    ASSERT_TRUE(controller_->SetPanTiltPosition(-723, 361));
    EXPECT_EQ(OnlyWrite(kPosition), (Bytes{0x2D, 0xFD, 0xFF, 0xFF, 0x69, 0x01, 0x00, 0x00}));
    clock().Advance(std::chrono::seconds(1));  // the gimbal's travel
    int pan = 0, tilt = 0;
    ASSERT_TRUE(controller_->GetPanTiltPosition(&pan, &tilt));
    EXPECT_EQ(pan, -723);
    EXPECT_EQ(tilt, 361);

    ASSERT_TRUE(controller_->SetCenterBias(-2, 300));
    EXPECT_EQ(OnlyWrite(kCenterBias), (Bytes{0xFE, 0xFF, 0x2C, 0x01}));
    std::int16_t first = 0, second = 0;
    ASSERT_TRUE(controller_->GetCenterBias(&first, &second));
    EXPECT_EQ(first, -2);
    EXPECT_EQ(second, 300);

    ASSERT_TRUE(controller_->SetIso(0x10320));  // the low 16 bits travel
    EXPECT_EQ(OnlyWrite(kIso), (Bytes{0x20, 0x03}));
    std::int16_t iso = 0;
    ASSERT_TRUE(controller_->GetIso(&iso));
    EXPECT_EQ(iso, 800);

    camera_->WithFamily<sim::SimStreamState>([](sim::SimStreamState& s) {
        s.width = 1280;
        s.height = 720;
        s.fps = 60;
    });
    int width = 0, height = 0;
    std::int16_t fps = 0;
    ASSERT_TRUE(controller_->GetCameraResolution(&width, &height, &fps));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(fps, 60);
}

TEST_F(ExposureTest, SwitchSelectorsWriteTheirCodes) {
    ASSERT_TRUE(controller_->EnableAutoExposure(false));
    ASSERT_TRUE(controller_->EnableAutoExposure(true));
    // Auto exposure uses 1 for off and 2 for on, unlike the 0 and 1 of audio denoise.
    EXPECT_EQ(Writes(kAutoExposure), (std::vector<Bytes>{{0x01}, {0x02}}));
    ASSERT_TRUE(controller_->EnableAudioDenoise(false));
    ASSERT_TRUE(controller_->EnableAudioDenoise(true));
    EXPECT_EQ(Writes(kAudioDenoise), (std::vector<Bytes>{{0x00}, {0x01}}));

    // Reading is strict for one and loose for the other: of the codes tried, auto exposure is on
    // for 2 alone, so 3 reads as off, while denoise takes 5 as on.
    struct Case {
        std::uint32_t selector;
        std::uint8_t byte;
        bool on;
    } cases[] = {{kAutoExposure, 1, false}, {kAutoExposure, 2, true}, {kAutoExposure, 3, false},
                 {kAudioDenoise, 0, false}, {kAudioDenoise, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.selector) + ":" + std::to_string(c.byte));
        camera_->SetReplyOverride(c.selector, Bytes{c.byte});
        // Starts as the opposite of the expected value, so a getter that leaves it alone fails.
        bool on = !c.on;
        ASSERT_TRUE(c.selector == kAutoExposure ? controller_->GetAutoExposure(&on)
                                                : controller_->GetAudioDenoise(&on));
        EXPECT_EQ(on, c.on);
    }
}

TEST_F(ExposureTest, SimpleClassAndReadOnlyStorageLeaveTheVideoList) {
    struct Case {
        std::function<bool(uvc::UVCCameraExtendController&)> call;
        std::uint8_t code;
        sim::Personality personality;
        bool read_only;
    } cases[] = {
        {[](auto& c) { return c.SwitchSimpleClass(); }, 3, sim::Personality::SimpleClass, false},
        {[](auto& c) { return c.SwitchMscReadOnlyClass(); }, 4, sim::Personality::MassStorage, true},
    };
    for (const auto& c : cases) {
        // The previous case left its camera outside the video list, so each case starts over with
        // an emptied registry and a new camera; camera_ is replaced because OnlyWrite and Family
        // work on it.
        registry().Reset();
        camera_ = AddCamera();
        uvc::UVCCameraExtendController controller(EntryFor(*camera_));
        int changes = 0;
        registry().AddListener([&] { ++changes; });
        ASSERT_EQ(ListDevices().size(), 1u);

        ASSERT_TRUE(c.call(controller));
        EXPECT_EQ(OnlyWrite(kUsbClass), Bytes{c.code});
        EXPECT_EQ(camera_->personality(), c.personality);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(ListDevices().empty());
        const auto usb = Family<sim::SimUsbPersonalityState>();
        EXPECT_EQ(usb.storage_read_only, c.read_only);
        EXPECT_EQ(usb.restarts, std::vector<sim::Personality>{c.personality});
        // The old device is gone for this controller.
        bool on = false;
        EXPECT_FALSE(controller.GetAudioDenoise(&on));
    }
}

TEST_F(ExposureTest, StorageModeReportsSuccessOnceTheRequestWasSent) {
    camera_->FailNext(1, kGenFailure, SimMatch::Selector(kPhotoStorage, SimOp::Set));
    EXPECT_TRUE(controller_->SwitchStorageMode());  // the camera may drop off before answering
    // The call above reported true although the camera did not switch, so a caller cannot take
    // that result as proof of the new mode.
    EXPECT_EQ(camera_->personality(), sim::Personality::Uvc);

    EXPECT_TRUE(controller_->SwitchStorageMode());
    EXPECT_EQ(Writes(kPhotoStorage).back(), Bytes{2});
    EXPECT_EQ(camera_->personality(), sim::Personality::MassStorage);
    EXPECT_FALSE(Family<sim::SimUsbPersonalityState>().storage_read_only);

    // A controller that cannot find the camera any more reports false.
    uvc::UVCCameraExtendController late(EntryFor(*camera_));
    EXPECT_FALSE(late.SwitchStorageMode());
}

TEST_F(ExposureTest, PhotoModeIsSetOnlyWhenNotYetOn) {
    bool was_photo = true;
    {
        orlo_test::LogCapture log;
        ASSERT_TRUE(controller_->SwitchPhotoMode(&was_photo));
        EXPECT_FALSE(was_photo);
        EXPECT_TRUE(log.contains("set photo mode")) << log.text();
    }
    EXPECT_EQ(OnlyWrite(kPhotoStorage), Bytes{1});
    EXPECT_EQ(camera_->personality(), sim::Personality::Uvc);
    ASSERT_TRUE(controller_->SwitchPhotoMode(&was_photo));
    EXPECT_TRUE(was_photo);
    // Still the one write of the first call: the second read the mode, found it on and sent
    // nothing.
    EXPECT_EQ(Writes(kPhotoStorage).size(), 1u);

    // A failed write after a good read still reports true.
    camera_->WithFamily<sim::SimUsbPersonalityState>([](auto& usb) { usb.photo_storage_mode = 0; });
    camera_->FailNext(1, kGenFailure, SimMatch::Selector(kPhotoStorage, SimOp::Set));
    EXPECT_TRUE(controller_->SwitchPhotoMode(&was_photo));

    camera_->FailNext(1, kGenFailure, SimMatch::Selector(kPhotoStorage, SimOp::Get));
    orlo_test::LogCapture log;
    // On a failed read the mode is unknown, so the output has to keep what the caller put there.
    was_photo = true;
    EXPECT_FALSE(controller_->SwitchPhotoMode(&was_photo));
    EXPECT_TRUE(was_photo);
    EXPECT_TRUE(log.contains("get cur photo mode failed")) << log.text();
}

TEST_F(ExposureTest, EveryCommandNeedsTheInterface) {
    sim::SimCameraIdentity identity = camera_->identity();
    // The rest of the identity is copied from camera_, so the commands fail for lack of the
    // control interface alone. The cleared path and new instance id keep the two cameras from
    // sharing one device path.
    identity.offers_ks_control = false;
    identity.device_path.clear();
    identity.instance_id = "6&0badf00d&0&0000";
    auto mute = sim::SimCamera::Create(identity);
    registry().Add(mute);
    uvc::UVCCameraExtendController c(EntryFor(*mute));

    VideoMode mode;
    VideoModeInfo info;
    int i = 0, pan[2], tilt[2];
    bool b = false;
    std::int16_t s = 0;
    float f = 0;
    std::vector<UVCRect> persons;
    std::vector<DrawBoxInfo> boxes;
    std::map<int, bool> bits;
    std::map<int, int> config;
    RegionInfo region;
    ExposureCurveData curve{{1, 2}, true, false};
    PTZVersionInfo version;
    const float point[2] = {0, 0};
    const std::uint8_t payload[3] = {1, 2, 3};
    std::uint8_t flags[3];
    // The closures share the variables above by reference; their contents do not matter, since
    // only the return value is checked.
    const std::function<bool()> calls[] = {
        [&] { return c.SetVideoMode(VideoMode::Normal, info); }, [&] { return c.GetVideoMode(&mode, &info); },
        [&] { return c.SetCompositionStyle(1); }, [&] { return c.GetCompositionStyle(&i); },
        [&] { return c.SetTrackingSpeed(1); }, [&] { return c.GetTrackingSpeed(&i); },
        [&] { return c.GetTrackObjList(&persons); }, [&] { return c.SetTrackTarget(point); },
        [&] { return c.SetDrawBoxType(1); }, [&] { return c.GetDrawBoxInfo(&i, &boxes); },
        [&] { return c.EnableGestureWork(1, true); }, [&] { return c.GetGestureStatus(&bits); },
        [&] { return c.SetGestureConfig(0, 1); }, [&] { return c.GetGestureConfig(&config); },
        [&] { return c.EnableExtendFuncWork(1, true); }, [&] { return c.GetExtendFuncStatus(&bits); },
        [&] { return c.EnableAllGestures(true); }, [&] { return c.EnableVerticalMode(true); },
        [&] { return c.SetRegionMode(1); }, [&] { return c.GetRegionInfo(&i, &region); },
        [&] { return c.SetExposureCompensation(1); }, [&] { return c.GetExposureCompensation(&f); },
        [&] { return c.SetIso(100); }, [&] { return c.GetIso(&s); },
        [&] { return c.EnableAutoExposure(true); }, [&] { return c.GetAutoExposure(&b); },
        [&] { return c.SetExposureCurve(curve); }, [&] { return c.GetExposureCurve(&curve); },
        [&] { return c.SetPanTiltSpeed({1, 1}, {1, 1}); }, [&] { return c.GetPanTiltSpeed(pan, tilt); },
        [&] { return c.GetPanTiltPosition(&i, &i); }, [&] { return c.SetPanTiltPosition(1, 1); },
        [&] { return c.SetCenterBias(1, 1); }, [&] { return c.GetCenterBias(&s, &s); },
        [&] { return c.GetCameraResolution(&i, &i, &s); }, [&] { return c.EnableAudioDenoise(true); },
        [&] { return c.GetAudioDenoise(&b); }, [&] { return c.SwitchSimpleClass(); },
        [&] { return c.SwitchMscReadOnlyClass(); }, [&] { return c.SwitchPhotoMode(&b); },
        [&] { return c.SwitchStorageMode(); }, [&] { return c.GetPTZVersionInfo(&version); },
        [&] { return c.SendGimbalCommand30(); }, [&] { return c.QueryGimbalCommand30(&i); },
        [&] { return c.SendGimbalCommand32(payload); }, [&] { return c.SendGimbalCommand41(); },
        [&] { return c.ExchangeGimbalParam(&b, flags, &b, 1, 1); },
    };
    orlo_test::LogCapture log;
    // The closures carry no name, so the index in the message is what identifies a failing
    // command.
    for (std::size_t n = 0; n < std::size(calls); ++n) EXPECT_FALSE(calls[n]()) << "call " << n;
    EXPECT_TRUE(mute->Journal().empty());
    // This message belongs to a read that was sent and failed. Its absence shows that
    // SwitchPhotoMode gave up earlier, when it got no interface.
    EXPECT_FALSE(log.contains("get cur photo mode failed")) << log.text();
}

}  // namespace
