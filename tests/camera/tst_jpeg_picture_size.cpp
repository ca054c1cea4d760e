/*
 * Checks two functions that read raw JPEG bytes: one takes the picture's size from its frame
 * header, the other tells whether the picture reaches its end marker. Each test gets its input
 * either from a one-picture packet fixture, copied out and cut at many lengths, or from short
 * hand-written byte rows that isolate one marker rule. Apart from the first test, which only reads
 * whole encoded pictures, the tests pair input that must be accepted with input that must be
 * refused.
 */
#include "camera/jpeg_picture_size.h"

#include "packet_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Webcam::JpegPictureComplete;
using Webcam::JpegPictureSize;

// Copies exactly packet.size bytes. FFmpeg packets normally carry padding after their data, which
// would hide a read past the end; the copy has none that counts as data.
std::vector<std::uint8_t> Bytes(const AVPacket& packet) { return {packet.data, packet.data + packet.size}; }

// Pictures from FFmpeg's MJPEG encoder: tables, comments and an application segment before
// the frame header, as cameras send them.
TEST(JpegPictureSizeTest, ReadsTheFrameHeaderOfEncodedPictures) {
    const struct {
        int width;
        int height;
    } sizes[] = {{640, 480}, {1920, 1080}, {3840, 2160}, {18, 10}};
    // 18x10 is a multiple of neither 8 nor 16, so a size rounded up to whole JPEG blocks would
    // fail here.
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        orlo_test::PacketFixture::Options options;
        options.width = size.width;
        options.height = size.height;
        options.pictures = 1;
        orlo_test::PacketFixture fixture(options);
        const std::vector<std::uint8_t> jpeg = Bytes(fixture.packet(0));
        int width = 0;
        int height = 0;
        ASSERT_TRUE(JpegPictureSize(jpeg.data(), jpeg.size(), &width, &height));
        EXPECT_EQ(width, size.width);
        EXPECT_EQ(height, size.height);
    }
}

// Whatever is cut off or broken, the answer is "not known" and nothing beyond the data is read
// (the sanitizer build checks the reads).
TEST(JpegPictureSizeTest, DamagedOrCutPicturesTellNoSize) {
    orlo_test::PacketFixture::Options options;
    options.width = 640;
    options.height = 480;
    options.pictures = 1;
    orlo_test::PacketFixture fixture(options);
    const std::vector<std::uint8_t> jpeg = Bytes(fixture.packet(0));
    int width = 0;
    int height = 0;
    std::size_t first_whole = 0;
    // Zero in first_whole means no cut has worked yet; the first success sets it and ends the
    // loop. The bound includes jpeg.size(), so the uncut picture is tried last.
    for (std::size_t cut = 0; cut <= jpeg.size() && !first_whole; ++cut) {
        // A fresh vector for each cut puts the end of the allocation at the cut. Passing a shorter
        // length over the full buffer would let an overrun read valid memory unnoticed.
        std::vector<std::uint8_t> part(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
        if (JpegPictureSize(part.data(), part.size(), &width, &height)) first_whole = cut;
    }
    ASSERT_GT(first_whole, 0u);
    EXPECT_EQ(width, 640);
    EXPECT_LT(first_whole, 1000u) << "the frame header comes before the scan";

    // A frame header with fill bytes before its marker is still found.
    std::vector<std::uint8_t> filled{0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x01, 0xE0, 0x02, 0x80,
                                     0x01, 0x01, 0x11, 0x00};
    // The header stores height before width, high byte first: 01 E0 is 256 + 224 = 480 and 02 80
    // is 512 + 128 = 640. Its length, 00 0B, is 11 and counts its own two bytes.
    ASSERT_TRUE(JpegPictureSize(filled.data(), filled.size(), &width, &height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } broken[] = {
        {"not a JPEG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A}},
        {"the scan before any frame header", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x01,
                                              0xE0, 0x02, 0x80, 0x01, 0x01, 0x11, 0x00}},
        {"a segment longer than the data", {0xFF, 0xD8, 0xFF, 0xE0, 0x7F, 0xFF, 0x00}},
        {"a segment length below its own", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xC0}},
        {"a frame header too short", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x05, 0x08, 0x01, 0xE0}},
        {"lines given later (DNL)", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x00, 0x02, 0x80, 0x01, 0x01,
                                     0x11, 0x00}},
        {"junk where a marker belongs", {0xFF, 0xD8, 0x12, 0x34, 0xFF, 0xC0}},
    };
    // The lengths decide several rows: 7F FF claims 32767 bytes where three are left, 00 01 is
    // less than the two bytes of the length itself, and 00 05 ends the frame header after the
    // height, before any width.
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        // Reset for every case, to a value no picture has, so that a refused call which stores
        // even a zero is noticed.
        width = height = -1;
        EXPECT_FALSE(JpegPictureSize(c.bytes.data(), c.bytes.size(), &width, &height));
        EXPECT_EQ(width, -1) << "left as it was";
    }
    EXPECT_FALSE(JpegPictureSize(nullptr, 0, &width, &height));
}

// A picture is whole only up to its end marker; cut anywhere before it (as a killed recording
// cuts its last picture), it is not, and nothing beyond the data is read.
TEST(JpegPictureCompleteTest, AnEncodedPictureIsWholeOnlyUpToItsEnd) {
    for (const int width : {18, 320}) {
        SCOPED_TRACE(width);
        orlo_test::PacketFixture::Options options;
        options.width = width;
        // Multiplied before dividing, in integers: 18 gives 54 / 4 = 13 and 320 gives 240.
        options.height = width * 3 / 4;
        options.pictures = 1;
        orlo_test::PacketFixture fixture(options);
        std::vector<std::uint8_t> jpeg = Bytes(fixture.packet(0));
        // Without this, a function that always answers false would pass the loop of cuts below.
        ASSERT_TRUE(JpegPictureComplete(jpeg.data(), jpeg.size()));
        // Every cut of the small picture; a stride through the large one, and its last bytes.
        const std::size_t stride = jpeg.size() < 2000 ? 1 : 7;
        // Adding 64 to cut avoids an unsigned subtraction that would wrap for pictures under 64
        // bytes. With 5000 bytes and a stride of 7, the steps reach 4942, then go one by one to
        // 4999; the whole picture is excluded.
        for (std::size_t cut = 0; cut < jpeg.size(); cut += (cut + 64 >= jpeg.size() ? 1 : stride)) {
            const std::vector<std::uint8_t> part(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
            ASSERT_FALSE(JpegPictureComplete(part.data(), part.size())) << "cut at " << cut << " of " << jpeg.size();
        }
        // The end marker is then no longer the last two bytes, so checking only the tail of the
        // data would fail.
        jpeg.insert(jpeg.end(), 32, 0x00);
        EXPECT_TRUE(JpegPictureComplete(jpeg.data(), jpeg.size())) << "padding after the end";
    }
}

TEST(JpegPictureCompleteTest, ScansAndSegmentsAreWalkedNotSearched) {
    // Inside a scan, the byte after FF decides: 00 is data, D0 a restart, another FF is fill, DA
    // opens a further scan and D9 ends the picture. Segments are skipped by length: 00 06 covers
    // itself and the four bytes FF D8 FF D9, so only the next FF D9 counts, while 00 10 claims 16
    // bytes and runs past the data.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool complete;
    } cases[] = {
        {"stuffed bytes and restarts in the scan",
         {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD9}, true},
        {"fill bytes before the end", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0xFF, 0xFF, 0xD9}, true},
        {"two scans (progressive)",
         {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0xDA, 0x00, 0x02, 0x34, 0xFF, 0xD9}, true},
        {"cut in the scan after a stuffed byte", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0x00}, false},
        {"cut after a restart", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0xD0}, false},
        {"cut in fill bytes", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0xFF}, false},
        // An embedded thumbnail's end inside an application segment is not the picture's end.
        {"cut after an end marker inside a segment",
         {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 0xFF, 0xD8, 0xFF, 0xD9},
         false},
        {"the end marker inside a segment, then the picture's own",
         {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x06, 0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xD9}, true},
        {"not a JPEG", {0x89, 'P', 'N', 'G', 0xFF, 0xD9}, false},
        {"junk where a marker belongs", {0xFF, 0xD8, 0x12, 0x34, 0xFF, 0xD9}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegPictureComplete(c.bytes.data(), c.bytes.size()), c.complete);
    }
    EXPECT_FALSE(JpegPictureComplete(nullptr, 0));
}

}  // namespace
