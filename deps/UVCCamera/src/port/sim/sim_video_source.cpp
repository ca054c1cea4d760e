/*
 * Supplies a simulated camera's video as a stream of FFmpeg packets, either generated or read from
 * a file. A generated source has three ways to make a picture: the camera's scene, a flat colour,
 * or FFmpeg's test pattern. Open picks one and prepares the frame and, for JPEG output, the
 * encoder; Next then fills the frame, packs it and hands out a packet. Scene packets are reused
 * until the state changes and the drawing budget allows another, while the other two are recorded
 * for one second and replayed. The factories at the end return a source only when its Open
 * succeeded.
 */
#include "port/sim/sim_video_source.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "port/sim/sim_camera.h"
#include "port/sim/sim_motion_selectors.h"
#include "port/sim/sim_scene_picture.h"
#include "port/video_input.h"
#include "uvc_log.h"

namespace sim {
namespace {

constexpr int kJpegQuality = 5;  // MJPEG quantiser scale: small, clean frames
// New scene pictures are drawn and encoded for at most this many pixels a
// second; in between the last picture is sent again.
constexpr double kScenePixelsPerSecond = 1920.0 * 1080.0 * 12;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

void RegisterDevices() {
    static std::once_flag registered;
    std::call_once(registered, [] { avdevice_register_all(); });
}

struct ParametersDeleter {
    // The free function wants the address of a pointer so it can null it; here it nulls the
    // deleter's own copy.
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using Parameters = std::unique_ptr<AVCodecParameters, ParametersDeleter>;

// The camera's scene drawn from its state as JPEGs; or a test pattern or flat
// colour, as JPEGs or raw pictures, the first second made and then replayed.
class GeneratedSource : public SimVideoSource {
public:
    // Members are initialised in declaration order, and this list depends on it: HasSolidFill
    // reads raw_ and raw_format_, and camera_ needs raw_ and solid_. A null camera_ means the
    // scene is not used. For the picture budget, 1920x1080 at 30 fps is 2.5 times the allowed rate
    // and rounds up to one new picture every 3 frames; 640x480 at 30 stays at 1.
    GeneratedSource(int width, int height, int fps, const SimVideoSetup& setup, SimCamera* camera)
        : width_(width),
          height_(height),
          fps_(fps),
          raw_(!setup.raw_format.empty()),
          raw_format_(raw_ ? av_get_pix_fmt(setup.raw_format.c_str()) : AV_PIX_FMT_NONE),
          solid_(HasSolidFill() ? setup.solid_yuv : std::nullopt),
          camera_(raw_ || solid_ ? nullptr : camera),
          frames_per_picture_(std::max(1, static_cast<int>(std::ceil(static_cast<double>(fps) * width * height /
                                                                      kScenePixelsPerSecond)))) {}
    ~GeneratedSource() override {
        // These FFmpeg free functions accept null pointers, so a source whose Open failed halfway
        // is cleaned up the same way.
        av_packet_free(&last_);
        for (AVPacket*& packet : replay_) av_packet_free(&packet);
        av_frame_free(&frame_);
        av_packet_free(&scratch_);
        avcodec_free_context(&encoder_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&pattern_);
    }

    bool Open();
    bool Next(AVPacket* packet) override;
    const AVCodecParameters* parameters() const override { return parameters_.get(); }
    int width() const override { return width_; }
    int height() const override { return height_; }
    AVRational frame_rate() const override { return AVRational{fps_, 1}; }

private:
    // The MJPEG encoder is opened with this same full-range 4:2:2 layout, so pictures go into it
    // unconverted.
    AVPixelFormat PictureFormat() const { return raw_ ? raw_format_ : AV_PIX_FMT_YUVJ422P; }
    // The layouts a flat picture can be written in; others show the test pattern.
    bool HasSolidFill() const {
        return !raw_ || raw_format_ == AV_PIX_FMT_NV12 || raw_format_ == AV_PIX_FMT_YUYV422;
    }
    bool OpenPattern();
    bool OpenScene();
    bool NextScene(AVPacket* packet);
    bool OpenEncoder();
    bool FillSolid();
    bool NextPicture();
    bool Pack(AVPacket* packet);

    const int width_, height_, fps_;
    const bool raw_;
    const AVPixelFormat raw_format_;
    const std::optional<std::array<std::uint8_t, 3>> solid_;
    Parameters parameters_{avcodec_parameters_alloc()};
    AVFormatContext* pattern_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    AVPacket* scratch_ = av_packet_alloc();
    AVFrame* frame_ = av_frame_alloc();
    // Owned references to the packets of the first second, freed in the destructor.
    std::vector<AVPacket*> replay_;
    std::size_t replayed_ = 0;
    // The scene: the state of the last picture drawn, its packet, and how many
    // frames ago it was drawn.
    SimCamera* const camera_;
    const int frames_per_picture_;
    std::shared_ptr<const SimScene> scene_;
    std::optional<SimPictureState> drawn_;
    AVPacket* last_ = nullptr;
    int since_drawn_ = 0;
    long long frames_ = 0;
};

bool GeneratedSource::Open() {
    RegisterDevices();
    // The allocations made by the member initialisers are checked here, along with a raw format
    // name FFmpeg does not know.
    if (!parameters_ || !scratch_ || !frame_ || (raw_ && raw_format_ == AV_PIX_FMT_NONE)) return false;
    parameters_->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters_->codec_id = raw_ ? AV_CODEC_ID_RAWVIDEO : AV_CODEC_ID_MJPEG;
    // Raw video has no header, so the tag is what names the pixel layout to a reader of these
    // parameters.
    parameters_->codec_tag = raw_ ? avcodec_pix_fmt_to_codec_tag(raw_format_) : 0;
    parameters_->format = PictureFormat();
    parameters_->width = width_;
    parameters_->height = height_;
    parameters_->color_range = raw_ ? AVCOL_RANGE_MPEG : AVCOL_RANGE_JPEG;
    // The scene comes first, then the flat colour, then the test pattern. The constructor has
    // already cleared camera_ when raw output or a usable flat colour was asked for.
    if (camera_ ? !OpenScene() : solid_ ? !FillSolid() : !OpenPattern()) return false;
    return raw_ || OpenEncoder();
}

bool GeneratedSource::OpenScene() {
    // Without a pattern to decode, the scene draws into a buffer allocated once here and used for
    // every picture.
    scene_ = SimSceneOf(*camera_);
    frame_->format = PictureFormat();
    frame_->width = width_;
    frame_->height = height_;
    last_ = av_packet_alloc();
    return scene_ && last_ && av_frame_get_buffer(frame_, 0) >= 0;
}

// A new picture when the camera's state changed and the budget allows one;
// otherwise the last one again.
bool GeneratedSource::NextScene(AVPacket* packet) {
    SimPictureState state;
    // Only the state is taken inside the callback; the slow drawing and encoding run after it has
    // returned.
    camera_->WithFamily<SimMotionState>([&](SimMotionState&) { state = SimTakePictureState(*camera_); });
    // The clock runs with the stream's own frames, whatever the simulated time does.
    const long long seconds = frames_++ / std::max(fps_, 1);
    char clock[16];
    std::snprintf(clock, sizeof(clock), "%02lld:%02lld:%02lld", seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
    state.clock = clock;
    ++since_drawn_;
    // The counter was raised just above, so with 3 frames per picture and a changing state, frames
    // 0, 3 and 6 are drawn. It keeps counting while nothing changes, so a change after a still
    // spell is drawn at once.
    if (drawn_ && (state == *drawn_ || since_drawn_ < frames_per_picture_)) return av_packet_ref(packet, last_) == 0;
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame its own buffer if so, before it is drawn over.
    if (av_frame_make_writable(frame_) < 0) return false;
    SimDrawPicture(*scene_, state, frame_);
    av_packet_unref(last_);
    if (!Pack(last_)) return false;
    drawn_ = std::move(state);
    since_drawn_ = 0;
    // The caller gets its own reference, so unreferencing it leaves last_ intact for the next
    // repeat.
    return av_packet_ref(packet, last_) == 0;
}

bool GeneratedSource::OpenPattern() {
    const char* format = av_get_pix_fmt_name(PictureFormat());
    // The trailing format filter makes the pattern arrive in PictureFormat, so no conversion step
    // is needed before Pack.
    const std::string graph = "testsrc2=size=" + port::VideoSizeText(width_, height_) +
                              ":rate=" + std::to_string(fps_) + ",format=" + format;
    int ret = avformat_open_input(&pattern_, graph.c_str(), av_find_input_format("lavfi"), nullptr);
    if (ret < 0 || pattern_->nb_streams < 1) {
        UVC_LOG(ERROR) << "simulated video: cannot generate " << graph << ": " << AvError(ret);
        return false;
    }
    const AVCodecParameters* source = pattern_->streams[0]->codecpar;
    // The lavfi device delivers packets like any demuxer, so a decoder is needed to turn them back
    // into frames.
    const AVCodec* codec = avcodec_find_decoder(source->codec_id);
    decoder_ = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!decoder_ || avcodec_parameters_to_context(decoder_, source) < 0 ||
        avcodec_open2(decoder_, codec, nullptr) < 0) {
        UVC_LOG(ERROR) << "simulated video: cannot set up the picture decoder";
        return false;
    }
    return true;
}

bool GeneratedSource::FillSolid() {
    frame_->format = PictureFormat();
    frame_->width = width_;
    frame_->height = height_;
    if (av_frame_get_buffer(frame_, 0) < 0) return false;
    // Open calls this only when solid_ holds a value. The picture is written once and then packed
    // repeatedly.
    const auto [y, cb, cr] = *solid_;
    // Rounded up so that an odd width still has chroma for its last column: 641 pixels need 321
    // samples.
    const int chroma_width = (width_ + 1) / 2;
    if (raw_format_ == AV_PIX_FMT_YUYV422) {
        // Two neighbouring pixels share one Cb and Cr, so four bytes describe a pair.
        const std::uint8_t pair[4] = {y, cb, y, cr};
        for (int row = 0; row < height_; ++row) {
            std::uint8_t* line = frame_->data[0] + row * frame_->linesize[0];
            for (int x = 0; x < chroma_width; ++x) std::memcpy(line + 4 * x, pair, 4);
        }
        return true;
    }
    // Filled row by row because linesize can be larger than the width. Both remaining layouts,
    // NV12 and planar 4:2:2, start with this full-size luma plane.
    for (int row = 0; row < height_; ++row) std::memset(frame_->data[0] + row * frame_->linesize[0], y, width_);
    if (raw_) {
        // NV12 keeps chroma at half height in one plane, with Cb and Cr alternating.
        for (int row = 0; row < (height_ + 1) / 2; ++row) {
            std::uint8_t* line = frame_->data[1] + row * frame_->linesize[1];
            for (int x = 0; x < chroma_width; ++x) {
                line[2 * x] = cb;
                line[2 * x + 1] = cr;
            }
        }
        return true;
    }
    // Planar 4:2:2 halves chroma in width only, so both chroma planes have as many rows as the
    // luma.
    for (int row = 0; row < height_; ++row) {
        std::memset(frame_->data[1] + row * frame_->linesize[1], cb, chroma_width);
        std::memset(frame_->data[2] + row * frame_->linesize[2], cr, chroma_width);
    }
    return true;
}

bool GeneratedSource::OpenEncoder() {
    const AVCodec* mjpeg = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    encoder_ = mjpeg ? avcodec_alloc_context3(mjpeg) : nullptr;
    if (!encoder_) return false;
    encoder_->width = width_;
    encoder_->height = height_;
    encoder_->pix_fmt = AV_PIX_FMT_YUVJ422P;
    encoder_->color_range = AVCOL_RANGE_JPEG;
    encoder_->time_base = AVRational{1, fps_};
    encoder_->flags |= AV_CODEC_FLAG_QSCALE;
    // The quantiser scale is given in lambda units and takes effect through the flag set above.
    encoder_->global_quality = FF_QP2LAMBDA * kJpegQuality;
    encoder_->thread_count = 1;  // one packet out for each picture in
    const int ret = avcodec_open2(encoder_, mjpeg, nullptr);
    if (ret < 0) {
        UVC_LOG(ERROR) << "simulated video: cannot open the MJPEG encoder: " << AvError(ret);
        return false;
    }
    return true;
}

// The next picture in frame_; a flat picture stays as it is.
bool GeneratedSource::NextPicture() {
    if (solid_) return true;
    // Drops the previous picture's buffers, so the frame is blank if decoding stops here.
    av_frame_unref(frame_);
    for (;;) {
        // The decoder is asked first and fed only when it wants more input. Any other result,
        // including end of stream, ends the source.
        int ret = avcodec_receive_frame(decoder_, frame_);
        if (ret == 0) return true;
        if (ret != AVERROR(EAGAIN)) return false;
        if (av_read_frame(pattern_, scratch_) < 0) return false;
        ret = avcodec_send_packet(decoder_, scratch_);
        // Released before the result is checked, so neither path keeps the packet's data.
        av_packet_unref(scratch_);
        if (ret < 0) return false;
    }
}

// The picture in frame_ as one packet: a JPEG, or the raw planes back to back.
bool GeneratedSource::Pack(AVPacket* packet) {
    if (raw_) {
        // Alignment 1 removes the row padding: a 1920x1080 NV12 picture becomes exactly 3110400
        // bytes.
        const int size = av_image_get_buffer_size(raw_format_, width_, height_, 1);
        if (size < 0 || av_new_packet(packet, size) < 0) return false;
        return av_image_copy_to_buffer(packet->data, size, frame_->data, frame_->linesize, raw_format_, width_,
                                       height_, 1) >= 0;
    }
    // A decoded pattern frame can carry a picture type; clearing it leaves the choice to the
    // encoder.
    frame_->pict_type = AV_PICTURE_TYPE_NONE;
    frame_->quality = encoder_->global_quality;  // a fixed quantiser is taken per frame
    frame_->color_range = AVCOL_RANGE_JPEG;
    if (avcodec_send_frame(encoder_, frame_) < 0) return false;
    // Expects the packet straight after its picture, which holds because the encoder runs on one
    // thread; a delayed packet would count as a failure.
    return avcodec_receive_packet(encoder_, packet) == 0;
}

bool GeneratedSource::Next(AVPacket* packet) {
    if (camera_) return NextScene(packet);
    // At 30 fps the first 30 calls make and record packets, and call 31 returns the first of them
    // again. Scene pictures never get here, since they must follow the camera's state.
    if (replay_.size() >= static_cast<std::size_t>(fps_)) {
        return av_packet_ref(packet, replay_[replayed_++ % replay_.size()]) == 0;
    }
    if (!NextPicture() || !Pack(packet)) return false;
    // The clone shares the packet's data by reference, so recording a second of video does not
    // copy the pictures.
    replay_.push_back(av_packet_clone(packet));
    return replay_.back() != nullptr;
}

// A file's video packets at the file's own rate; it starts again at its end.
class FileSource : public SimVideoSource {
public:
    explicit FileSource(std::string path) : path_(std::move(path)) {}
    ~FileSource() override { avformat_close_input(&input_); }

    bool Open();
    bool Next(AVPacket* packet) override;
    // Valid only after Open has succeeded, as it goes through the open input and the chosen
    // stream.
    const AVCodecParameters* parameters() const override { return input_->streams[stream_]->codecpar; }
    int width() const override { return parameters()->width; }
    int height() const override { return parameters()->height; }
    AVRational frame_rate() const override { return rate_; }

private:
    const std::string path_;
    AVFormatContext* input_ = nullptr;
    int stream_ = -1;
    AVRational rate_{30, 1};
};

bool FileSource::Open() {
    // Closing first lets Next call Open again on a source that is already playing; on the first
    // call there is nothing to close.
    avformat_close_input(&input_);
    int ret = avformat_open_input(&input_, path_.c_str(), nullptr, nullptr);
    if (ret >= 0) ret = avformat_find_stream_info(input_, nullptr);
    // On success the result is the index of the chosen stream, which is why ret is stored as
    // stream_ below.
    if (ret >= 0) ret = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (ret < 0) {
        UVC_LOG(ERROR) << "simulated video: cannot play " << path_ << ": " << AvError(ret);
        return false;
    }
    stream_ = ret;
    const AVStream* stream = input_->streams[stream_];
    // The average rate is preferred, then the stream's base rate; if neither is usable, rate_
    // keeps its value, initially 30.
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0) {
        rate_ = stream->avg_frame_rate;
    } else if (stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0) {
        rate_ = stream->r_frame_rate;
    }
    return true;
}

bool FileSource::Next(AVPacket* packet) {
    // The second pass reads again after rewinding. Stopping after two keeps a file that yields no
    // video packets from looping forever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        while (av_read_frame(input_, packet) >= 0) {
            // The caller takes over the packet's reference; packets of other streams, such as
            // sound, are released and skipped.
            if (packet->stream_index == stream_) return true;
            av_packet_unref(packet);
        }
        // From the start again: a seek keeps the opened file, where opening and probing
        // it anew at every loop churns through megabytes for as long as the camera plays.
        const AVStream* stream = input_->streams[stream_];
        // A stream's timestamps need not begin at zero, so the rewind aims at its own start time,
        // which is in the stream's time base as av_seek_frame expects.
        const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        // Reopening is the fallback for inputs that cannot seek; playback ends only if that fails
        // too.
        if (av_seek_frame(input_, stream_, start, AVSEEK_FLAG_BACKWARD) < 0 && !Open()) return false;
    }
    return false;
}

}  // namespace

std::unique_ptr<SimVideoSource> MakeGeneratedSource(int width, int height, int fps, const SimVideoSetup& setup,
                                                    SimCamera* camera) {
    auto source = std::make_unique<GeneratedSource>(width, height, fps, setup, camera);
    // A failed source is destroyed on return, and the caller sees null instead of a half-open
    // object.
    if (!source->Open()) return nullptr;
    return source;
}

std::unique_ptr<SimVideoSource> MakeFileSource(const std::string& path) {
    RegisterDevices();
    auto source = std::make_unique<FileSource>(path);
    if (!source->Open()) return nullptr;
    return source;
}

}  // namespace sim
