// The capture formats as GetMediaFormats lists them from the simulated
// camera's pins: frame rates from intervals, duplicates, format types and the
// walk over the pins.
#include <gtest/gtest.h>

#include "port/sim/sim_media.h"
#include "standard_controller_fixture.h"

namespace {

using port::kFormatVideoInfo;
using port::kFormatVideoInfo2;
using sim::SimMediaState;
using sim::SimPinSetup;

// A comparable stand-alone copy of width, height and rate, so whole lists can be compared with
// EXPECT_EQ; the stream operator makes gtest print a mismatch as 1920x1080@30.
struct Format {
    std::int32_t width, height, fps;
    bool operator==(const Format& o) const { return width == o.width && height == o.height && fps == o.fps; }
};
std::ostream& operator<<(std::ostream& os, const Format& f) {
    return os << f.width << "x" << f.height << "@" << f.fps;
}

// Intervals are in units of 100 ns, so the smaller one is the faster rate: 333333 means 30 frames
// per second.
port::StreamCapability Capability(std::int32_t width, std::int32_t height, std::int64_t min_interval,
                                  std::int64_t max_interval, const port::Guid& type = kFormatVideoInfo) {
    return port::MakeVideoCapability(type, port::kFourCcMjpg, width, height, min_interval, max_interval);
}

SimPinSetup CapturePin(std::vector<port::StreamCapability> capabilities) {
    SimPinSetup pin;
    pin.capabilities = std::move(capabilities);
    return pin;
}

// Tests replace the simulated camera's pins with SetPins and read the result through the
// controller with Formats.
class MediaFormatsTest : public orlo_test::StandardControllerTest {
protected:
    void SetPins(std::vector<SimPinSetup> pins) {
        camera_->WithFamily<SimMediaState>([&](SimMediaState& media) { media.pins = std::move(pins); });
    }

    // Expects the call to succeed even when the list comes out empty, and keeps the order in which
    // the controller lists the formats.
    std::vector<Format> Formats() {
        std::vector<UVCVideoFormat> formats = {{1, 1, 1}};  // replaced, not appended to
        EXPECT_TRUE(controller_->GetMediaFormats(&formats));
        std::vector<Format> list;
        for (const auto& f : formats) list.push_back({f.width, f.height, f.fps});
        return list;
    }
};

// The list is not sorted: 3840x2160 at 5 comes after the 1280x720 entries, so entries stay where
// they first appeared.
TEST_F(MediaFormatsTest, CameraOffersItsFormatsOnce) {
    // Each format comes in both format-block types; the second copy adds nothing.
    EXPECT_EQ(Formats(), (std::vector<Format>{{3840, 2160, 30},
                                              {1920, 1080, 30},
                                              {1920, 1080, 60},
                                              {1280, 720, 30},
                                              {1280, 720, 60},
                                              {3840, 2160, 5},
                                              {1920, 1080, 15}}));
}

TEST_F(MediaFormatsTest, RatesComeFromTheSlowestAndFastestInterval) {
    // A rate is 10000000 divided by the interval, truncated: 3000000 gives 3 and 400000 gives 25.
    // The longest interval is listed first. In the duplicates row the second capability adds only
    // 60, as its 30 is already there. An interval of 0 drops its own end of the range, not the
    // other.
    struct Case {
        const char* name;
        std::vector<port::StreamCapability> capabilities;
        std::vector<Format> formats;
    } cases[] = {
        {"equal intervals give one entry", {Capability(1920, 1080, 333333, 333333)}, {{1920, 1080, 30}}},
        {"slowest first", {Capability(1920, 1080, 333333, 666666)}, {{1920, 1080, 15}, {1920, 1080, 30}}},
        {"rates truncate", {Capability(640, 480, 400000, 3000000)}, {{640, 480, 3}, {640, 480, 25}}},
        {"second version of the header", {Capability(800, 600, 333333, 333333, kFormatVideoInfo2)}, {{800, 600, 30}}},
        {"negative height stays", {Capability(320, -240, 333333, 333333)}, {{320, -240, 30}}},
        {"duplicates across capabilities",
         {Capability(1280, 720, 333333, 666666), Capability(1280, 720, 166666, 333333)},
         {{1280, 720, 15}, {1280, 720, 30}, {1280, 720, 60}}},
        {"an interval of 0 has no rate", {Capability(1280, 720, 0, 333333), Capability(640, 360, 333333, 0)},
         {{1280, 720, 30}, {640, 360, 30}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPins({CapturePin(c.capabilities)});
        EXPECT_EQ(Formats(), c.formats);
    }
}

TEST_F(MediaFormatsTest, UnknownOrShortFormatBlocksAreSkipped) {
    auto audio = Capability(1, 1, 333333, 333333);
    audio.type.format_type = port::kFormatWaveFormatEx;
    auto short_block = Capability(1024, 768, 333333, 333333, kFormatVideoInfo2);
    // In the DirectShow layout the bitmap header of this block starts at byte 72, so 80 bytes hold
    // its size and width but not its height.
    short_block.type.format.resize(80);  // ends inside the bitmap header
    // The usable format stands last, which shows that the blocks before it are passed over without
    // ending the list.
    SetPins({CapturePin({audio, short_block, Capability(640, 480, 333333, 333333)})});
    EXPECT_EQ(Formats(), (std::vector<Format>{{640, 480, 30}}));
}

// Each pin's sizes are unique numbers, so the result tells which pins were read. The first six
// each fail one condition and add nothing.
TEST_F(MediaFormatsTest, OnlyTheFirstVideoCapturePinReadToItsEndCounts) {
    SimPinSetup input = CapturePin({Capability(1, 1, 333333, 333333)});
    input.direction = port::PinDirection::Input;
    SimPinSetup no_property_set = CapturePin({Capability(2, 2, 333333, 333333)});
    no_property_set.offers_property_set = false;
    SimPinSetup still = CapturePin({Capability(3, 3, 333333, 333333)});
    still.category = port::kPinCategoryStill;
    SimPinSetup not_enumerable = CapturePin({Capability(4, 4, 333333, 333333)});
    not_enumerable.media_types_enumerable = false;
    SimPinSetup audio_only = CapturePin({Capability(5, 5, 333333, 333333)});
    audio_only.capabilities[0].type.major_type = port::kMediaTypeAudio;
    SimPinSetup no_config = CapturePin({Capability(6, 6, 333333, 333333)});
    no_config.offers_stream_config = false;
    // Fails at its second capability: what it gave stays, the walk goes on.
    SimPinSetup breaks_off = CapturePin({Capability(7, 7, 333333, 333333), Capability(8, 8, 333333, 333333)});
    // The index counts from 0: 7x7 is read and kept, and 8x8 is the one that fails.
    breaks_off.failing_capability = 1;
    SimPinSetup taken = CapturePin({Capability(9, 9, 333333, 333333)});
    SimPinSetup after = CapturePin({Capability(10, 10, 333333, 333333)});
    // The pin with 9x9 is read to its end and stops the walk, so 10x10 must not appear.
    SetPins({input, no_property_set, still, not_enumerable, audio_only, no_config, breaks_off, taken, after});
    EXPECT_EQ(Formats(), (std::vector<Format>{{7, 7, 30}, {9, 9, 30}}));

    // A capture pin without capabilities ends the walk too.
    SimPinSetup empty = taken;
    // The copied pin still holds its 9x9 capability; the reported count of 0 decides.
    empty.reported_capabilities = 0;
    SetPins({empty, after});
    EXPECT_TRUE(Formats().empty());
}

// Failing before any pin is read returns false and keeps the caller's list, unlike the empty pin
// above, where the call succeeds and the list is emptied.
TEST_F(MediaFormatsTest, FailuresBeforeThePinsLeaveTheList) {
    camera_->WithFamily<SimMediaState>([](SimMediaState& media) { media.pins_enumerable = false; });
    std::vector<UVCVideoFormat> formats = {{1, 2, 3}};
    EXPECT_FALSE(controller_->GetMediaFormats(&formats));
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].fps, 3);

    // Enumeration is switched on again so that the unplugged camera is the only cause of the
    // second failure.
    camera_->WithFamily<SimMediaState>([](SimMediaState& media) { media.pins_enumerable = true; });
    camera_->Unplug();
    EXPECT_FALSE(controller_->GetMediaFormats(&formats));
    EXPECT_EQ(formats.size(), 1u);
}

}  // namespace
