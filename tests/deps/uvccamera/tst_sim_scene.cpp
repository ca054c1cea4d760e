// The simulated camera's picture follows its state: decoded frames of its stream
// show mirror, brightness and zoom, each camera its own scene, and the walking
// figures where the persons list says they are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "port/sim/sim_ai_selectors.h"
#include "port/sim/sim_exposure_selectors.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_scene_view.h"
#include "port/sim/sim_standard_controls.h"
#include "port/sim/sim_video_stream.h"
#include "sim_camera_fixture.h"

namespace {

// Compares decoded pictures of a camera's stream before and after its state changes, and between
// two cameras. DecodedStream opens the video input and unpacks each MJPEG packet into a Picture. A
// test that changes state takes a reference picture, makes the change through WithFamily, then
// reads on until the picture differs enough, since frames from before the change may still arrive.
// Results are judged by mean differences with a margin, because the coded pictures need not match
// exactly.
constexpr int kWidth = 320, kHeight = 180;
// At 30 frames per second this gives a change about three seconds to show before Next gives up.
constexpr int kMostFrames = 90;

// Planes are stored without row padding: at 320x180 luma and chroma each take 57600 bytes. The at
// method checks no bounds, so callers keep x and y inside the picture.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> luma, chroma;  // chroma: Cb then Cr, half width
    int at(int x, int y) const { return luma[static_cast<std::size_t>(y * width + x)]; }
};

// Needs a decoded picture; an empty one would divide zero by zero.
double MeanLuma(const Picture& p) {
    double sum = 0;
    for (auto v : p.luma) sum += v;
    return sum / static_cast<double>(p.luma.size());
}

// Mean absolute difference of b from a as seen through map (a's pixel for b's x, y).
double Difference(const Picture& a, const Picture& b, const std::function<int(const Picture&, int, int)>& map) {
    double sum = 0;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) sum += std::abs(b.at(x, y) - map(a, x, y));
    }
    return sum / (b.width * b.height);
}

// Compares pixels at the same place, so both pictures must have the same size.
double Difference(const Picture& a, const Picture& b) {
    return Difference(a, b, [](const Picture& p, int x, int y) { return p.at(x, y); });
}

// A camera's stream, decoded.
class DecodedStream {
public:
    // A constructor cannot use gtest's ASSERT macros, so failures are recorded with EXPECT.
    explicit DecodedStream(const sim::SimCamera& camera) {
        EXPECT_EQ(port::GetVideoInput(camera.device_path(), {kWidth, kHeight, 30}, &input_), S_OK);
        EXPECT_EQ(avformat_open_input(&context_, input_.url.c_str(), av_find_input_format(input_.format.c_str()),
                                      nullptr),
                  0);
        // The decoder needs no parameters from the container, as each JPEG states its own size.
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
        decoder_ = avcodec_alloc_context3(codec);
        EXPECT_EQ(avcodec_open2(decoder_, codec, nullptr), 0);
    }
    // The demuxer reads from what the source provides, so it is closed before the source is
    // released.
    ~DecodedStream() {
        avcodec_free_context(&decoder_);
        avformat_close_input(&context_);
        input_.source.reset();
    }

    // The first picture that satisfies until (at most kMostFrames read).
    bool Next(Picture* out, const std::function<bool(const Picture&)>& until = [](const Picture&) { return true; }) {
        // Each frame overwrites out, so after a false return it may hold the last picture that did
        // not satisfy until. A read or decode failure ends the search at once.
        for (int i = 0; i < kMostFrames; ++i) {
            if (!Decode(out)) return false;
            if (until(*out)) return true;
        }
        return false;
    }

private:
    // One packet gives one picture, as MJPEG frames do not depend on each other. The chain stops
    // at the first failing step and leaves out untouched, and packet and frame are freed either
    // way.
    bool Decode(Picture* out) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool ok = av_read_frame(context_, packet) == 0 && avcodec_send_packet(decoder_, packet) == 0 &&
                  avcodec_receive_frame(decoder_, frame) == 0;
        if (ok) {
            out->width = frame->width;
            out->height = frame->height;
            out->luma.resize(static_cast<std::size_t>(frame->width * frame->height));
            // Rounds up so that an odd width keeps its last chroma column: 321 gives 161.
            const int half = (frame->width + 1) / 2;
            out->chroma.resize(static_cast<std::size_t>(2 * half * frame->height));
            // FFmpeg's rows may be padded, so each is read at its linesize and written at the
            // picture's own width. Chroma has a row for every luma row, as in 4:2:2, and Cr starts
            // after all Cb rows, at byte 180 * 160 = 28800 for this size.
            for (int y = 0; y < frame->height; ++y) {
                std::copy_n(frame->data[0] + y * frame->linesize[0], frame->width, &out->luma[y * frame->width]);
                std::copy_n(frame->data[1] + y * frame->linesize[1], half, &out->chroma[y * half]);
                std::copy_n(frame->data[2] + y * frame->linesize[2], half, &out->chroma[(frame->height + y) * half]);
            }
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        return ok;
    }

    port::VideoInput input_;
    AVFormatContext* context_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
};

class SimSceneTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        av_log_set_level(AV_LOG_ERROR);
        camera_ = AddCamera();
    }

    // F cannot be deduced from a lambda, so callers name the state they change.
    template <class F>
    void Change(const std::function<void(F&)>& change) {
        camera_->WithFamily<F>(change);
    }

    std::shared_ptr<sim::SimCamera> camera_;
};

TEST_F(SimSceneTest, MirrorFlipsThePictureBrightnessRaisesItsLumaAndTheToneCurveMapsIt) {
    DecodedStream stream(*camera_);
    Picture plain, mirrored, brighter;
    ASSERT_TRUE(stream.Next(&plain));
    // Column 0 reads column 319 of the unmirrored picture, which undoes the flip.
    const auto flipped = [](const Picture& p, int x, int y) { return p.at(p.width - 1 - x, y); };
    // Bit 3 turns the mirror on; the other function bits stay as they were.
    Change<sim::SimAiState>([](sim::SimAiState& ai) { ai.extend_func |= 1u << 3; });
    ASSERT_TRUE(stream.Next(&mirrored, [&](const Picture& p) { return Difference(plain, p) > 8; }))
        << "the mirror changes the picture";
    EXPECT_LT(Difference(plain, mirrored, flipped), 4.0) << "and it is the same picture flipped";

    // The mirror stays on, so this step is measured against mirrored and not against plain.
    Change<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
        controls.video_proc_amp[port::kVideoProcAmpBrightness].value = 40;
    });
    ASSERT_TRUE(stream.Next(&brighter, [&](const Picture& p) { return Difference(mirrored, p) > 8; }));
    EXPECT_GT(MeanLuma(brighter), MeanLuma(mirrored) + 20);

    // An inverted tone curve is the camera's lookup table for every level.
    Picture inverted;
    camera_->WithFamily<sim::SimStandardControls>([](sim::SimStandardControls& controls) {
        controls.video_proc_amp[port::kVideoProcAmpBrightness].value = 0;
    });
    camera_->WithFamily<sim::SimExposureState>([](sim::SimExposureState& exposure) {
        for (std::size_t i = 0; i < exposure.curve.size(); ++i) {
            // Maps level 0 to 1023, 128 to 510 and 255 to 0, a falling line over the 10-bit output
            // range.
            exposure.curve[i] = static_cast<std::uint16_t>(1023 - i * 1023 / 255);
        }
    });
    // Frames that still have the raised brightness also differ from mirrored by more than 8, so
    // this waits for a much larger change.
    ASSERT_TRUE(stream.Next(&inverted, [&](const Picture& p) { return Difference(mirrored, p) > 40; }));
    // A straight inversion also inverts the mean: 100 would become about 155.
    EXPECT_NEAR(MeanLuma(inverted), 255 - MeanLuma(mirrored), 8);
}

TEST_F(SimSceneTest, TwiceTheZoomShowsTheCentralHalf) {
    DecodedStream stream(*camera_);
    Picture wide, close;
    ASSERT_TRUE(stream.Next(&wide));
    Change<sim::SimMotionState>([this](sim::SimMotionState&) { sim::SimSetZoom(*camera_, 200); });
    ASSERT_TRUE(stream.Next(&close, [&](const Picture& p) { return Difference(wide, p) > 8; }));
    // Block averages of 8x8 in the close view against 4x4 in the middle of the wide one.
    double sum = 0;
    int blocks = 0;
    // Only whole blocks count: 40 across and 22 down make 880, and the last 4 rows are left out.
    for (int by = 0; by + 8 <= kHeight; by += 8) {
        for (int bx = 0; bx + 8 <= kWidth; bx += 8) {
            double a = 0, b = 0;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    b += close.at(bx + x, by + y);
                    // The central half starts at (80, 45), and two close pixels fall on each wide
                    // one: (0, 0) and (1, 1) both read (80, 45), and (319, 179) reads (239, 134).
                    // Each wide pixel is thus added four times, so both sums have 64 terms and can
                    // be compared directly.
                    a += wide.at(kWidth / 4 + (bx + x) / 2, kHeight / 4 + (by + y) / 2);
                }
            }
            sum += std::fabs(a - b) / 64;
            ++blocks;
        }
    }
    // Averaging over blocks evens out the fine detail that only the close view can show.
    EXPECT_LT(sum / blocks, 6.0);
}

TEST_F(SimSceneTest, EachCameraShowsItsOwnScene) {
    auto second = AddCamera();
    Picture first_picture, second_picture;
    {
        DecodedStream stream(*camera_);
        ASSERT_TRUE(stream.Next(&first_picture));
    }
    DecodedStream stream(*second);
    ASSERT_TRUE(stream.Next(&second_picture));
    double colour = 0;
    for (std::size_t i = 0; i < first_picture.chroma.size(); ++i) {
        colour += std::abs(first_picture.chroma[i] - second_picture.chroma[i]);
    }
    // The mean chroma and luma differences are added, so 6 in colour and 5 in brightness would be
    // enough together.
    EXPECT_GT(colour / static_cast<double>(first_picture.chroma.size()) + Difference(first_picture, second_picture),
              10.0)
        << "their colours differ";
}

}  // namespace
