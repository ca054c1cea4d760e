// The gimbal command channel: CRC, frames on the wire, replies, and the
// simulated gimbal's own frame checks.
#include <gtest/gtest.h>

#include <chrono>

#include <cstring>
#include <functional>

#include "extension_command_fixture.h"
#include "log_capture.h"
#include "port/sim/sim_gimbal.h"
#include "port/sim/sim_motion_selectors.h"
#include "win/device/dshow_helper.h"
#include "win/motion/gimbal_frame.h"
#include "win/uvc_camera_win.h"

namespace {

using orlo_test::Bytes;
using orlo_test::ExtensionCommandTest;
using orlo_test::kGenFailure;
using orlo_test::Slice;
using sim::SimMatch;
using sim::SimOp;

// Drives the gimbal commands of the camera controller against a simulated camera and checks both
// ends of the exchange. A command becomes a frame of sync bytes A5 D0, command, payload length,
// payload and a low-byte-first CRC, zero-padded to 255 bytes and written to selector 4. Commands
// that expect an answer then read the same selector. Tests set up or inspect the simulated
// gimbal's state and use the journal of requests to see what crossed the wire. The last fixture
// skips the controller and writes raw frames, to exercise the simulator's own checks.
constexpr std::uint32_t kGimbal = 4;

// Keeps the byte under test apart from the data, as CalcFrameCrc16 takes it: the extra byte is
// folded in last and is never part of the frame.
std::uint16_t Crc(const Bytes& bytes, std::uint8_t extra) {
    return CalcFrameCrc16(bytes.data(), static_cast<std::uint16_t>(bytes.size()), extra);
}

TEST(GimbalCrc, MatchesTheChecksOfItsParameters) {
    // The extra byte goes through the same update, so "12345678" + '9' is the
    // plain CRC-16/MCRF4XX of "123456789".
    EXPECT_EQ(Crc({'1', '2', '3', '4', '5', '6', '7', '8'}, '9'), 0x6F91);
    // Header of command 0x30 with an empty payload. The result 0x5B3B goes out low byte first,
    // which is the 3B 5B ending the 0x30 frame in EachCommandWritesItsFrame.
    EXPECT_EQ(Crc({0xA5, 0xD0, 0x30, 0x00}, kGimbalCrcTail), 0x5B3B);
    EXPECT_EQ(Crc({0xA5, 0xD0, 0x03, 0x00}, kGimbalCrcTail), 0x32F1);
    EXPECT_EQ(Crc({}, kGimbalCrcTail), 0xD672);  // 0xFFFF updated with 0x2F alone
}

// The largest payload fills the selector exactly: 4 header bytes + 249 payload bytes = 253, and
// the CRC takes indexes 253 and 254 of the 255. One byte more has to be refused, since its CRC
// would end past the array.
TEST(GimbalCrc, FramesDoNotOverflowThePayload) {
    ExtensionUnitPayload frame;
    const Bytes most(kGimbalMaxPayload, 0x11);
    ASSERT_TRUE(BuildGimbalFrame(0x04, most.data(), most.size(), &frame));
    EXPECT_EQ(frame[3], 249);
    // 253 bytes are covered: header and payload, without the CRC itself.
    const std::uint16_t crc = CalcFrameCrc16(frame.data(), 253, kGimbalCrcTail);
    EXPECT_EQ(frame[253], crc & 0xFF);
    EXPECT_EQ(frame[254], crc >> 8);
    const Bytes too_many(kGimbalMaxPayload + 1, 0x11);
    EXPECT_FALSE(BuildGimbalFrame(0x04, too_many.data(), too_many.size(), &frame));
}

class GimbalTest : public ExtensionCommandTest {
protected:
    // Returned by value, so a test that compares several fields after one exchange can keep one
    // result. Changes to the simulated gimbal go through WithFamily instead.
    sim::SimGimbalState Gimbal() { return Family<sim::SimGimbalState>(); }

    // A reply frame laid over the camera's answer.
    void ReplyWith(const Bytes& frame) { camera_->SetReplyOverride(kGimbal, frame); }
};

// Each case holds the complete frame, so a change of command byte, length, byte order or CRC shows
// up here. A parameter count of 0 turns ExchangeGimbalParam into the query 0x40, which has no
// payload, so the 77 passed with it appears nowhere. A count of 1 sends 0x04 with the value as
// four little-endian bytes.
TEST_F(GimbalTest, EachCommandWritesItsFrame) {
    const std::uint8_t payload32[3] = {1, 2, 3};
    bool ok = false, valid = false;
    std::uint8_t flags[3] = {};
    PTZVersionInfo version;
    struct Case {
        const char* name;
        // The calls capture the locals above by reference, so those must stay alive until the loop
        // has run.
        std::function<bool()> call;
        Bytes frame;
        bool reads;
    } cases[] = {
        {"version", [&] { return controller_->GetPTZVersionInfo(&version); }, {0xA5, 0xD0, 0x03, 0x00, 0xF1, 0x32},
         true},
        {"0x30", [&] { return controller_->SendGimbalCommand30(); }, {0xA5, 0xD0, 0x30, 0x00, 0x3B, 0x5B}, false},
        {"0x32", [&] { return controller_->SendGimbalCommand32(payload32); },
         {0xA5, 0xD0, 0x32, 0x03, 0x01, 0x02, 0x03, 0xF9, 0xEA}, false},
        {"0x41", [&] { return controller_->SendGimbalCommand41(); }, {0xA5, 0xD0, 0x41, 0x00, 0x3F, 0x81}, false},
        {"parameter query", [&] { return controller_->ExchangeGimbalParam(&ok, flags, &valid, 0, 77); },
         {0xA5, 0xD0, 0x40, 0x00, 0xE3, 0xDB}, true},
        {"one parameter", [&] { return controller_->ExchangeGimbalParam(&ok, flags, &valid, 1, 1); },
         {0xA5, 0xD0, 0x04, 0x04, 0x01, 0x00, 0x00, 0x00, 0xEE, 0x57}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // OnlyWrite and the count of reads below look at the journal, which would otherwise still
        // hold the previous case's requests.
        camera_->ClearJournal();
        ASSERT_TRUE(c.call());
        const Bytes sent = OnlyWrite(kGimbal);
        ASSERT_EQ(sent.size(), 255u);
        EXPECT_EQ(Slice(sent, 0, c.frame.size()), c.frame);
        // The rest of the 255 bytes must be zero, so no stale bytes follow a short frame.
        EXPECT_EQ(Slice(sent, c.frame.size(), 255 - c.frame.size()), Bytes(255 - c.frame.size(), 0));
        // Commands without a result must not read: the answer stays in the gimbal for a separate
        // query.
        EXPECT_EQ(Wire(kGimbal, SimOp::Get).size(), c.reads ? 1u : 0u);
        EXPECT_EQ(Gimbal().commands.back(), c.frame[2]);
    }
    // These totals cover all the cases, because clearing the journal leaves the gimbal's state
    // alone.
    EXPECT_EQ(Gimbal().rejected_frames, 0);
    EXPECT_EQ(Gimbal().command41_count, 1);
    EXPECT_EQ(Gimbal().command32_payload, (std::array<std::uint8_t, 3>{1, 2, 3}));
}

// The reply's length byte 0x21 is 33: four bytes of little-endian version (0a 00 00 00 is 10) and
// 29 data bytes, which makes data[28] the last one. Giving every data byte its own value exposes a
// shifted copy.
TEST_F(GimbalTest, VersionComesFromTheReply) {
    camera_->WithFamily<sim::SimGimbalState>([](sim::SimGimbalState& g) {
        g.version = 10;
        for (std::size_t i = 0; i < g.version_data.size(); ++i) g.version_data[i] = static_cast<std::uint8_t>(0x60 + i);
    });
    PTZVersionInfo info;
    orlo_test::LogCapture log;
    ASSERT_TRUE(controller_->GetPTZVersionInfo(&info));
    EXPECT_EQ(info.version, 10u);
    EXPECT_EQ(info.data[0], 0x60);
    EXPECT_EQ(info.data[28], 0x60 + 28);
    EXPECT_TRUE(log.contains("GetDeviceInfo: a5 d0 03 21 0a 00 00 00 60 61 ")) << log.text();

    const auto wire = camera_->Journal();
    // Each transfer is preceded by a size query, so the transfers themselves sit at indexes 1 and
    // 3.
    ASSERT_EQ(wire.size(), 4u);  // size query, write, size query, read
    EXPECT_EQ(wire[1].op, SimOp::Set);
    EXPECT_EQ(wire[3].op, SimOp::Get);
}

// Six bytes hold the 4-byte header and only half of the version number. The call must fail before
// it stores anything, which the preset 77 shows.
TEST_F(GimbalTest, ShortVersionReplyIsAnError) {
    camera_->LimitDelivery(kGimbal, 6);
    PTZVersionInfo info;
    info.version = 77;
    orlo_test::LogCapture log;
    EXPECT_FALSE(controller_->GetPTZVersionInfo(&info));
    EXPECT_EQ(info.version, 77u);
    EXPECT_TRUE(log.contains("GetPTZVersionInfo: reply of 6 bytes holds no version")) << log.text();
}

// An answer read after a failed write would belong to some earlier command. Both calls must
// therefore stop at the write and leave the caller's preset outputs as they were.
TEST_F(GimbalTest, FailedWriteSkipsTheRead) {
    PTZVersionInfo info;
    info.version = 5;
    bool ok = false, valid = true;
    std::uint8_t flags[3] = {9, 9, 9};
    // Two failures are armed, one for the write of each call below.
    camera_->FailNext(2, kGenFailure, SimMatch::Selector(kGimbal, SimOp::Set));
    EXPECT_FALSE(controller_->GetPTZVersionInfo(&info));
    EXPECT_FALSE(controller_->ExchangeGimbalParam(&ok, flags, &valid, 1, 3));
    EXPECT_TRUE(Wire(kGimbal, SimOp::Get).empty());
    EXPECT_EQ(info.version, 5u);
    EXPECT_TRUE(valid);
    EXPECT_EQ(flags[0], 9);
}

TEST_F(GimbalTest, Command30AnswerIsReadSeparately) {
    camera_->WithFamily<sim::SimGimbalState>([](sim::SimGimbalState& g) { g.command30_value = 0xC8; });
    int value = -1;
    EXPECT_FALSE(controller_->QueryGimbalCommand30(&value));  // nothing asked yet: no answer
    EXPECT_EQ(value, -1);
    ASSERT_TRUE(controller_->SendGimbalCommand30());
    ASSERT_TRUE(controller_->QueryGimbalCommand30(&value));
    // The answer byte is unsigned: 0xC8 gives 200, not -56.
    EXPECT_EQ(value, 200);
    EXPECT_EQ(Writes(kGimbal).size(), 1u);  // the query writes nothing

    // The reply belongs to the last command: another one in between takes its place.
    ASSERT_TRUE(controller_->SendGimbalCommand41());
    // The query does not compare the command byte, so the answer to 0x41 passes for one to 0x30
    // and yields 0. A caller has to query before it sends another command.
    ASSERT_TRUE(controller_->QueryGimbalCommand30(&value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(controller_->SendGimbalCommand32(std::array<std::uint8_t, 3>{}.data()));
    // Byte 2 of a reply repeats the command it answers.
    EXPECT_EQ(Gimbal().reply[2], 0x32);
}

// The return value says that the exchange took place, while ok carries the gimbal's status: 0 is
// success, 1 is not. The flags are the inverted fault bits: 0x05 has bits 0 and 2 set, so the
// flags become 0, 1, 0, and with no fault they are all 1.
TEST_F(GimbalTest, ParameterExchange) {
    camera_->WithFamily<sim::SimGimbalState>([](sim::SimGimbalState& g) { g.param_fault_bits = 0x05; });
    bool ok = false, valid = false;
    std::uint8_t flags[3] = {9, 9, 9};
    ASSERT_TRUE(controller_->ExchangeGimbalParam(&ok, flags, &valid, 0, 0));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Bytes(flags, flags + 3), (Bytes{0, 1, 0}));
    EXPECT_TRUE(valid);

    camera_->WithFamily<sim::SimGimbalState>([](sim::SimGimbalState& g) {
        g.param_fault_bits = 0;
        g.param_status = 1;
    });
    // 62 parameters of four bytes make a payload of 248, within the limit of 249. The 63 tried
    // below would need 252.
    ASSERT_TRUE(controller_->ExchangeGimbalParam(&ok, flags, &valid, 62, -5));  // the largest frame
    EXPECT_FALSE(ok);
    EXPECT_EQ(Bytes(flags, flags + 3), (Bytes{1, 1, 1}));
    EXPECT_TRUE(valid);
    const auto gimbal = Gimbal();
    EXPECT_EQ(gimbal.param_value, -5);
    EXPECT_EQ(gimbal.param_count, 62);
    EXPECT_EQ(gimbal.rejected_frames, 0);

    orlo_test::LogCapture log;
    EXPECT_FALSE(controller_->ExchangeGimbalParam(&ok, flags, &valid, 63, 1));
    EXPECT_TRUE(log.contains("assert failed! ExchangeGimbalParam: 63 parameters")) << log.text();
    // Just the two accepted exchanges reached the wire; the refused one stopped before its write.
    EXPECT_EQ(Wire(kGimbal, SimOp::Set).size(), 2u);
}

// A reply is judged by its length byte alone: a damaged length rejects it,
// other damage (sync, CRC) does not.
TEST_F(GimbalTest, ReplyIsJudgedByItsLengthByte) {
    // Only a length of 1 answers the query. The value starts at -1 so that a rejected reply can be
    // seen to store nothing.
    struct Case {
        const char* name;
        Bytes reply;
        bool query_ok;
        int value;
    } cases[] = {
        {"answer 0xC8", {0xA5, 0xD0, 0x30, 0x01, 0xC8, 0x00, 0x00}, true, 200},
        {"damaged sync and CRC still used", {0x00, 0x00, 0x30, 0x01, 0x07, 0xDE, 0xAD}, true, 7},
        {"length 0", {0xA5, 0xD0, 0x30, 0x00, 0xC8}, false, -1},
        {"length damaged to 2", {0xA5, 0xD0, 0x30, 0x02, 0xC8, 0x00}, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyWith(c.reply);
        int value = -1;
        EXPECT_EQ(controller_->QueryGimbalCommand30(&value), c.query_ok);
        EXPECT_EQ(value, c.value);
    }

    bool ok = false, valid = true;
    std::uint8_t flags[3] = {9, 9, 9};
    // The three payload bytes are status 0, fault bits 0x05 and a validity byte of 1, which ends
    // up in valid.
    ReplyWith({0xA5, 0xD0, 0x40, 0x03, 0x00, 0x05, 0x01});
    ASSERT_TRUE(controller_->ExchangeGimbalParam(&ok, flags, &valid, 0, 0));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Bytes(flags, flags + 3), (Bytes{0, 1, 0}));
    EXPECT_TRUE(valid);

    ok = false;
    flags[0] = flags[1] = flags[2] = 9;
    ReplyWith({0xA5, 0xD0, 0x04, 0x03, 0x00, 0x00, 0x01});  // length 3 answers no single parameter
    // An unfitting reply still counts as a completed exchange. The call returns true, clears valid
    // and leaves the flags alone, so callers must look at valid before they use the flags.
    ASSERT_TRUE(controller_->ExchangeGimbalParam(&ok, flags, &valid, 1, 1));
    EXPECT_FALSE(ok);
    EXPECT_EQ(flags[0], 9);
    EXPECT_FALSE(valid);
}

// Frames written straight to selector 4, past the library's frame builder.
TEST_F(GimbalTest, Command32DrivesTheSameGimbalAsTheSpeedSelector) {
    // The third byte is the speed step, the same 5 that is passed to SimDegreesPerSecond below.
    // Both 255 bytes move their axis in the positive direction.
    const std::uint8_t left_and_up[3] = {255, 255, 5};
    ASSERT_TRUE(controller_->SendGimbalCommand32(left_and_up));
    clock().Advance(std::chrono::seconds(1));
    const std::uint8_t stop[3] = {0, 0, 1};
    ASSERT_TRUE(controller_->SendGimbalCommand32(stop));
    // A second after the stop must add nothing, so the position still equals one second of travel.
    clock().Advance(std::chrono::seconds(1));
    int pan = 0, tilt = 0;
    ASSERT_TRUE(controller_->GetPanTiltPosition(&pan, &tilt));
    const int moved = static_cast<int>(sim::SimDegreesPerSecond(5) * sim::kSimArcSecondsPerDegree);
    EXPECT_EQ(pan, moved);
    EXPECT_EQ(tilt, moved);
}

class GimbalResponderTest : public GimbalTest {
protected:
    // Sends bytes as they are, zero-padded to the selector's size. The frame must not be longer
    // than the payload, because the copy has no bound of its own.
    HRESULT WriteRaw(Bytes frame) {
        std::shared_ptr<port::CaptureFilter> filter;
        // Compared with S_OK because FindCaptureDevice reports a missing device as S_FALSE, which
        // FAILED would let through.
        if (FindCaptureDevice(EntryFor(*camera_), &filter) != S_OK) return E_FAIL;
        auto ks = filter->QueryKsControl();
        ExtensionUnitPayload payload{};
        std::copy(frame.begin(), frame.end(), payload.begin());
        return WriteExtensionUnit(ks.get(), kGimbal, payload);
    }
};

// Every case damages one valid frame in one way. A length of 250 would need 4 + 250 + 2 = 256
// bytes, one more than the selector holds.
TEST_F(GimbalResponderTest, BadFramesAreRejected) {
    ExtensionUnitPayload good;
    ASSERT_TRUE(BuildGimbalFrame(0x30, nullptr, 0, &good));
    // An empty payload leaves six bytes: four of header and two of CRC.
    const Bytes valid(good.begin(), good.begin() + 6);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"CRC low byte", [](Bytes& f) { f[4] ^= 0x01; }},
        {"CRC high byte", [](Bytes& f) { f[5] ^= 0x80; }},
        {"command byte", [](Bytes& f) { f[2] = 0x31; }},
        {"sync word", [](Bytes& f) { f[0] = 0x5A; }},
        {"length past the selector", [](Bytes& f) { f[3] = 250; }},
        {"all zeros", [](Bytes& f) { std::fill(f.begin(), f.end(), 0); }},
    };
    int rejected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good command first gives the gimbal an answer that the bad frame can then displace.
        ASSERT_TRUE(controller_->SendGimbalCommand30());
        Bytes frame = valid;
        c.damage(frame);
        EXPECT_TRUE(FAILED(WriteRaw(frame)));
        // The counter shows that the gimbal itself refused the frame; a failed device lookup in
        // WriteRaw would also return an error but would not count.
        EXPECT_EQ(Gimbal().rejected_frames, ++rejected);
        // The earlier answer is gone, not mistaken for the bad frame's.
        int value = -1;
        EXPECT_FALSE(controller_->QueryGimbalCommand30(&value));
    }
    // The undamaged frame passes along the same path, so the rejections above come from the
    // damage.
    EXPECT_EQ(WriteRaw(valid), S_OK);
    int value = -1;
    EXPECT_TRUE(controller_->QueryGimbalCommand30(&value));
}

// A well-formed frame that the gimbal cannot act on is accepted as a write, gets no reply and does
// not count as rejected. That differs from a damaged frame, whose write fails.
TEST_F(GimbalResponderTest, UnknownCommandsGetNoAnswer) {
    ExtensionUnitPayload frame;
    const std::uint8_t extra[1] = {1};
    ASSERT_TRUE(BuildGimbalFrame(0x77, nullptr, 0, &frame));  // unknown command
    EXPECT_EQ(WriteRaw(Bytes(frame.begin(), frame.end())), S_OK);
    EXPECT_TRUE(Gimbal().reply.empty());
    ASSERT_TRUE(BuildGimbalFrame(0x30, extra, 1, &frame));  // known command, wrong length
    EXPECT_EQ(WriteRaw(Bytes(frame.begin(), frame.end())), S_OK);
    EXPECT_TRUE(Gimbal().reply.empty());
    EXPECT_EQ(Gimbal().rejected_frames, 0);
}

}  // namespace
