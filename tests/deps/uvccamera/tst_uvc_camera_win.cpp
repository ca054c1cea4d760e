// The extension controller against the simulated camera: looking the device up,
// the transport on the wire, device information, status and text selectors.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sstream>
#include <thread>

#include "log_capture.h"
#include "sim_camera_fixture.h"
#include "win/uvc_camera_win.h"

namespace {

using orlo_test::SimCameraTest;
using sim::SimMatch;
using sim::SimOp;
using sim::SimRequest;

// Selector numbers of the extension unit. They go out in bytes 16 to 19 of the property block and
// come back as the request ids in the journal.
constexpr std::uint32_t kDeviceInfo = 3, kDeviceStatus = 11, kSerial = 12, kAlias = 13, kControl = 14, kExtra = 23;
// The normal answer to a size query, although it is a negative HRESULT: the camera hands over the
// size together with this status, so it must not be taken for a failure.
const HRESULT kMoreData = HRESULT_FROM_WIN32(ERROR_MORE_DATA);
const HRESULT kGenFailure = MakeHresult(0x8007001Fu);

// The range must lie inside the bytes, as nothing is checked here; callers assert the reply's size
// first.
std::string Text(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count) {
    return std::string(bytes.begin() + from, bytes.begin() + from + count);
}

// The "GetDeviceInfo: " log line's hex dump, as a list of byte texts.
std::vector<std::string> HexDumpOf(const std::string& log) {
    // An empty list means that no dump was logged. Only the first matching line is read, so the
    // dump has to be logged before the "reply of ... bytes" error, which starts with the same 15
    // characters.
    std::vector<std::string> bytes;
    const auto at = log.find("GetDeviceInfo: ");
    if (at == std::string::npos) return bytes;
    std::istringstream dump(log.substr(at + 15, log.find('\n', at) - at - 15));
    for (std::string byte; dump >> byte;) bytes.push_back(byte);
    return bytes;
}

// Gives each test one simulated camera and one controller for it. Tests act through the controller
// and then check what reached the camera, either in its journal of requests or in its state.
class ExtendControllerTest : public SimCameraTest {
protected:
    // The base set-up has to run first, because adding a camera relies on what it prepares.
    void SetUp() override {
        SimCameraTest::SetUp();
        camera_ = AddCamera();
        controller_ = std::make_unique<uvc::UVCCameraExtendController>(EntryFor(*camera_));
    }

    // Returns a copy in order of arrival, so a list taken earlier stays as it was when the journal
    // is cleared.
    std::vector<SimRequest> Wire() const { return camera_->Journal(); }

    std::shared_ptr<sim::SimCamera> camera_;
    std::unique_ptr<uvc::UVCCameraExtendController> controller_;
};

// One read and one write make four requests, because both start with a size query. The 32 bytes
// checked are the Windows kernel streaming node property: a 16-byte set id, the selector, the
// flags, the node number and a reserved field.
TEST_F(ExtendControllerTest, RequestsCarryTheUnitsPropertyBlock) {
    DeviceInfo info;
    ASSERT_TRUE(controller_->GetDeviceInfo(&info));
    ASSERT_TRUE(controller_->SetAliasName("desk"));
    const auto wire = Wire();
    ASSERT_EQ(wire.size(), 4u);
    const std::vector<std::uint8_t> set = {0x2D, 0x67, 0xF1, 0xFA, 0x1B, 0xB7, 0x93, 0x47,
                                           0x8C, 0x91, 0x7B, 0x1C, 0x9B, 0x7F, 0x95, 0xF8};
    // Little-endian 0x10000001 and 0x10000002: get or set, combined with the topology flag that
    // addresses the request to a node within the filter.
    const std::uint8_t get_flags[] = {0x01, 0x00, 0x00, 0x10}, set_flags[] = {0x02, 0x00, 0x00, 0x10};
    for (std::size_t i = 0; i < wire.size(); ++i) {
        const auto& block = wire[i].property;
        ASSERT_EQ(block.size(), 32u);
        EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 16), set);
        const std::uint8_t selector = i < 2 ? kDeviceInfo : kAlias;
        EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 16, block.begin() + 20),
                  (std::vector<std::uint8_t>{selector, 0, 0, 0}));
        // Only the last request carries the set flag; the size query that precedes a write is
        // itself a get.
        EXPECT_EQ(0, std::memcmp(&block[20], i == 3 ? set_flags : get_flags, 4)) << wire[i];
        // Node 1, followed by the reserved field, which stays zero.
        EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 24, block.end()),
                  (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    }
    EXPECT_EQ(wire[0].op, SimOp::SizeQuery);
    EXPECT_EQ(wire[0].status, kMoreData);
    EXPECT_EQ(wire[1].op, SimOp::Get);
    EXPECT_EQ(wire[2].op, SimOp::SizeQuery);  // a write asks for the size with a read
    EXPECT_EQ(wire[3].op, SimOp::Set);
}

TEST_F(ExtendControllerTest, DeviceInformationFieldsComeFromTheirOffsets) {
    const std::string uuid(64, 'U');  // fills its field: no zero byte before the firmware text
    // The name fills its field as well, so the flag byte follows it directly. The reader has to
    // stop at the field width, since no zero byte ends either text.
    const std::string name(32, 'N');
    camera_->UpdateState([&](sim::SimCameraState& state) {
        state.info = {name, true, uuid, "v0.2.19.4_build1", -7, 0x01020304, 0xFE};
    });
    DeviceInfo info;
    ASSERT_TRUE(controller_->GetDeviceInfo(&info));

    // The raw reply is checked before the parsed fields, so that a wrong layout in the simulator
    // cannot be hidden by a parser with the same mistake.
    const auto reads = camera_->Requests(SimMatch::Selector(kDeviceInfo, SimOp::Get));
    ASSERT_EQ(reads.size(), 1u);
    const auto& bytes = reads[0].data;
    ASSERT_EQ(bytes.size(), 255u);
    EXPECT_EQ(Text(bytes, 0, 32), name);
    EXPECT_EQ(bytes[32], 1);
    EXPECT_EQ(Text(bytes, 33, 64), uuid);
    EXPECT_EQ(Text(bytes, 97, 16), "v0.2.19.4_build1");
    EXPECT_EQ(bytes[97 + 16], 0);
    // The firmware field starts at 97 and is 64 bytes wide, so the numbers begin at 161: four
    // bytes for -7, four for 0x01020304, both little-endian, and one for 0xFE. The last offset is
    // 169, which is why 170 bytes are the least a reply may have.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 161, bytes.begin() + 170),
              (std::vector<std::uint8_t>{0xF9, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFE}));

    EXPECT_EQ(info.name, name);
    EXPECT_TRUE(info.flag);
    EXPECT_EQ(info.uuid, uuid);
    EXPECT_EQ(info.firmware_version, "v0.2.19.4_build1");
    EXPECT_EQ(info.value1, -7);
    EXPECT_EQ(info.value2, 0x01020304);
    EXPECT_EQ(info.value3, 0xFE);
}

TEST_F(ExtendControllerTest, TransportFollowsTheSizeTheCameraAnnounces) {
    camera_->UpdateState([](sim::SimCameraState& state) {
        state.info = {"Orlo", true, "0123456789abcdef", "v1.3.1.5_build14", 11, 22, 33};
        state.serial_number = "ZXO23001001";
    });
    struct Case {
        std::uint32_t size;
        bool ok;
        const char* name;
        const char* uuid;
        std::int32_t value2;
        std::uint8_t value3;
        // How many bytes the log shows. The dump stops at 255, so a reply of 300 bytes is logged
        // in part although it is transferred whole.
        std::size_t dumped;
    } cases[] = {
        {0, false, "", "", 0, 0, 0},
        {10, false, "", "", 0, 0, 10},  // too short for the fields read: a failure
        {170, true, "Orlo", "0123456789abcdef", 22, 33, 170},
        {255, true, "Orlo", "0123456789abcdef", 22, 33, 255},
        {300, true, "Orlo", "0123456789abcdef", 22, 33, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Clearing the journal lets the wire indexes below start at 0 for each size.
        camera_->ClearJournal();
        camera_->SetSelectorSize(kDeviceInfo, c.size);
        camera_->SetSelectorSize(kSerial, c.size);

        DeviceInfo info;
        info.name = "untouched";
        {
            orlo_test::LogCapture log;
            EXPECT_EQ(controller_->GetDeviceInfo(&info), c.ok);
            EXPECT_EQ(HexDumpOf(log.text().toStdString()).size(), c.dumped);
            // Size 0 fails while sending and size 10 fails the length check, with different
            // messages. One of them must appear on failure, and neither on success.
            EXPECT_EQ(log.contains("send commmand  failed") || log.contains("bytes, 170 needed"), !c.ok) << log.text();
        }
        if (c.ok) {
            EXPECT_EQ(info.name, c.name);
            EXPECT_EQ(info.uuid, c.uuid);
            EXPECT_EQ(info.value2, c.value2);
            EXPECT_EQ(info.value3, c.value3);
        } else {
            EXPECT_EQ(info.name, "untouched");
        }
        // A size of 10 is too short for the device information but still holds the 7 bytes of this
        // text, so here only size 0 fails.
        EXPECT_EQ(controller_->SetSerialNumber("ZXO-NEW"), c.size != 0);

        auto wire = Wire();
        if (c.size == 0) {  // nothing to transfer: only the two size queries went out
            ASSERT_EQ(wire.size(), 2u);
            EXPECT_EQ(wire[0].op, SimOp::SizeQuery);
            EXPECT_EQ(wire[1].op, SimOp::SizeQuery);
            continue;
        }
        ASSERT_EQ(wire.size(), 4u);
        // Requests 0 and 1 belong to the read, 2 and 3 to the write.
        EXPECT_EQ(wire[0].bytes_returned, c.size);
        EXPECT_EQ(wire[1].op, SimOp::Get);
        EXPECT_EQ(wire[1].length, c.size);
        EXPECT_EQ(wire[1].data.size(), c.size);
        EXPECT_EQ(wire[3].op, SimOp::Set);
        ASSERT_EQ(wire[3].length, c.size);
        ASSERT_EQ(wire[3].data.size(), c.size);
        // A write is as long as the announced size, with zeros after the text: at size 10 that is
        // 7 characters and 3 zeros, at 300 it is 7 and 293.
        std::vector<std::uint8_t> expected(c.size, 0);
        const std::string text = "ZXO-NEW";
        std::memcpy(expected.data(), text.data(), std::min<std::size_t>(text.size(), c.size));
        EXPECT_EQ(wire[3].data, expected);
    }
}

TEST_F(ExtendControllerTest, FailedSizeQuerySendsNothing) {
    // Only the "more data" status counts as an answer to a size query. Even S_OK is refused, as it
    // comes without a size to transfer.
    struct Case {
        const char* name;
        HRESULT status;
    } cases[] = {{"negative status", kGenFailure}, {"success without a size", S_OK}, {"other success", S_FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->ClearJournal();
        // The empty selector lets the fault hit whichever selector is asked. The four calls below
        // use up the four armed failures exactly, so none is left over for the next round.
        camera_->FailNext(4, c.status, SimMatch{sim::SimChannel::ExtensionUnit, SimOp::SizeQuery, {}});
        DeviceStatus status;
        status.state0 = 42;
        std::string serial = "untouched";
        std::int32_t value = -1;
        EXPECT_FALSE(controller_->GetDeviceStatus(&status));
        EXPECT_FALSE(controller_->GetSerialNumber(&serial));
        EXPECT_FALSE(controller_->GetDeviceValue(&value));
        EXPECT_FALSE(controller_->SetSerialNumber("ZXO"));
        // The outputs keep their old values on failure, so a caller never sees a half-filled
        // result.
        EXPECT_EQ(status.state0, 42);
        EXPECT_EQ(serial, "untouched");
        EXPECT_EQ(value, -1);
        const auto wire = Wire();
        ASSERT_EQ(wire.size(), 4u);
        for (const auto& request : wire) EXPECT_EQ(request.op, SimOp::SizeQuery) << request;
    }
    // The refused writes have not reached the camera's state in any of the rounds.
    EXPECT_EQ(camera_->State().serial_number, "ZXO23001001");
}

TEST_F(ExtendControllerTest, ReadsSucceedOnlyWhenTheCameraAnsweredWithData) {
    // S_FALSE is not negative, so testing only the sign of the status would let it through as a
    // read that delivered data.
    const HRESULT statuses[] = {S_FALSE, kGenFailure};
    for (HRESULT answer : statuses) {
        camera_->ClearJournal();
        camera_->FailNext(1, answer, SimMatch::Selector(kSerial, SimOp::Get));
        std::string serial = "untouched";
        EXPECT_FALSE(controller_->GetSerialNumber(&serial));
        EXPECT_EQ(serial, "untouched");
        // The size query was answered and the read failed once; a third request would mean that
        // the controller tries again by itself.
        EXPECT_EQ(Wire().size(), 2u);
    }
    // The next read is answered normally again.
    std::string serial;
    EXPECT_TRUE(controller_->GetSerialNumber(&serial));
    EXPECT_EQ(serial, "ZXO23001001");
}

// A reply that reports success but stops short of the fields read is a failure:
// an empty uuid and version must never pass for a camera's.
TEST_F(ExtendControllerTest, ShortDeviceInformationIsAFailure) {
    camera_->UpdateState([](sim::SimCameraState& state) {
        state.info = {"Orlo", true, "0123456789abcdef", "v1.3.1.5_build14", 11, 22, 33};
    });
    // 40 bytes end in the middle of the uuid, which covers 33 to 96, while 169 bytes lack only the
    // last field, value3.
    for (std::uint32_t delivered : {40u, 169u}) {
        camera_->LimitDelivery(kDeviceInfo, delivered);  // announces 255, sends less
        DeviceInfo info;
        info.uuid = "untouched";
        orlo_test::LogCapture log;
        EXPECT_FALSE(controller_->GetDeviceInfo(&info)) << delivered;
        EXPECT_EQ(HexDumpOf(log.text().toStdString()).size(), delivered);
        EXPECT_EQ(info.uuid, "untouched");
        EXPECT_TRUE(log.contains("GetDeviceInfo: reply of " + QString::number(delivered) + " bytes, 170 needed"));
    }
    // Exactly 170 bytes are enough, even though the camera still announces 255: what counts is the
    // length delivered, not the length announced.
    camera_->LimitDelivery(kDeviceInfo, 170);
    DeviceInfo info;
    ASSERT_TRUE(controller_->GetDeviceInfo(&info));
    EXPECT_EQ(info.uuid, "0123456789abcdef");
    EXPECT_EQ(info.firmware_version, "v1.3.1.5_build14");
    EXPECT_EQ(info.value3, 33);
}

TEST_F(ExtendControllerTest, DeviceStatusBytes) {
    // Bytes 0 and 1 are the states, byte 3 is flag2 and byte 4 the upgrade flag. Byte 2 is not
    // used: 0xFF in the first row and 1 in the second change nothing in the result.
    struct Case {
        std::vector<std::uint8_t> reply;
        DeviceStatus expected;
    } cases[] = {
        {{7, 9, 0xFF, 1, 1, 0, 0, 0}, {7, 9, true, true}},
        {{0, 0, 1, 2, 2, 0, 0, 0}, {0, 0, false, false}},  // flags count only for exactly 1
    };
    for (const auto& c : cases) {
        camera_->SetReplyOverride(kDeviceStatus, c.reply);
        // The announced size has to match the replaced reply, because the controller asks for as
        // many bytes as the size query named.
        camera_->SetSelectorSize(kDeviceStatus, static_cast<std::uint32_t>(c.reply.size()));
        DeviceStatus status;
        ASSERT_TRUE(controller_->GetDeviceStatus(&status));
        EXPECT_EQ(status.state0, c.expected.state0);
        EXPECT_EQ(status.state1, c.expected.state1);
        EXPECT_EQ(status.flag2, c.expected.flag2);
        EXPECT_EQ(status.is_upgrading, c.expected.is_upgrading);
    }
    // A reply too short for the upgrade flag is a failure, not "not upgrading".
    camera_->SetReplyOverride(kDeviceStatus, std::vector<std::uint8_t>{1, 2});
    camera_->SetSelectorSize(kDeviceStatus, 2);
    DeviceStatus untouched;
    untouched.state0 = 42;
    EXPECT_FALSE(controller_->GetDeviceStatus(&untouched));
    EXPECT_EQ(untouched.state0, 42);
    // Drops the replaced reply and size, so that the following read is built from the camera's
    // state again.
    camera_->ClearFaults();
    camera_->UpdateState([](sim::SimCameraState& state) { state.status = {3, 4, 0, true, false}; });
    DeviceStatus status;
    ASSERT_TRUE(controller_->GetDeviceStatus(&status));
    EXPECT_EQ(status.state0, 3);
    EXPECT_TRUE(status.flag2);
    EXPECT_FALSE(status.is_upgrading);
}

TEST_F(ExtendControllerTest, TextSelectors) {
    // Pairs each selector with its getter, its setter and the field of the simulated state behind
    // it, so the same steps run for the three texts.
    struct Selector {
        std::uint32_t number;
        bool (uvc::UVCCameraExtendController::*get)(std::string*);
        bool (uvc::UVCCameraExtendController::*set)(const std::string&);
        std::string sim::SimCameraState::*state;
    } selectors[] = {
        {kSerial, &uvc::UVCCameraExtendController::GetSerialNumber, &uvc::UVCCameraExtendController::SetSerialNumber,
         &sim::SimCameraState::serial_number},
        {kAlias, &uvc::UVCCameraExtendController::GetAliasName, &uvc::UVCCameraExtendController::SetAliasName,
         &sim::SimCameraState::alias_name},
        {kExtra, &uvc::UVCCameraExtendController::GetExtraInfo, &uvc::UVCCameraExtendController::SetExtraInfo,
         &sim::SimCameraState::extra_info},
    };
    for (const auto& s : selectors) {
        SCOPED_TRACE(s.number);
        auto& c = *controller_;
        // 255 bytes without a zero byte come back whole.
        const std::string full(255, 'z');
        camera_->UpdateState([&](sim::SimCameraState& state) { state.*s.state = full; });
        std::string text;
        ASSERT_TRUE((c.*s.get)(&text));
        EXPECT_EQ(text, full);

        // This follows a text that filled the whole selector, so it also shows that no 'z' of the
        // old value is left behind the shorter one.
        ASSERT_TRUE((c.*s.set)("Büro 2"));
        EXPECT_EQ(camera_->State().*s.state, "Büro 2");
        ASSERT_TRUE((c.*s.get)(&text));
        EXPECT_EQ(text, "Büro 2");

        camera_->ClearJournal();
        ASSERT_TRUE((c.*s.set)(""));
        auto writes = camera_->Requests(SimMatch::Selector(s.number, SimOp::Set));
        ASSERT_EQ(writes.size(), 1u);
        // Clearing a text is an ordinary write of the full length, all zeros, and is not skipped
        // because the text is empty.
        EXPECT_EQ(writes[0].data, std::vector<std::uint8_t>(255, 0));
        EXPECT_EQ(camera_->State().*s.state, "");

        // Longer than the selector: refused, nothing sent.
        camera_->ClearJournal();
        orlo_test::LogCapture log;
        // One byte over the limit. The journal stays empty, without even a size query, so the
        // length is checked before the camera is asked anything.
        EXPECT_FALSE((c.*s.set)(std::string(256, 'x')));
        EXPECT_TRUE(log.contains("text of 256 bytes refused")) << log.text();
        EXPECT_TRUE(Wire().empty());
    }
}

TEST_F(ExtendControllerTest, DeviceValueControlCommandAndClear) {
    camera_->UpdateState([](sim::SimCameraState& state) {
        state.device_value = -123456;
        state.info.name = "Orlo";
    });
    std::int32_t value = 0;
    ASSERT_TRUE(controller_->GetDeviceValue(&value));
    EXPECT_EQ(value, -123456);
    camera_->ClearJournal();
    ASSERT_TRUE(controller_->ResetDeviceValue());
    ASSERT_TRUE(controller_->SendControlCommand());
    ASSERT_TRUE(controller_->ClearDeviceInfo());
    // Matching only the Set requests leaves out the size queries that go before them, so the three
    // writes line up with the three calls.
    const auto writes = camera_->Requests(SimMatch{sim::SimChannel::ExtensionUnit, SimOp::Set, {}});
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].id, 1u);
    // Four zero bytes, the width of the 32-bit device value. The other two writes have their own
    // lengths: a single byte for the control command and the full 255 for the device information.
    EXPECT_EQ(writes[0].data, std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(writes[1].id, kControl);
    EXPECT_EQ(writes[1].data, std::vector<std::uint8_t>{0x80});
    EXPECT_EQ(writes[2].id, kDeviceInfo);
    EXPECT_EQ(writes[2].data, std::vector<std::uint8_t>(255, 0));

    const auto state = camera_->State();
    EXPECT_EQ(state.device_value, 0);
    EXPECT_EQ(state.control_commands, std::vector<std::uint8_t>{0x80});
    EXPECT_EQ(state.info.name, "");
    EXPECT_FALSE(state.info.uuid.empty());  // factory identity survives the clear
}

TEST_F(ExtendControllerTest, FirmwareVersionCacheFillsOnlyOnSuccess) {
    // The implementation class is used directly here because the firmware comparison is called on
    // it.
    WinUVCCameraExtendController controller(EntryFor(*camera_));
    SetFirmware(*camera_, "v0.2.20.1_build3");
    // Counts completed read requests for the device information. An answer from the cache leaves
    // the number unchanged, which is how the checks below tell the two apart.
    const auto info_reads = [&] { return camera_->Requests(SimMatch::Selector(kDeviceInfo, SimOp::Get)).size(); };

    camera_->FailNext(1, kGenFailure, SimMatch::Selector(kDeviceInfo, SimOp::Get));
    // Without a version the answer is false, and the failure is not remembered: the same question
    // below causes a second read.
    EXPECT_FALSE(controller.FirmwareNewerThan("v0.2.19.4_build1"));
    EXPECT_EQ(info_reads(), 1u);

    EXPECT_TRUE(controller.FirmwareNewerThan("v0.2.19.4_build1"));  // read again, now cached
    EXPECT_EQ(info_reads(), 2u);
    // The comparison is strict, so an equal version is not newer.
    EXPECT_FALSE(controller.FirmwareNewerThan("v0.2.20.1_build3"));
    EXPECT_TRUE(controller.FirmwareNewerThan("v0.2.20.1_build2"));
    EXPECT_EQ(info_reads(), 2u);

    // A later device-information read refreshes the cache (after an upgrade).
    SetFirmware(*camera_, "v0.2.19.4_build1");
    // Still answered from the cache although the camera now reports another version; the count of
    // 3 further down leaves room only for the explicit read.
    EXPECT_TRUE(controller.FirmwareNewerThan("v0.2.19.4_build0"));
    DeviceInfo info;
    ASSERT_TRUE(controller.GetDeviceInfo(&info));
    EXPECT_FALSE(controller.FirmwareNewerThan("v0.2.19.4_build1"));
    EXPECT_EQ(info_reads(), 3u);

    // A failed read leaves the cached version alone.
    camera_->FailNext(1, kGenFailure, SimMatch::Selector(kDeviceInfo, SimOp::Get));
    EXPECT_FALSE(controller.GetDeviceInfo(&info));
    // An emptied cache would need another read here. The count of 4 includes only the failed one.
    EXPECT_TRUE(controller.FirmwareNewerThan("v0.2.19.4_build0"));
    EXPECT_EQ(info_reads(), 4u);
}

TEST_F(ExtendControllerTest, FirmwareComparison) {
    struct Case {
        const char* camera;
        const char* other;
        bool newer;
    } cases[] = {
        {"v0.2.20.1_build3", "v0.2.19.4_build1", true},
        {"v0.2.19.4_build1", "v0.2.19.4_build1", false},
        {"v0.2.19.4_build2", "v0.2.19.4_build1", true},
        {"v0.2.19.3_build9", "v0.2.19.4_build1", false},
        {"v1.0.0.0_build0", "v0.99.99.99_build99", true},
        {"1.0", "v0.2.19.4_build1", false},      // unparsable: 0.0.0.0.0
        {"v0.2.19.4", "v0.2.19.3_build7", true},  // missing build counts as 0
        {"v0.2.19.4", "v0.2.19.4_build1", false},
        {"v99999999999.0.0.0_build0", "v2147483646.9.9.9_build9", true},  // clamped, not wrapped
        {"v-1.0.0.0_build0", "v0.0.0.0_build0", false},
    };
    for (const auto& c : cases) {
        SetFirmware(*camera_, c.camera);
        // A new controller for each row, as the cache would otherwise go on answering with the
        // version of the first camera text.
        WinUVCCameraExtendController fresh(EntryFor(*camera_));
        EXPECT_EQ(fresh.FirmwareNewerThan(c.other), c.newer) << c.camera << " vs " << c.other;
    }
}

TEST_F(ExtendControllerTest, FacadeCopiesShareOneImplementation) {
    // Copying the facade does not copy the device behind it: reads through both objects leave one
    // bind and one live filter.
    uvc::UVCCameraExtendController copy = *controller_;
    DeviceInfo info;
    ASSERT_TRUE(copy.GetDeviceInfo(&info));
    ASSERT_TRUE(controller_->GetDeviceInfo(&info));
    EXPECT_EQ(camera_->BindCount(), 1);
    EXPECT_EQ(camera_->LiveFilterCount(), 1);
}

// Uses the plain camera fixture, so each test decides when the camera is added and the controller
// built, and the bind counts start at zero.
class DeviceLookupTest : public SimCameraTest {};

TEST_F(DeviceLookupTest, UnpluggedCameraFailsUntilFoundAgain) {
    auto camera = AddCamera();
    // Taken while the camera is still plugged in, so the controllers get a valid entry for a
    // device that is gone when they first need it.
    const CaptureDeviceInfo entry = ListDevices().at(0);
    camera->Unplug();
    uvc::UVCCameraExtendController controller(entry);  // constructs without touching the device
    uvc::UVCCameraController standard(entry);
    EXPECT_EQ(camera->BindCount(), 0);

    DeviceInfo info;
    std::string serial;
    WinUVCCameraExtendController imp(entry);
    // Repeating the calls shows that a failed look-up leaves nothing behind: later calls fail in
    // the same way, without a bind or a request.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(controller.GetDeviceInfo(&info));
        EXPECT_FALSE(controller.GetSerialNumber(&serial));
        EXPECT_FALSE(imp.FirmwareNewerThan("v0.0.0.0_build0"));
    }
    EXPECT_TRUE(camera->Journal().empty());
    EXPECT_EQ(camera->BindCount(), 0);

    // Not found yet, so the next operation looks again.
    camera->Replug();
    EXPECT_TRUE(controller.GetSerialNumber(&serial));
    EXPECT_EQ(serial, "ZXO23001001");
    // The implementation recovers as well, because neither the failed look-up nor a version was
    // cached. Any real version is newer than all zeros.
    EXPECT_TRUE(imp.FirmwareNewerThan("v0.0.0.0_build0"));
}

TEST_F(DeviceLookupTest, FoundDeviceIsKeptEvenAfterItWentAway) {
    auto camera = AddCamera();
    uvc::UVCCameraExtendController controller(EntryFor(*camera));
    std::string serial;
    ASSERT_TRUE(controller.GetSerialNumber(&serial));
    camera->Unplug();
    camera->Replug();
    camera->ClearJournal();
    // The camera is back on the bus, but the controller keeps the handle it found first and does
    // not look again. The calls fail before a request goes out, and the bind count stays at 1, so
    // a caller has to build a new controller after a replug.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(controller.GetSerialNumber(&serial));
    EXPECT_TRUE(camera->Journal().empty());
    EXPECT_EQ(camera->BindCount(), 1);

    // A new facade finds the camera again.
    uvc::UVCCameraExtendController fresh(EntryFor(*camera));
    EXPECT_TRUE(fresh.GetSerialNumber(&serial));
}

TEST_F(DeviceLookupTest, RacingFirstLookUpsKeepOneDeviceHandle) {
    auto camera = AddCamera();
    // Hold every bind for a moment so the callers really overlap.
    camera->SetBindHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    uvc::UVCCameraExtendController controller(EntryFor(*camera));
    std::atomic<int> ready{0};
    std::atomic<int> succeeded{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            // The threads wait until all eight have started, so their first calls begin together
            // while no device has been found yet.
            ++ready;
            while (ready < 8) std::this_thread::yield();
            DeviceStatus status;
            if (controller.GetDeviceStatus(&status)) ++succeeded;
        });
    }
    // The threads use the locals above by reference, so they must be joined before the counts are
    // read and before those locals go away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(succeeded, 8);
    // Eight callers share one bind and one filter, while each still sends its own status read: the
    // look-up is shared, the requests are not.
    EXPECT_EQ(camera->BindCount(), 1);
    EXPECT_EQ(camera->LiveFilterCount(), 1);
    EXPECT_EQ(camera->Requests(SimMatch::Selector(kDeviceStatus, SimOp::Get)).size(), 8u);
}

TEST_F(DeviceLookupTest, DeviceWithoutPropertyRequestsSendsNothing) {
    // The default camera serves only as a template for the identity. The control interface has to
    // be switched off before the camera is created from it.
    auto identity = sim::SimCamera::CreateDefault(0)->identity();
    identity.offers_ks_control = false;
    auto camera = sim::SimCamera::Create(identity);
    registry().Add(camera);
    uvc::UVCCameraExtendController controller(EntryFor(*camera));
    DeviceInfo info;
    orlo_test::LogCapture log;
    EXPECT_FALSE(controller.GetDeviceInfo(&info));
    // The failure is logged twice: as information where the interface is queried, and as an error
    // by the controller that needed it.
    EXPECT_TRUE(log.contains(" I capture_filter_cache.cpp")) << log.text();
    EXPECT_TRUE(log.contains("QueryInterface IKsControl failed")) << log.text();
    EXPECT_TRUE(log.contains(" E uvc_camera_win.cpp")) << log.text();
    EXPECT_TRUE(log.contains("GetKsControlInterface failed")) << log.text();
    // A write takes the same path as the read and stops at the same point, so the journal stays
    // empty for both directions.
    EXPECT_FALSE(controller.SetSerialNumber("x"));
    EXPECT_TRUE(camera->Journal().empty());
}

}  // namespace
