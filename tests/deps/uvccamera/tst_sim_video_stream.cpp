// A simulated camera's video as FFmpeg reads it: paced MJPEG at the requested
// size, one stream at a time, ending when the camera goes away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "port/sim/sim_video_stream.h"
#include "sim_camera_fixture.h"
#include "win/device/dshow_helper.h"

namespace {

using namespace std::chrono_literals;

// An opened input and the stream it keeps alive.
class OpenedInput {
public:
    explicit OpenedInput(port::VideoInput input) : input_(std::move(input)) {
        AVDictionary* options = nullptr;
        for (const auto& [key, value] : input_.options) av_dict_set(&options, key.c_str(), value.c_str(), 0);
        context_ = avformat_alloc_context();
        if (input_.nonblocking) context_->flags |= AVFMT_FLAG_NONBLOCK;
        status_ = avformat_open_input(&context_, input_.url.c_str(), av_find_input_format(input_.format.c_str()),
                                      &options);
        av_dict_free(&options);
        if (status_ == 0) status_ = avformat_find_stream_info(context_, nullptr);
    }
    ~OpenedInput() { Close(); }

    void Close() {
        avformat_close_input(&context_);
        input_.source.reset();
    }
    int status() const { return status_; }
    const AVCodecParameters* parameters() const { return context_->streams[0]->codecpar; }
    // The next packet's status; its first bytes in head.
    int Read(std::vector<std::uint8_t>* head = nullptr) {
        Packet packet;
        const int ret = Read(&packet);
        if (ret == 0 && head) {
            head->assign(packet.bytes.begin(), packet.bytes.begin() + std::min<std::size_t>(packet.bytes.size(), 2));
        }
        return ret;
    }

    struct Packet {
        std::vector<std::uint8_t> bytes;
        std::int64_t pts = 0;
    };
    int Read(Packet* out) {
        AVPacket* packet = av_packet_alloc();
        const int ret = av_read_frame(context_, packet);
        if (ret == 0) {
            out->bytes.assign(packet->data, packet->data + packet->size);
            out->pts = packet->pts;
        }
        av_packet_free(&packet);
        return ret;
    }
    AVRational time_base() const { return context_->streams[0]->time_base; }

private:
    port::VideoInput input_;
    AVFormatContext* context_ = nullptr;
    int status_ = -1;
};

class SimVideoStreamTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        av_log_set_level(AV_LOG_ERROR);
        camera_ = AddCamera();
    }

    bool Streaming() {
        uvc::UVCCameraExtendController controller(EntryFor(*camera_));
        DeviceStatus status;
        EXPECT_TRUE(controller.GetDeviceStatus(&status));
        return status.flag2;
    }

    std::shared_ptr<sim::SimCamera> camera_;
};

TEST_F(SimVideoStreamTest, PacedMjpegAtTheRequestedSize) {
    const auto start = std::chrono::steady_clock::now();
    port::VideoInput input;
    ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {320, 240, 30}, &input), S_OK);
    EXPECT_EQ(input.format, "nut");
    EXPECT_EQ(input.url.rfind("pipe:", 0), 0u);
    ASSERT_TRUE(input.source);

    OpenedInput opened(std::move(input));
    ASSERT_EQ(opened.status(), 0);
    EXPECT_EQ(opened.parameters()->codec_id, AV_CODEC_ID_MJPEG);
    EXPECT_EQ(opened.parameters()->format, AV_PIX_FMT_YUVJ422P) << "4:2:2 full range, as UVC cameras send";
    EXPECT_EQ(opened.parameters()->width, 320);
    EXPECT_EQ(opened.parameters()->height, 240);
    std::vector<std::uint8_t> head;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(opened.Read(&head), 0);
        EXPECT_EQ(head, (std::vector<std::uint8_t>{0xFF, 0xD8}));  // each packet is a whole JPEG
    }
    // 20 frames and those the probe took, at 30 per second.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
}

TEST_F(SimVideoStreamTest, OneStreamAtATimeAndTheStatusShowsIt) {
    EXPECT_FALSE(Streaming());
    port::VideoInput first;
    ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 15}, &first), S_OK);
    EXPECT_TRUE(Streaming());
    port::VideoInput second;
    EXPECT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 15}, &second), HRESULT_FROM_WIN32(ERROR_BUSY));
    EXPECT_FALSE(second.source);

    const int fd = std::stoi(first.url.substr(5));
    first = {};  // released: the writer stops and both ends close
    EXPECT_FALSE(Streaming());
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 15}, &second), S_OK);
}

// The frame grabber keeps its own state: stopping it leaves the preview's
// stream running and still the only one.
TEST_F(SimVideoStreamTest, GrabberAndPreviewKeepTheirOwnRunningState) {
    port::VideoInput preview;
    ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 15}, &preview), S_OK);
    std::shared_ptr<port::CaptureFilter> filter;
    ASSERT_EQ(FindCaptureDevice(EntryFor(*camera_), &filter), S_OK);
    auto grabber = filter->QueryFrameSource();
    ASSERT_TRUE(grabber);
    ASSERT_EQ(grabber->Run([](const port::MediaSample&) {}), S_OK);
    EXPECT_EQ(grabber->Stop(), S_OK);
    EXPECT_TRUE(Streaming());
    port::VideoInput second;
    EXPECT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 15}, &second), HRESULT_FROM_WIN32(ERROR_BUSY));

    ASSERT_EQ(grabber->Run([](const port::MediaSample&) {}), S_OK);
    preview = {};
    EXPECT_TRUE(Streaming()) << "the grabber still runs";
    EXPECT_EQ(grabber->Stop(), S_OK);
    EXPECT_FALSE(Streaming());
}

TEST_F(SimVideoStreamTest, UnpluggingEndsTheInput) {
    port::VideoInput input;
    ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 30}, &input), S_OK);
    OpenedInput opened(std::move(input));
    ASSERT_EQ(opened.status(), 0);
    camera_->Unplug();
    int ret = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (ret == 0 && std::chrono::steady_clock::now() < deadline) ret = opened.Read();
    EXPECT_EQ(ret, AVERROR_EOF);
    opened.Close();

    port::VideoInput again;
    EXPECT_EQ(port::GetVideoInput(camera_->device_path(), {}, &again), HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED));
    camera_->Replug();
    EXPECT_FALSE(Streaming());
    EXPECT_EQ(port::GetVideoInput("no such device", {}, &again), HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED));
}

// The stream never ends while the preview runs, so it carries nothing a reader keeps
// per packet: a syncpoint is one such entry for the demuxer (and its seek index in the
// muxer), so only the one at the start is sent, however many pictures follow.
TEST_F(SimVideoStreamTest, ALongStreamCarriesOneSyncpoint) {
    port::VideoInput input;
    ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {320, 240, 30}, &input), S_OK);
    const int fd = std::stoi(input.url.substr(5));
    // 30 pictures of about 10 KB: several syncpoints' worth of bytes.
    const std::vector<std::uint8_t> picture_start{0xFF, 0xD8};
    const std::vector<std::uint8_t> syncpoint{'N', 'K', 0xE4, 0xAD, 0xEE, 0xCA, 0x45, 0x69};
    std::vector<std::uint8_t> bytes;
    const auto count = [&bytes](const std::vector<std::uint8_t>& pattern) {
        int found = 0;
        for (auto at = bytes.begin();
             (at = std::search(at, bytes.end(), pattern.begin(), pattern.end())) != bytes.end(); ++at) {
            ++found;
        }
        return found;
    };
    std::uint8_t chunk[65536];
    while (count(picture_start) < 30) {
        pollfd readable{fd, POLLIN, 0};
        ASSERT_GT(::poll(&readable, 1, 5000), 0) << "the stream stopped";
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EAGAIN) continue;
        ASSERT_GT(got, 0);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    EXPECT_GT(bytes.size(), 200000u);
    EXPECT_EQ(count(syncpoint), 1);
}

// A picture that did not change is sent again as it was, and the running clock
// changes it once a second; each packet is stamped with its capture slot, and
// frames held back leave a gap in the stamps.
TEST_F(SimVideoStreamTest, RepeatsAnUnchangedPictureAndStampsCaptureSlots) {
    port::VideoInput input;
    ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 10}, &input), S_OK);
    OpenedInput opened(std::move(input));
    ASSERT_EQ(opened.status(), 0);
    std::vector<OpenedInput::Packet> packets(14);
    for (auto& packet : packets) ASSERT_EQ(opened.Read(&packet), 0);
    EXPECT_DOUBLE_EQ(av_q2d(opened.time_base()) * static_cast<double>(packets[3].pts - packets[2].pts), 0.1);
    EXPECT_EQ(packets[3].bytes, packets[2].bytes) << "nothing changed between frames 2 and 3";
    EXPECT_NE(packets[12].bytes, packets[2].bytes) << "a second later the clock shows it";

    camera_->WithFamily<sim::SimVideoSetup>([](sim::SimVideoSetup& video) { video.paused = true; });
    std::this_thread::sleep_for(400ms);
    camera_->WithFamily<sim::SimVideoSetup>([](sim::SimVideoSetup& video) { video.paused = false; });
    OpenedInput::Packet before = packets.back();
    OpenedInput::Packet after;
    std::int64_t widest = 0;
    const auto seconds = [&](std::int64_t stamps) { return av_q2d(opened.time_base()) * static_cast<double>(stamps); };
    for (int i = 0; i < 30 && seconds(widest) <= 0.15; ++i) {
        ASSERT_EQ(opened.Read(&after), 0);
        widest = std::max(widest, after.pts - before.pts);
        before = after;
    }
    EXPECT_GT(seconds(widest), 0.15) << "the held-back frames leave a gap";
}

// Frames held in the camera while the reader stalls keep the stamps of their
// capture (on the simulated clock) although they arrive together.
TEST_F(SimVideoStreamTest, HeldFramesArriveTogetherWithTheirCaptureStamps) {
    port::VideoInput input;
    ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 10}, &input), S_OK);
    OpenedInput opened(std::move(input));
    ASSERT_EQ(opened.status(), 0);
    OpenedInput::Packet packet;
    ASSERT_EQ(opened.Read(&packet), 0);
    const double seconds = av_q2d(opened.time_base()) * static_cast<double>(packet.pts);
    EXPECT_NEAR(seconds, std::chrono::duration<double>(registry().clock().Now()).count(), 0.5)
        << "stamped on the simulated clock";
    camera_->WithFamily<sim::SimVideoSetup>([](sim::SimVideoSetup& video) { video.hold_frames = 5; });
    // The five held frames and the one after them arrive together, 0.1 s apart in stamps.
    std::vector<OpenedInput::Packet> read;
    std::vector<std::chrono::steady_clock::time_point> arrived;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(opened.Read(&packet), 0);
        read.push_back(packet);
        arrived.push_back(std::chrono::steady_clock::now());
    }
    int together = 0;
    for (std::size_t i = 1; i < read.size(); ++i) {
        EXPECT_NEAR(av_q2d(opened.time_base()) * static_cast<double>(read[i].pts - read[i - 1].pts), 0.1, 0.001) << i;
        if (arrived[i] - arrived[i - 1] < 20ms) ++together;
    }
    EXPECT_GE(together, 4) << "the held frames come in a burst";
}

// What one stream sent, recorded, plays again as a camera's stream; sizes the camera
// refuses fail although it is free.
TEST_F(SimVideoStreamTest, PlaysARecordedStreamAndRefusesChosenSizes) {
    QTemporaryDir folder;
    const std::string recording = folder.filePath(QStringLiteral("sent.nut")).toStdString();
    std::vector<std::vector<std::uint8_t>> sent;
    camera_->WithFamily<sim::SimVideoSetup>([&](sim::SimVideoSetup& video) { video.record_to = recording; });
    {
        port::VideoInput input;
        ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {160, 120, 30}, &input), S_OK);
        OpenedInput opened(std::move(input));
        OpenedInput::Packet packet;
        while (sent.size() < 5 && opened.Read(&packet) == 0) sent.push_back(packet.bytes);
    }
    camera_->WithFamily<sim::SimVideoSetup>([&](sim::SimVideoSetup& video) {
        video.record_to.clear();
        video.file = recording;
        video.refused_sizes = {{640, 480}};
    });
    port::VideoInput input;
    EXPECT_EQ(port::GetVideoInput(camera_->device_path(), {640, 480, 30}, &input), E_FAIL);
    EXPECT_FALSE(Streaming());
    ASSERT_EQ(port::GetVideoInput(camera_->device_path(), {320, 240, 30}, &input), S_OK);
    OpenedInput opened(std::move(input));
    ASSERT_EQ(opened.status(), 0);
    EXPECT_EQ(opened.parameters()->width, 160) << "a file plays at its own size";
    // At its end the file plays again from its start, packet for packet.
    OpenedInput::Packet packet;
    for (std::size_t i = 0; i < 3 * sent.size(); ++i) {
        ASSERT_EQ(opened.Read(&packet), 0);
        EXPECT_EQ(packet.bytes, sent[i % sent.size()]) << i;
    }
}

}  // namespace
