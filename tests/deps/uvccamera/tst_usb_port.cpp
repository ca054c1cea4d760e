// The USB seam: libusb itself, the bridge from libusb's log into ours, and the
// simulated host and simple-class device at the level of single requests.
#include <gtest/gtest.h>

#include <libusb.h>

#include <cstdio>

#include "log_capture.h"
#include "port/linux/libusb_port.h"
#include "simple_class_fixture.h"

namespace {

using sim::SimChannel;
using sim::SimOp;

// This goes through the real port, so a machine where libusb cannot start skips the test instead
// of failing it.
TEST(LibusbPort, OpensContextsAndFindsNoSimpleClassDeviceHere) {
    std::unique_ptr<port::UsbContext> context;
    const int result = port::LibusbPort::Instance().Init(&context);
    if (result < 0) GTEST_SKIP() << "libusb cannot start here: " << port::UsbErrorName(result);
    ASSERT_NE(context, nullptr);
    context->SetDebug(port::kUsbLogWarning);
    // In global mode libusb keeps one handler for the whole process, not one per context. The test
    // therefore takes it out again with the same mode before it ends, or later tests would keep
    // logging through it.
    context->SetLogCallback(libusbLog, port::kUsbLogCallbackGlobal);
    EXPECT_EQ(context->OpenDeviceWithVidPid(0x4255, 0x1234), nullptr);
    context->SetLogCallback(nullptr, port::kUsbLogCallbackGlobal);
}

TEST(LibusbPort, ErrorNamesAreLibusbs) {
    // Comparing with libusb's own function covers success, real error codes and 3, which is no
    // libusb error, so the port must also pass on libusb's answer for unknown codes.
    for (int code : {0, -1, -4, -7, -9, -12, -99, 3}) EXPECT_STREQ(port::UsbErrorName(code), libusb_error_name(code));
    EXPECT_STREQ(port::UsbErrorName(port::kUsbErrorTimeout), "LIBUSB_ERROR_TIMEOUT");
    // Only the beginning is compared, because libusb's name for zero carries more text after
    // LIBUSB_SUCCESS. Searching backwards from position 0 can match nowhere but at the start.
    EXPECT_EQ(std::string(port::UsbErrorName(port::kUsbSuccess)).rfind("LIBUSB_SUCCESS", 0), 0u);
}

TEST(LibusbLog, LevelsMapOntoTheLoggerAndNullsAreSpelledOut) {
    int marker = 0;
    char pointer[32];
    // The text of %p differs between C libraries, so the expected prefix is printed here with the
    // same format instead of being written out.
    std::snprintf(pointer, sizeof(pointer), "%p", static_cast<void*>(&marker));
    struct Case {
        const void* context;
        int level;
        const char* message;
        const char* letter;  // nullptr: nothing written
        // With a letter set, this is the exact text that must end the line; without one, it is
        // text that must not appear at all.
        std::string line;
    } cases[] = {
        {&marker, port::kUsbLogError, "bad\n", " E ", std::string("[ctx: ") + pointer + "]: bad"},
        {nullptr, port::kUsbLogWarning, "careful", " W ", "[ctx: null]: careful"},
        {nullptr, port::kUsbLogInfo, nullptr, " I ", "[ctx: null]: null"},
        {nullptr, port::kUsbLogDebug, "detail", " I ", "[ctx: null]: detail"},
        {nullptr, port::kUsbLogNone, "none", nullptr, "none"},
        {nullptr, 5, "beyond", nullptr, "beyond"},
    };
    for (const auto& c : cases) {
        orlo_test::LogCapture log;
        libusbLog(c.context, c.level, c.message);
        const std::string text = log.text().toStdString();
        if (!c.letter) {
            EXPECT_EQ(text.find(c.line), std::string::npos) << c.line;
            continue;
        }
        EXPECT_NE(text.find(c.letter), std::string::npos) << text;
        EXPECT_NE(text.find(c.line + "\n"), std::string::npos) << text;
        // "bad\n" brings its own line end and "careful" has none, yet both must give exactly one,
        // so the bridge may neither double it nor leave it out.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

// Single requests against the simulated device.
using SimSimpleClassDeviceTest = orlo_test::SimpleClassSessionTest;

// The top bit of the request type is the direction and the low bits are the recipient: 0x41 writes
// to an interface, 0xC1 reads from one and 0x40 writes to the device itself. The value picks the
// command, and command 4 is accepted with exactly 137 bytes, so 136 already stalls.
TEST_F(SimSimpleClassDeviceTest, MalformedRequestsStallTheControlPipe) {
    std::vector<std::uint8_t> block(255, 0);
    struct Case {
        const char* name;
        std::uint8_t type, request;
        std::uint16_t value, index, length;
        int result;
    } cases[] = {
        {"upload block", 0x41, 0x01, 4, 0, 137, 137},
        {"upload state", 0xC1, 0x81, 4, 0, 137, 137},
        {"wrong index", 0x41, 0x01, 4, 1, 137, port::kUsbErrorPipe},
        {"short block", 0x41, 0x01, 4, 0, 136, port::kUsbErrorPipe},
        {"unknown command", 0x41, 0x01, 3, 0, 1, port::kUsbErrorPipe},
        {"wrong request", 0x41, 0x02, 1, 0, 1, port::kUsbErrorPipe},
        {"device recipient", 0x40, 0x01, 1, 0, 1, port::kUsbErrorPipe},
        {"state of the return command", 0xC1, 0x81, 2, 0, 1, port::kUsbErrorPipe},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(handle_->ControlTransfer(c.type, c.request, c.value, c.index, block.data(), c.length, 0), c.result)
            << c.name;
    }
    EXPECT_EQ(handle_->ClaimInterface(0), 0);
    EXPECT_EQ(handle_->ClaimInterface(1), port::kUsbErrorNotFound);
    int transferred = -1;
    // The count starts at -1, so the zero below proves that the stalled transfer wrote it.
    EXPECT_EQ(handle_->BulkTransfer(0x03, block.data(), 16, &transferred, 100), port::kUsbErrorPipe);
    EXPECT_EQ(transferred, 0);
}

TEST_F(SimSimpleClassDeviceTest, EndpointWithNothingToMoveWaitsForItsTimeOut) {
    std::vector<std::uint8_t> buffer(512);
    int transferred = -1;
    // The clock is simulated: the transfer moves it on by exactly its time-out, so equality can be
    // demanded and no real time has to pass. Endpoint 0x82 covers the reading direction and 0x01
    // the writing one.
    const auto start = clock().Now();
    EXPECT_EQ(handle_->BulkTransfer(0x82, buffer.data(), 512, &transferred, 2500), port::kUsbErrorTimeout);
    EXPECT_EQ(clock().Now() - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(handle_->BulkTransfer(0x01, buffer.data(), 512, &transferred, 100), port::kUsbErrorTimeout);
    EXPECT_EQ(transferred, 0);
}

TEST_F(SimSimpleClassDeviceTest, HandleOfADeviceThatLeftAnswersNoDevice) {
    std::uint8_t byte = 0;
    // The command that sends the device away still reports its one byte as transferred; only the
    // calls after it on the same handle see that the device is gone.
    EXPECT_EQ(handle_->ControlTransfer(0x41, 0x01, 2, 0, &byte, 1, 0), 1);  // back to UVC: off the bus
    EXPECT_FALSE(camera_->IsPresent());
    EXPECT_EQ(handle_->ControlTransfer(0xC1, 0x81, 1, 0, &byte, 1, 0), port::kUsbErrorNoDevice);
    EXPECT_EQ(handle_->ClaimInterface(0), port::kUsbErrorNoDevice);
    EXPECT_EQ(context_->OpenDeviceWithVidPid(0x4255, 0x1234), nullptr);
    // Three simulated seconds let the camera come back. It is then listed as a capture device,
    // while the simple-class ids still find nothing.
    clock().Advance(std::chrono::seconds(3));
    EXPECT_EQ(ListDevices().size(), 1u);
    EXPECT_EQ(context_->OpenDeviceWithVidPid(0x4255, 0x1234), nullptr);  // a UVC camera again
}

TEST_F(SimSimpleClassDeviceTest, ContextInitialisationCanFail) {
    // Just one failure is armed, so the second Init succeeds. The final count of two is the
    // fixture's context plus this one; the failed attempt leaves none behind.
    usb().FailNextInit(1, port::kUsbErrorNoMem);
    std::unique_ptr<port::UsbContext> context;
    EXPECT_EQ(usb().Init(&context), port::kUsbErrorNoMem);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(usb().Init(&context), 0);
    EXPECT_EQ(usb().LiveContexts(), 2);
}

}  // namespace
