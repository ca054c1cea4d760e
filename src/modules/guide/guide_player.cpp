/*
 * Plays the video track of a file by decoding it on a worker thread and showing the latest picture
 * through a repainting Qt Quick item. Starting a source stops and joins any earlier worker, then
 * launches one that reads packets, converts frames to RGB and stores each as the current image.
 * The timer only requests repaints; paint picks up whatever image is stored at that moment. One
 * mutex guards both the stop flag and the image, and the worker sets the flag itself when decoding
 * ends, which also lets the timer stop.
 */
#include "modules/guide/guide_player.h"

#include "utilities/helper/ffmpeg_log.h"
#include "utilities/log/logger.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace Webcam {

namespace {

constexpr int kRepaintIntervalMs = 15;
constexpr int kPacketPauseMs = 1;
constexpr double kFallbackFrameRate = 25.0;
constexpr int kShortErrorTextSize = 64;  // at most 63 characters of FFmpeg's error text

std::string ShortErrorText(int code) {
    char text[kShortErrorTextSize] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Gives 0.0 for an unset or invalid fraction, so callers can test for "no rate" without dividing
// by zero; 30000/1001 gives about 29.97.
double RateOf(AVRational rate) { return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0; }

// Everything one playback holds, freed whichever way it ends.
struct DecodeState {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Every early return in Decode relies on this destructor. The FFmpeg release calls accept
    // null, so a state that is only partly filled can be torn down too.
    ~DecodeState() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

}  // namespace

GuidePlayer::GuidePlayer(QQuickItem* parent) : QQuickPaintedItem(parent), repaint_timer_(new QTimer(this)) {
    repaint_timer_->setInterval(kRepaintIntervalMs);
    connect(repaint_timer_, &QTimer::timeout, this, &GuidePlayer::OnRepaintTimer);
}

// The worker uses this object's mutex, flag and image, so it has to end before the members are
// destroyed. Destroying a std::thread that is still joinable would also terminate the process.
GuidePlayer::~GuidePlayer() {
    SetStopped(true);
    JoinDecodeThread();
}

void GuidePlayer::setSource(QString file) {
    LOG(INFO) << "guide source file: " << file;
    // Only a regular file can play: a folder (an unknown gesture name gives the guide
    // folder itself) would open and fail on the decode thread.
    if (!QFileInfo(file).isFile()) {
        LOG(ERROR) << "file not exit!!!!";
        // The old worker is only told to stop here, not joined; the next valid source or the
        // destructor joins it.
        SetStopped(true);
        repaint_timer_->stop();
        return;
    }
    SetStopped(true);
    // The join must come before the flag is cleared, or the old worker could miss the stop and
    // play on beside the new one.
    JoinDecodeThread();
    // Cleared before the thread starts, because a worker that still saw the flag set would leave
    // its loop without reading a packet.
    SetStopped(false);
    decode_thread_ = std::make_shared<std::thread>(&GuidePlayer::DecodeThreadMain, this, file.toStdString());
    repaint_timer_->start();
}

void GuidePlayer::stop() { SetStopped(true); }

void GuidePlayer::setLoopPlayback(bool loop) {
    // The exchange returns the previous value, so the signal goes out only on a real change. The
    // worker reads this atomic at the end of the file, so a switch made during playback counts
    // from the next end reached.
    if (loopPlayback_.exchange(loop) == loop) return;
    emit loopPlaybackChanged(loop);
}

void GuidePlayer::paint(QPainter* painter) {
    // Held while scaling and drawing, so the worker waits to store its next picture until this one
    // is painted.
    std::lock_guard<std::mutex> lock(mutex_);
    if (image_.isNull()) return;
    const QImage scaled = image_.scaled(static_cast<int>(width()), static_cast<int>(height()), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::HighQualityAntialiasing |
                            QPainter::SmoothPixmapTransform);
    painter->drawImage(0, 0, scaled);
}

QImage GuidePlayer::currentImage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return image_;
}

// A rate of 30000/1001 gives 1000 / 29.97, cut to 33 ms; the fallback gives 40 ms. A rate above
// 1000 gives 0, for which Decode skips the pause.
int GuidePlayer::FramePauseMs(AVRational average, AVRational stream_rate) {
    double rate = RateOf(average);
    if (rate <= 0) rate = RateOf(stream_rate);
    if (rate <= 0) rate = kFallbackFrameRate;
    return static_cast<int>(1000.0 / rate);
}

bool GuidePlayer::Stopped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
}

void GuidePlayer::SetStopped(bool stopped) {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = stopped;
}

void GuidePlayer::JoinDecodeThread() {
    if (decode_thread_ && decode_thread_->joinable()) decode_thread_->join();
}

void GuidePlayer::OnRepaintTimer() {
    // The repaint is requested before the flag is checked, so the last stored picture still gets a
    // paint after the worker has finished.
    update();
    if (Stopped()) repaint_timer_->stop();
}

void GuidePlayer::DecodeThreadMain(std::string file) {
    LOG(INFO) << "###################################### START!!!";
    Decode(file);
    SetStopped(true);
    LOG(INFO) << "###################################### FINISHED!!!";
}

void GuidePlayer::Decode(const std::string& file) {
    SetUpFfmpegLog();
    DecodeState s;
    int ret = avformat_open_input(&s.format, file.c_str(), nullptr, nullptr);
    if (ret < 0) {
        LOG(ERROR) << ShortErrorText(ret);
        return;
    }
    avformat_find_stream_info(s.format, nullptr);
    // The first video stream wins; packets of other streams are read and dropped later.
    int index = -1;
    for (unsigned i = 0; i < s.format->nb_streams; ++i) {
        if (s.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        LOG(ERROR) << "Can`t find video stream!";
        return;
    }
    AVStream* stream = s.format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    s.codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (!s.codec || avcodec_parameters_to_context(s.codec, stream->codecpar) < 0 ||
        avcodec_open2(s.codec, decoder, nullptr) < 0) {
        LOG(ERROR) << "Can't Open Video Decodecer";
        return;
    }
    const double frame_rate = RateOf(stream->avg_frame_rate);
    const int frame_pause = FramePauseMs(stream->avg_frame_rate, stream->r_frame_rate);
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.packet || !s.frame) return;
    QImage picture;
    // No decoded frame has these starting values, so the first one creates the scaler and the
    // picture.
    int scaler_width = 0, scaler_height = 0, scaler_format = -1;
    bool rate_logged = false;
    while (!Stopped()) {
        ret = av_read_frame(s.format, s.packet);
        if (ret < 0) {
            // The end of a clip is where a looping guide starts over, not a fault.
            if (ret == AVERROR_EOF)
                LOG(VERBOSE) << ShortErrorText(ret);
            else
                LOG(ERROR) << ShortErrorText(ret);
            // Only a true end of file can loop; any other read error ends playback even with
            // looping on.
            if (ret != AVERROR_EOF || !loopPlayback_) break;
            LOG(INFO) << "Reach file EOF!";
            ret = avformat_seek_file(s.format, index, 0, 0, 0, AVSEEK_FLAG_FRAME);
            if (ret < 0) {
                LOG(ERROR) << ShortErrorText(ret);
                break;
            }
            // Frames held from before the seek must not follow the first one.
            avcodec_flush_buffers(s.codec);
            LOG(INFO) << "loop play back!!";
            continue;
        }
        if (s.packet->stream_index == index) {
            ret = avcodec_send_packet(s.codec, s.packet);
            if (ret < 0) {
                LOG(ERROR) << ShortErrorText(ret);
                // This path skips the release at the bottom of the loop, so the packet is released
                // here.
                av_packet_unref(s.packet);
                continue;
            }
            if (!rate_logged) {
                rate_logged = true;
                LOG(INFO) << "guide video frame rate: " << (frame_rate > 0 ? frame_rate : 1000.0 / frame_pause);
            }
            // A packet can yield no frame or several. Draining them all leaves the decoder ready
            // to accept the next packet.
            while (avcodec_receive_frame(s.codec, s.frame) == 0) {
                // Picture and scaler follow the decoded size and format.
                if (s.frame->width != scaler_width || s.frame->height != scaler_height ||
                    s.frame->format != scaler_format) {
                    sws_freeContext(s.scaler);
                    scaler_width = s.frame->width;
                    scaler_height = s.frame->height;
                    scaler_format = s.frame->format;
                    // Source and target sizes are equal, so this step only converts the pixel
                    // format; stretching to the item happens in paint.
                    s.scaler = sws_getContext(scaler_width, scaler_height, static_cast<AVPixelFormat>(scaler_format),
                                              scaler_width, scaler_height, AV_PIX_FMT_RGB24, SWS_FAST_BILINEAR,
                                              nullptr, nullptr, nullptr);
                    picture = QImage(scaler_width, scaler_height, QImage::Format_RGB888);
                }
                if (s.scaler && !picture.isNull()) {
                    std::uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
                    // QImage pads each line to a multiple of 4 bytes: 1366 pixels need 4098 bytes
                    // but take 4100, so the stride must come from the image, not from the width.
                    int strides[4] = {static_cast<int>(picture.bytesPerLine()), 0, 0, 0};
                    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, scaler_height, planes, strides);
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        // The deep copy gives image_ pixels of its own, apart from the buffer that
                        // the next frame overwrites.
                        image_ = picture.copy();
                    }
                    if (frame_pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(frame_pause));
                    emit updateImage(picture.copy());
                }
                av_frame_unref(s.frame);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPacketPauseMs));
        av_packet_unref(s.packet);
    }
}

}  // namespace Webcam
