// Video modes, tracking, boxes, gestures and the feature word against the
// simulated camera: the bytes on the wire, the camera's state and the log.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <tuple>

#include "extension_command_fixture.h"
#include "log_capture.h"
#include "port/bytes.h"
#include "port/sim/sim_ai_selectors.h"
#include "win/uvc_camera_win.h"

namespace {

using orlo_test::Bytes;
using orlo_test::ExtensionCommandTest;
using orlo_test::kGenFailure;
using orlo_test::Slice;
using sim::SimMatch;
using sim::SimOp;

// Selector numbers of the extension unit. The tests use them to pick writes out of the journal, to
// resize a selector and to aim a fault at one of them, so a wrong number here would make a check
// look at another command's traffic.
constexpr std::uint32_t kVideoMode = 2, kGesture = 5, kGestureConfig = 6, kDrawBox = 8, kRegion = 15,
                        kTrackingSpeed = 18, kComposition = 19, kPersons = 20, kTarget = 21, kExtendFunc = 27;

// The cast to unsigned keeps the two's complement bits, so -1 becomes FF FF FF FF. The not-set
// position 3610 is 0x0E1A and becomes 1A 0E 00 00, the four bytes the first layout case spells out
// by hand.
Bytes Le32(std::int32_t value) {
    Bytes bytes(4);
    port::PutLe32(bytes.data(), static_cast<std::uint32_t>(value));
    return bytes;
}

// The length of the whiteboard data is what the layout tests vary: 0, 36 or 44 bytes lead to
// different payloads for the same positions. The parameter field is left at its default.
VideoModeInfo Info(std::size_t whiteboard_bytes, std::int32_t tilt, std::int32_t pan, std::int32_t roll,
                   std::int16_t zoom) {
    VideoModeInfo info;
    // The bytes count up from 0x40, so 36 of them end at 0x63 and 44 at 0x6B. None is zero, which
    // makes data that is shifted or missing stand out against the zero padding.
    for (std::size_t i = 0; i < whiteboard_bytes; ++i) info.whiteboard_extenddata.push_back(0x40 + i);
    info.tilt = tilt;
    info.pan = pan;
    info.roll = roll;
    info.zoom = zoom;
    return info;
}

// The 52-byte selector 2 payload built by hand from its layout.
Bytes VideoModePayload(std::uint8_t mode, const Bytes& whiteboard, const Bytes& positions) {
    // Byte 0 is the mode, byte 1 stays zero, data starts at 2 and positions at 38. With 36 data
    // bytes the data ends at 37, just before the positions, and 14 position bytes fill the rest up
    // to 52. With 44 bytes the data runs to 45 and covers the place of the positions, so such a
    // case must pass empty positions: they are copied last and would overwrite it.
    Bytes bytes(52, 0);
    bytes[0] = mode;
    std::copy(whiteboard.begin(), whiteboard.end(), bytes.begin() + 2);
    std::copy(positions.begin(), positions.end(), bytes.begin() + 38);
    return bytes;
}

// Builds the 14 position bytes in wire order: tilt, pan and roll with four bytes each, then zoom
// with two, low byte first. A zoom of 150 ends the block as 96 00.
Bytes Positions(std::int32_t tilt, std::int32_t pan, std::int32_t roll, std::int16_t zoom) {
    Bytes bytes;
    for (std::int32_t v : {tilt, pan, roll}) {
        const Bytes le = Le32(v);
        bytes.insert(bytes.end(), le.begin(), le.end());
    }
    bytes.push_back(static_cast<std::uint8_t>(zoom & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((zoom >> 8) & 0xFF));
    return bytes;
}

using ModesTest = ExtensionCommandTest;

TEST_F(ModesTest, VideoModePayloadsFollowTheLayout) {
    const Bytes wb36 = Info(36, 0, 0, 0, 0).whiteboard_extenddata;
    const Bytes wb44 = Info(44, 0, 0, 0, 0).whiteboard_extenddata;
    // Each case gives the mode, the input and the complete payload. With 36 data bytes the
    // positions travel in the modes tried here, but the data itself goes out for Whiteboard alone.
    // Whiteboard without data ignores the given 5, 6, 7, 8 and sends tilt 3610 with zeros behind
    // it.
    struct Case {
        const char* name;
        VideoMode mode;
        VideoModeInfo info;
        Bytes expected;
    } cases[] = {
        {"whiteboard without data: tilt not set, rest zero", VideoMode::Whiteboard, Info(0, 5, 6, 7, 8),
         VideoModePayload(4, {}, {0x1A, 0x0E, 0, 0})},
        {"whiteboard with 36 bytes: data and positions", VideoMode::Whiteboard, Info(36, -1, 802, 3, 150),
         VideoModePayload(4, wb36, Positions(-1, 802, 3, 150))},
        {"whiteboard with legacy 44 bytes: data only", VideoMode::Whiteboard, Info(44, 1, 2, 3, 4),
         VideoModePayload(4, wb44, {})},
        {"normal with 36 bytes: positions without the data", VideoMode::Normal, Info(36, 0, -802, 0, 100),
         VideoModePayload(0, {}, Positions(0, -802, 0, 100))},
        {"normal with 44 bytes: mode alone", VideoMode::Normal, Info(44, 1, 2, 3, 4), VideoModePayload(0, {}, {})},
        {"tracking without data: mode alone", VideoMode::Track, Info(0, 1, 2, 3, 4), VideoModePayload(2, {}, {})},
        {"desk view with not-set positions", VideoMode::DeskView, Info(36, 3610, 3610, 3610, 0),
         VideoModePayload(6, {}, Positions(3610, 3610, 3610, 0))},
    };
    // The journal is emptied for each case because the camera lives through the whole loop;
    // otherwise the writes of earlier cases would still be in it when this one's payload is looked
    // up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->ClearJournal();
        EXPECT_TRUE(controller_->SetVideoMode(c.mode, c.info));
        EXPECT_EQ(OnlyWrite(kVideoMode), c.expected);
    }
}

TEST_F(ModesTest, CameraTakesPositionsOnlyWhenTheyAreGiven) {
    // Info with 36 data bytes is what makes the controller send positions at all; DeskView does
    // not send the data itself. Pan -802 and zoom 100 are the values that must survive the later
    // mode changes.
    ASSERT_TRUE(controller_->SetVideoMode(VideoMode::DeskView, Info(36, 0, -802, 0, 100)));
    clock().Advance(std::chrono::seconds(1));  // the gimbal's travel
    // Read back as the program does: the reply reports where the gimbal is.
    const auto readBack = [this] {
        // Both outputs start from values that differ from the expected ones, so a read that left
        // them alone would fail the checks on mode, pan and zoom.
        VideoMode mode = VideoMode::Normal;
        VideoModeInfo info;
        EXPECT_TRUE(controller_->GetVideoMode(&mode, &info));
        return std::make_pair(mode, info);
    };
    // These bindings are reused below: std::tie assigns the second reading to the same two
    // variables, so the later checks see the state after both mode changes.
    auto [mode, info] = readBack();
    EXPECT_EQ(mode, VideoMode::DeskView);
    EXPECT_EQ(info.pan, -802);
    EXPECT_EQ(info.zoom, 100);

    // A mode change alone (empty data, or 3610 everywhere) leaves the gimbal where it is.
    ASSERT_TRUE(controller_->SetVideoMode(VideoMode::Track, Info(0, 3610, 3610, 3610, 0)));
    ASSERT_TRUE(controller_->SetVideoMode(VideoMode::Overhead, Info(36, 3610, 3610, 3610, 0)));
    std::tie(mode, info) = readBack();
    EXPECT_EQ(mode, VideoMode::Overhead);
    EXPECT_EQ(info.pan, -802);
    // The three writes are DeskView, Track and Overhead. The count is taken before the refused
    // mode is tried, so it covers accepted writes alone.
    EXPECT_EQ(Family<sim::SimAiState>().video_mode_writes, 3);

    // A mode the camera does not know is refused and changes nothing.
    EXPECT_FALSE(controller_->SetVideoMode(static_cast<VideoMode>(3), Info(0, 0, 0, 0, 0)));
    // The value 5 is Overhead, the last mode that was accepted, and not the refused 3.
    EXPECT_EQ(Family<sim::SimAiState>().video_mode, 5);
}

// The camera's state is set directly instead of through SetVideoMode, so this checks the decoding
// on its own and an encoding error with the same mistake in it could not hide one here.
TEST_F(ModesTest, GetVideoModeReadsWhatTheLayoutCarries) {
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
        ai.video_mode = 5;
        ai.mode_param = 9;
        ai.tilt = -12;
        ai.pan = 34;
        ai.roll = -5;
        ai.zoom = 230;
        // Element i holds i + 1. A whiteboard read that starts at the right offset and stops after
        // 36 bytes therefore begins with 1 and ends with 36.
        for (std::size_t i = 0; i < ai.whiteboard.size(); ++i) ai.whiteboard[i] = static_cast<std::uint8_t>(i + 1);
    });
    VideoMode mode;
    // The positions start as 3610 and the data as empty, so each position that reads back as set
    // above was really overwritten by the reply.
    VideoModeInfo info = Info(0, 3610, 3610, 3610, 0);
    ASSERT_TRUE(controller_->GetVideoMode(&mode, &info));
    EXPECT_EQ(mode, VideoMode::Overhead);
    EXPECT_EQ(info.param, 9);
    EXPECT_TRUE(info.whiteboard_extenddata.empty());  // not whiteboard: the data stays as it was
    EXPECT_EQ(info.tilt, -12);
    EXPECT_EQ(info.pan, 34);
    EXPECT_EQ(info.roll, -5);
    EXPECT_EQ(info.zoom, 230);

    // The same state is now read as Whiteboard. The mode alone decides that the data is delivered,
    // and its size is 36 because the full-length reply keeps the bytes from 38 on for the
    // positions.
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.video_mode = 4; });
    ASSERT_TRUE(controller_->GetVideoMode(&mode, &info));
    ASSERT_EQ(info.whiteboard_extenddata.size(), 36u);
    EXPECT_EQ(info.whiteboard_extenddata.front(), 1);
    EXPECT_EQ(info.whiteboard_extenddata.back(), 36);

    // Any byte the camera reports is delivered, also outside the named modes.
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.video_mode = 255; });
    ASSERT_TRUE(controller_->GetVideoMode(&mode, &info));
    // The byte is cast to the enum without a range check, so code that switches over a VideoMode
    // from the camera must be ready for values without a name.
    EXPECT_EQ(static_cast<int>(mode), 255);
}

TEST_F(ModesTest, LegacyCameraCarries44WhiteboardBytesAndNoPositions) {
    // A selector of 46 bytes holds the two leading bytes and 44 bytes of data. The controller
    // adapts to this length: the write has 46 bytes instead of 52, and the read takes all 44 bytes
    // as data.
    camera_->SetSelectorSize(kVideoMode, 46);
    const VideoModeInfo legacy = Info(44, 1, 2, 3, 4);
    ASSERT_TRUE(controller_->SetVideoMode(VideoMode::Whiteboard, legacy));
    const Bytes sent = OnlyWrite(kVideoMode);
    ASSERT_EQ(sent.size(), 46u);
    EXPECT_EQ(Slice(sent, 2, 44), legacy.whiteboard_extenddata);
    // Index 43 is the last of the 44 bytes. It sits at offset 45 of the payload, so this shows
    // that nothing was cut off at the end.
    EXPECT_EQ(Family<sim::SimAiState>().whiteboard[43], legacy.whiteboard_extenddata[43]);

    VideoMode mode;
    // Four different values fill the positions beforehand. They must come back untouched, since
    // this reply has no room for positions and its bytes from 38 on belong to the whiteboard.
    VideoModeInfo info = Info(0, 7, 8, 9, 10);
    ASSERT_TRUE(controller_->GetVideoMode(&mode, &info));
    EXPECT_EQ(mode, VideoMode::Whiteboard);
    EXPECT_EQ(info.whiteboard_extenddata, legacy.whiteboard_extenddata);
    EXPECT_EQ(info.tilt, 7);
    EXPECT_EQ(info.pan, 8);
    EXPECT_EQ(info.roll, 9);
    EXPECT_EQ(info.zoom, 10);
}

TEST_F(ModesTest, PositionsAreReadOnlyWhenTheCameraSentThem) {
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.pan = 99; });
    // Of the 52 bytes 40 arrive, which is two bytes into tilt at 38. Pan would start at 42, so the
    // camera's 99 does not reach the program and the caller's 3610 must stay. What counts is the
    // number of bytes received, not the length of the selector.
    camera_->LimitDelivery(kVideoMode, 40);
    VideoMode mode;
    VideoModeInfo info = Info(0, 3610, 3610, 3610, 0);
    ASSERT_TRUE(controller_->GetVideoMode(&mode, &info));
    EXPECT_EQ(info.pan, 3610);
}

// Person i stands at x = 0.05 * i with width 0.04, so neighbours do not overlap, and the height
// 0.5 + 0.01 * i also differs from one to the next. Both let a test tell which record it got.
std::vector<sim::SimPerson> People(int count) {
    std::vector<sim::SimPerson> people;
    for (int i = 0; i < count; ++i) people.push_back({0.05f * i, 0.1f, 0.04f, 0.5f + 0.01f * i});
    return people;
}

TEST_F(ModesTest, PersonListIsBoundedByTenAndByTheBytesReceived) {
    // The two limits differ in the log: twelve persons are cut to ten without a warning, while a
    // list shorter than its own count is reported. The delivered length 1 + 16 * 3 = 49 is the
    // count byte and three records of four floats.
    struct Case {
        const char* name;
        int persons;
        std::uint32_t delivered;  // 0: all
        std::size_t expected;
        bool warned;
    } cases[] = {
        {"none", 0, 0, 0, false},
        {"three", 3, 0, 3, false},
        {"twelve: ten taken", 12, 0, 10, false},
        {"five claimed, three delivered", 5, 1 + 16 * 3, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) { ai.persons = People(c.persons); });
        // A zero in the table turns into nullopt, which lifts the limit; passing the zero itself
        // would mean a reply without any bytes.
        camera_->LimitDelivery(kPersons, c.delivered ? std::optional<std::uint32_t>(c.delivered) : std::nullopt);
        std::vector<UVCRect> list = {{9, 9, 9, 9}};  // appended to, not cleared
        orlo_test::LogCapture log;
        ASSERT_TRUE(controller_->GetTrackObjList(&list));
        // The entry that was in the list before stays at index 0, so the persons from the camera
        // start at index 1.
        ASSERT_EQ(list.size(), 1 + c.expected);
        EXPECT_EQ(list[0].x, 9);
        for (std::size_t i = 0; i < c.expected; ++i) {
            EXPECT_FLOAT_EQ(list[1 + i].x, 0.05f * i);
            EXPECT_FLOAT_EQ(list[1 + i].h, 0.5f + 0.01f * i);
        }
        EXPECT_EQ(log.contains("GetTrackObjList: the camera reports"), c.warned) << log.text();
    }
}

TEST_F(ModesTest, TrackTargetTravelsAsTwoFloats) {
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.persons = People(4); });
    // The point lies inside person 3 and no other: that box spans x from 0.15 to 0.19 and y from
    // 0.1 to 0.63, while person 2 ends at x = 0.14. The tracked index thus proves that both floats
    // arrived in the right order.
    const float point[2] = {0.17f, 0.3f};
    ASSERT_TRUE(controller_->SetTrackTarget(point));
    const Bytes sent = OnlyWrite(kTarget);
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_FLOAT_EQ(port::GetLeFloat(&sent[0]), 0.17f);
    EXPECT_FLOAT_EQ(port::GetLeFloat(&sent[4]), 0.3f);
    EXPECT_EQ(Family<sim::SimAiState>().tracked_person, 3);
}

TEST_F(ModesTest, DrawBoxesAreReportedOnlyWhileTheClientAsks) {
    std::vector<sim::SimDrawBox> boxes;
    // The last field numbers the boxes, since their coordinates are all the same. It is what shows
    // below that the twelfth record was decoded from its own place.
    for (int i = 0; i < 14; ++i) boxes.push_back({0.1f, 0.2f, 0.3f, 0.4f, static_cast<std::uint32_t>(i)});
    camera_->WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) { ai.draw_boxes = boxes; });

    // With type 1 the boxes are drawn in the camera, so the read succeeds and gives the type but
    // no records, although the camera holds 14.
    ASSERT_TRUE(controller_->SetDrawBoxType(static_cast<int>(DrawBoxType::DrawInCamera)));
    EXPECT_EQ(OnlyWrite(kDrawBox)[0], 1);
    int type = -1;
    std::vector<DrawBoxInfo> got;
    ASSERT_TRUE(controller_->GetDrawBoxInfo(&type, &got));
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(got.empty());

    ASSERT_TRUE(controller_->SetDrawBoxType(0x103));  // only the low byte travels
    ASSERT_TRUE(controller_->GetDrawBoxInfo(&type, &got));
    EXPECT_EQ(type, 3);
    ASSERT_EQ(got.size(), 12u);  // the camera holds 14, 12 fit the selector
    EXPECT_FLOAT_EQ(got[11].w, 0.3f);
    EXPECT_EQ(got[11].extra, 11u);

    // A count beyond the delivered bytes takes only the records that arrived.
    Bytes reply(255, 0);
    reply[0] = 2;
    reply[1] = 200;
    camera_->SetReplyOverride(kDrawBox, reply);
    // Emptied so that the size checked next counts the records of this reply and not those of the
    // previous read.
    got.clear();
    orlo_test::LogCapture log;
    ASSERT_TRUE(controller_->GetDrawBoxInfo(&type, &got));
    EXPECT_EQ(got.size(), 12u);
    EXPECT_TRUE(log.contains("GetDrawBoxInfo: the camera reports 200 records")) << log.text();
}

TEST_F(ModesTest, FeatureWordKeepsTheBitsItDoesNotChange) {
    // Each case is one read-modify-write: 0x0005 with bit 8 set gives 0x0105, and 0xFC0E with bit
    // 2 cleared gives 0xFC0A. The high bits in 0xFC0A must survive although the change is in the
    // low byte. A bit that is already set still leads to a write.
    struct Case {
        std::uint16_t word;
        int bit;
        bool on;
        std::uint16_t expected;
        const char* before;
        const char* after;
    } cases[] = {
        {0x0005, 8, true, 0x0105, "0000000000000101", "0000000100000101"},
        {0xFC0A, 3, true, 0xFC0A, "1111110000001010", "1111110000001010"},  // already set: same word
        {0xFC0E, 2, false, 0xFC0A, "1111110000001110", "1111110000001010"},
        {0x0002, 15, true, 0x8002, "0000000000000010", "1000000000000010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        camera_->ClearJournal();
        camera_->WithFamily<sim::SimAiState>([&](sim::SimAiState& ai) { ai.extend_func = c.word; });
        orlo_test::LogCapture log;
        ASSERT_TRUE(controller_->EnableExtendFuncWork(c.bit, c.on));
        // The word travels low byte first, so 0x0105 is expected as 05 01.
        EXPECT_EQ(OnlyWrite(kExtendFunc), (Bytes{static_cast<std::uint8_t>(c.expected & 0xFF),
                                                 static_cast<std::uint8_t>(c.expected >> 8)}));
        EXPECT_EQ(Family<sim::SimAiState>().extend_func, c.expected);
        EXPECT_TRUE(log.contains(QString("modify before ") + c.before)) << log.text();
        // The log line of a change has two spaces before "after", unlike the one the status read
        // writes. The search is for the exact text, so the spacing matters.
        EXPECT_TRUE(log.contains(QString("modify  after ") + c.after)) << log.text();
    }
}

TEST_F(ModesTest, ReadModifyWriteSendsTheWholeReplyBack) {
    // Here the selector is longer than the 16-bit word. The change touches the first two bytes, 05
    // 00 becoming 05 01, and the other three must go back as they were read; sending zeros or two
    // bytes alone would lose what the camera keeps there.
    camera_->SetSelectorSize(kExtendFunc, 5);
    camera_->SetReplyOverride(kExtendFunc, Bytes{0x05, 0x00, 0xAA, 0xBB, 0xCC});
    ASSERT_TRUE(controller_->EnableExtendFuncWork(static_cast<int>(ExtendFunc::AutoTracking), true));
    EXPECT_EQ(OnlyWrite(kExtendFunc), (Bytes{0x05, 0x01, 0xAA, 0xBB, 0xCC}));
}

TEST_F(ModesTest, NamedSwitchesSetTheirBits) {
    const std::function<bool()> switches[] = {
        [this] { return controller_->EnableAllGestures(true); },
        [this] { return controller_->EnableVerticalMode(true); },
    };
    // Starting from zero, the final 0x0030 consists of bits 4 and 5 alone. The second switch has
    // to read the word the first one wrote, or one of the two bits would be missing.
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.extend_func = 0; });
    for (const auto& flip : switches) ASSERT_TRUE(flip());
    EXPECT_EQ(Family<sim::SimAiState>().extend_func, 0x0030);
}

TEST_F(ModesTest, StatusReadsReportTheirKeys) {
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
        ai.extend_func = 0x0201;
        ai.gestures = 0xF5;  // bits 5..7 are not reported
    });
    orlo_test::LogCapture log;
    std::map<int, bool> features;
    ASSERT_TRUE(controller_->GetExtendFuncStatus(&features));
    // The map has the keys 0 to 9, although the word has 16 bits. 0x0201 has bits 0 and 9 set, the
    // two ends of that range, so a loop that stops one short would be noticed.
    ASSERT_EQ(features.size(), 10u);
    for (const auto& [bit, on] : features) EXPECT_EQ(on, bit == 0 || bit == 9) << bit;
    EXPECT_TRUE(log.contains("modify after 0000001000000001")) << log.text();

    std::map<int, bool> gestures = {{1, false}};  // an existing key keeps its value
    ASSERT_TRUE(controller_->GetGestureStatus(&gestures));
    // 0xF5 is 11110101, so bits 0, 2 and 4 are on. The log line shows all eight bits, while the
    // map ends at key 4.
    EXPECT_EQ(gestures, (std::map<int, bool>{{0, true}, {1, false}, {2, true}, {3, false}, {4, true}}));
    EXPECT_TRUE(log.contains("modify after 11110101")) << log.text();
}

TEST_F(ModesTest, GestureBitsAndConfiguration) {
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.gestures = 0x0A; });
    orlo_test::LogCapture log;
    ASSERT_TRUE(controller_->EnableGestureWork(static_cast<int>(GestureType::L), true));
    ASSERT_TRUE(controller_->EnableGestureWork(static_cast<int>(GestureType::V), false));
    // From 0x0A, which is 1010, switching L on sets bit 2 and gives 0x0E; switching V off clears
    // bit 3 and gives 0x06. The second write builds on the first because each call reads the
    // camera's byte again.
    EXPECT_EQ(Writes(kGesture), (std::vector<Bytes>{{0x0E}, {0x06}}));
    EXPECT_TRUE(log.contains("modify before 00001010")) << log.text();
    EXPECT_TRUE(log.contains("modify after 00001110")) << log.text();

    // The index picks a byte and the value is cut to its low eight bits, so 0x1FF is stored as
    // 0xFF. The last write carries both changes, because the whole five-byte block is read,
    // changed and sent back each time.
    ASSERT_TRUE(controller_->SetGestureConfig(2, 0x1FF));
    ASSERT_TRUE(controller_->SetGestureConfig(4, 7));
    EXPECT_EQ(Writes(kGestureConfig).back(), (Bytes{0, 0, 0xFF, 0, 7}));
    std::map<int, int> config;
    ASSERT_TRUE(controller_->GetGestureConfig(&config));
    EXPECT_EQ(config, (std::map<int, int>{{0, 0}, {1, 0}, {2, 255}, {3, 0}, {4, 7}}));
}

TEST_F(ModesTest, BadArgumentsAreRefusedBeforeAnythingIsSent) {
    // With the mode byte and its parameter in front, 254 bytes of data would make 256, one more
    // than the 255 at which the payload ends.
    VideoModeInfo oversized;
    oversized.whiteboard_extenddata.assign(254, 1);
    // The bounds follow the width of what is changed: a gesture byte has bits 0 to 7, the feature
    // word bits 0 to 15. Negative numbers are tried too, since the arguments are signed.
    const std::function<bool()> calls[] = {
        [this] { return controller_->EnableGestureWork(8, true); },
        [this] { return controller_->EnableGestureWork(-1, true); },
        [this] { return controller_->EnableExtendFuncWork(16, true); },
        [this] { return controller_->SetGestureConfig(255, 1); },
        [this] { return controller_->SetGestureConfig(-1, 1); },
        [&] { return controller_->SetVideoMode(VideoMode::Whiteboard, oversized); },
    };
    for (const auto& call : calls) {
        orlo_test::LogCapture log;
        EXPECT_FALSE(call());
        EXPECT_TRUE(log.contains(" W ")) << log.text();
        EXPECT_TRUE(log.contains("assert failed!")) << log.text();
    }
    // Not even a read may appear here. The bit and index calls start with a read, so the arguments
    // have to be checked before it.
    EXPECT_TRUE(camera_->Journal().empty());

    // 253 bytes still fit behind the mode byte and its parameter.
    oversized.whiteboard_extenddata.resize(253);
    EXPECT_TRUE(controller_->SetVideoMode(VideoMode::Whiteboard, oversized));
}

TEST_F(ModesTest, ConfigurationByteBeyondTheSelectorIsNotReportedAsSet) {
    orlo_test::LogCapture log;
    // Index 5 passes the argument check that refuses 255, and the actual length of the selector
    // rules it out. The call returns false and writes nothing, so the caller does not take the
    // value for stored.
    EXPECT_FALSE(controller_->SetGestureConfig(5, 1));  // the camera holds five bytes
    EXPECT_TRUE(Writes(kGestureConfig).empty());
    EXPECT_TRUE(log.contains("SetGestureConfig: index 5 beyond the 5 bytes")) << log.text();
}

TEST_F(ModesTest, ReadModifyWriteStopsAtAFailedRead) {
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) { ai.extend_func = 0x0005; });
    {
        // One failure is armed for the read. The call uses it up, so the second block begins with
        // a read that works and fails at the write instead. After a failed read there is no word
        // to change, hence no "modify" line and no write.
        camera_->FailNext(1, kGenFailure, SimMatch::Selector(kExtendFunc, SimOp::Get));
        orlo_test::LogCapture log;
        EXPECT_FALSE(controller_->EnableExtendFuncWork(8, true));
        EXPECT_FALSE(log.contains("modify")) << log.text();
        EXPECT_TRUE(Writes(kExtendFunc).empty());
    }
    {
        // A failed write has logged both lines; the camera keeps its word.
        camera_->FailNext(1, kGenFailure, SimMatch::Selector(kExtendFunc, SimOp::Set));
        orlo_test::LogCapture log;
        EXPECT_FALSE(controller_->EnableExtendFuncWork(8, true));
        EXPECT_TRUE(log.contains("modify before ")) << log.text();
        EXPECT_TRUE(log.contains("modify  after ")) << log.text();
        EXPECT_EQ(Family<sim::SimAiState>().extend_func, 0x0005);
    }
}

TEST_F(ModesTest, ByteSelectorsCarryTheLowByte) {
    // The lambdas bring the three pairs of calls to one shape. The region getter also fills a
    // RegionInfo, which is dropped here because the next test covers it.
    struct Case {
        const char* name;
        std::uint32_t selector;
        std::function<bool(int)> set;
        std::function<bool(int*)> get;
    } cases[] = {
        {"composition", kComposition, [this](int v) { return controller_->SetCompositionStyle(v); },
         [this](int* v) { return controller_->GetCompositionStyle(v); }},
        {"tracking speed", kTrackingSpeed, [this](int v) { return controller_->SetTrackingSpeed(v); },
         [this](int* v) { return controller_->GetTrackingSpeed(v); }},
        {"region", kRegion, [this](int v) { return controller_->SetRegionMode(v); },
         [this](int* v) {
             RegionInfo info;
             return controller_->GetRegionInfo(v, &info);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 0x1C8 is 456 and its low byte 0xC8 is 200. The value must read back as 200 and not as
        // -56, so the byte is taken as unsigned.
        ASSERT_TRUE(c.set(0x1C8));
        const Bytes sent = Writes(c.selector).back();
        EXPECT_EQ(sent[0], 0xC8);
        int value = -1;
        ASSERT_TRUE(c.get(&value));
        EXPECT_EQ(value, 200);
    }
}

TEST_F(ModesTest, RegionInfoSkipsTwoBytesBeforeItsValues) {
    camera_->WithFamily<sim::SimAiState>([](sim::SimAiState& ai) {
        ai.region_mode = 2;
        ai.region_param = 7;
        ai.region_values = {-1, 2, -300, 400};
    });
    int mode = 0;
    RegionInfo info;
    ASSERT_TRUE(controller_->GetRegionInfo(&mode, &info));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(info.param, 7);
    EXPECT_EQ(std::vector<std::int16_t>(info.values, info.values + 4), (std::vector<std::int16_t>{-1, 2, -300, 400}));
    const auto reads = Wire(kRegion, SimOp::Get);
    ASSERT_EQ(reads.size(), 1u);
    // The slice starts at byte 2 of the raw reply: two zero bytes, then FF FF, the first value -1.
    // So the 16-bit values start at byte 4, and reading them from 2 would shift each of them by
    // one place.
    EXPECT_EQ(Slice(reads[0].data, 2, 4), (Bytes{0, 0, 0xFF, 0xFF}));
}

TEST_F(ModesTest, FailedReadsLeaveTheOutputs) {
    // The match names no selector, so a read of any selector fails, and 100 failures are more than
    // enough for the nine calls below.
    camera_->FailNext(100, kGenFailure, SimMatch{sim::SimChannel::ExtensionUnit, SimOp::Get, {}});
    VideoMode mode = VideoMode::Track;
    VideoModeInfo info = Info(0, 1, 2, 3, 4);
    // Several calls share an output: value serves three reads and bits serves two. Each one fails,
    // so a single check at the end shows that none of them wrote to it.
    int value = -1, type = -1;
    std::vector<UVCRect> persons;
    std::vector<DrawBoxInfo> boxes;
    std::map<int, bool> bits;
    std::map<int, int> config;
    RegionInfo region;
    EXPECT_FALSE(controller_->GetVideoMode(&mode, &info));
    EXPECT_FALSE(controller_->GetCompositionStyle(&value));
    EXPECT_FALSE(controller_->GetTrackingSpeed(&value));
    EXPECT_FALSE(controller_->GetTrackObjList(&persons));
    EXPECT_FALSE(controller_->GetDrawBoxInfo(&type, &boxes));
    EXPECT_FALSE(controller_->GetGestureStatus(&bits));
    EXPECT_FALSE(controller_->GetExtendFuncStatus(&bits));
    EXPECT_FALSE(controller_->GetGestureConfig(&config));
    EXPECT_FALSE(controller_->GetRegionInfo(&value, &region));
    EXPECT_EQ(mode, VideoMode::Track);
    EXPECT_EQ(info.pan, 2);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(type, -1);
    EXPECT_TRUE(persons.empty() && boxes.empty() && bits.empty() && config.empty());
}

}  // namespace
