/*
 * Runs one simulated camera's video: a writer thread takes pictures from a SimVideoSource, stamps
 * them and muxes them as NUT into a socket pair whose other end FFmpeg reads. Start claims the
 * camera, builds source, sockets and muxer, and launches the thread last. Run then numbers capture
 * slots on the real clock, while WriteFrame derives each stamp from the slot on the simulated
 * clock, so lateness turns into gaps and not drift. The camera's preview_running flag is the
 * claim: Start sets it, and Run clears it when the thread ends. Destruction stops and joins the
 * thread before it frees what the thread uses.
 */
#include "port/sim/sim_video_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include "port/sim/sim_camera.h"
#include "port/sim/sim_registry.h"
#include "port/sim/sim_stream_selectors.h"
#include "port/sim/sim_sync_markers.h"
#include "uvc_log.h"

namespace sim {

namespace {

constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr int kDefaultFps = 30;
// Bounds how long a full socket can delay WriteAll from noticing a stop request.
constexpr int kWritePollMs = 50;
constexpr int kPausePollMs = 5;
constexpr int kMuxBufferSize = 64 * 1024;
constexpr int kCorruptPacketSize = 4096;
// Packets stamped in microseconds, as a capture driver stamps its buffers.
constexpr AVRational kStampTimeBase{1, 1000000};
// Frames a held stream keeps at most, as a driver's queue of buffers.
constexpr std::size_t kMaxHeldFrames = 64;

std::atomic<std::int64_t> g_writer_cpu_ns{0};

// Counts only the calling thread, so Run takes both readings of a difference on the writer's own
// thread.
std::int64_t ThreadCpuNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// What selector 28 reports while the stream runs.
void ReportStreamFormat(SimCamera& camera, int width, int height, AVRational rate) {
    camera.WithFamily<SimStreamState>([&](SimStreamState& stream) {
        stream.width = width;
        stream.height = height;
        // Whole frames per second, rounded down: 30000/1001 is reported as 29. A zero denominator
        // reports 0.
        stream.fps = static_cast<std::int16_t>(rate.den > 0 ? rate.num / rate.den : 0);
    });
}

// A chosen file wins over the generated picture, and the requested size and rate then have no
// effect.
std::unique_ptr<SimVideoSource> MakeSource(int width, int height, int fps, const SimVideoSetup& setup,
                                           SimCamera* camera) {
    if (!setup.file.empty()) return MakeFileSource(setup.file);
    return MakeGeneratedSource(width, height, fps, setup, camera);
}

// Copies the parameters, so the output outlives a source that ApplySizeChange replaces. The time
// base set here is only a request: writing the header may choose another, which is why SendPacket
// rescales every stamp. The caller still has to attach pb.
AVFormatContext* NewNutOutput(const AVCodecParameters* parameters, AVRational rate) {
    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, "nut", nullptr) < 0) return nullptr;
    AVStream* stream = avformat_new_stream(output, nullptr);
    if (!stream || avcodec_parameters_copy(stream->codecpar, parameters) < 0) {
        avformat_free_context(output);
        return nullptr;
    }
    stream->time_base = kStampTimeBase;
    stream->avg_frame_rate = rate;
    return output;
}

// The socket muxer: its buffer is ours and the trailer is of no use to a closed reader.
void FreeSocketOutput(AVFormatContext** output) {
    if (!*output) return;
    if ((*output)->pb) {
        // Frees the buffer through pb and not through the pointer first allocated, since libavio
        // may have replaced it. avio_context_free leaves the buffer alone.
        av_freep(&(*output)->pb->buffer);
        avio_context_free(&(*output)->pb);
    }
    avformat_free_context(*output);
    *output = nullptr;
}

// finish may be true only after the header was written, because a trailer needs a started muxer.
void FreeFileOutput(AVFormatContext** output, bool finish) {
    if (!*output) return;
    if (finish) av_write_trailer(*output);
    avio_closep(&(*output)->pb);
    avformat_free_context(*output);
    *output = nullptr;
}

}  // namespace

HRESULT SimVideoStream::Start(std::shared_ptr<SimCamera> camera, const port::VideoFormatRequest& format,
                              std::shared_ptr<SimVideoStream>* stream) {
    if (!camera || !stream) return E_POINTER;
    if (!camera->IsVideoDevice()) return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    // Width and height count only as a pair: a request of 1280x0 opens 1920x1080, not 1280x1080.
    const int width = format.width > 0 && format.height > 0 ? format.width : kDefaultWidth;
    const int height = format.width > 0 && format.height > 0 ? format.height : kDefaultHeight;
    const int fps = format.fps > 0 ? format.fps : kDefaultFps;
    SimVideoSetup setup;
    // A copy, so most choices stay as they were at the start. Only paused and hold_frames are read
    // from the camera again while the stream runs.
    camera->WithFamily<SimVideoSetup>([&setup](SimVideoSetup& chosen) { setup = chosen; });

    bool busy = false;
    // The test and the claim share one UpdateState call, and the state of a busy camera stays as
    // it was.
    camera->UpdateState([&busy](SimCameraState& state) {
        busy = state.status.streaming || state.status.preview_running;
        if (!busy) state.status.preview_running = true;
    });
    if (busy) return HRESULT_FROM_WIN32(ERROR_BUSY);
    // Each failure after the claim has to call this, or later starts would be refused as busy.
    // Once the thread runs, Run gives the claim back instead.
    const auto release = [&camera] {
        camera->UpdateState([](SimCameraState& state) { state.status.preview_running = false; });
    };
    const auto& refused = setup.refused_sizes;
    if (std::find(refused.begin(), refused.end(), std::make_pair(width, height)) != refused.end()) {
        release();
        return E_FAIL;
    }

    auto source = MakeSource(width, height, fps, setup, camera.get());
    int fds[2] = {-1, -1};
    if (!source || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        release();
        return E_FAIL;
    }
    // From here the stream object owns both descriptors once they are assigned, and its destructor
    // closes them if a later step fails.
    std::shared_ptr<SimVideoStream> started(new SimVideoStream(camera, std::move(setup), std::move(source)));
    started->read_fd_ = fds[0];
    started->write_fd_ = fds[1];
    // The reader polls while it waits, so a stop request reaches it between frames.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    if (!started->OpenMuxer()) {
        release();
        return E_FAIL;
    }
    // Reports the source's own size, which for a file can differ from the requested one.
    ReportStreamFormat(*camera, started->source_->width(), started->source_->height(), started->rate_);
    // Started last, since Run uses the muxer and the socket at once. The thread gets a raw
    // pointer: a shared one would keep the stream alive from inside its own thread, so dropping
    // the last outside reference would not stop it. The destructor's join keeps the pointer valid.
    started->thread_ = std::thread([raw = started.get()] { raw->Run(); });
    *stream = std::move(started);
    return S_OK;
}

port::VideoInput SimVideoStream::InputFor(const std::shared_ptr<SimVideoStream>& stream) {
    port::VideoInput input;
    input.format = "nut";
    input.url = "pipe:" + std::to_string(stream->read_fd());
    input.source = stream;
    return input;
}

std::int64_t SimVideoStream::WriterCpuNanoseconds() { return g_writer_cpu_ns.load(); }

// Members are initialized in the order the class declares them, so camera_ must stay before
// generation_ and source_ before rate_, which read them. The parameters are already moved from by
// then.
SimVideoStream::SimVideoStream(std::shared_ptr<SimCamera> camera, SimVideoSetup setup,
                               std::unique_ptr<SimVideoSource> source)
    : camera_(std::move(camera)),
      generation_(camera_->generation()),
      setup_(std::move(setup)),
      source_(std::move(source)),
      rate_(source_->frame_rate()) {}

// stop_ is set under the mutex so that WaitUntil cannot test it, miss the change and then sleep
// through the notification. The join must come before the frees, as the thread uses the held
// packets, both muxers and the socket.
SimVideoStream::~SimVideoStream() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (AVPacket* packet : held_) av_packet_free(&packet);
    held_.clear();
    FreeSocketOutput(&muxer_);
    FreeFileOutput(&recording_, recording_started_);
    if (write_fd_ >= 0) ::close(write_fd_);
    if (read_fd_ >= 0) ::close(read_fd_);
}

bool SimVideoStream::OpenMuxer() {
    muxer_ = NewNutOutput(source_->parameters(), rate_);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kMuxBufferSize));
    if (!muxer_ || !buffer) {
        av_free(buffer);
        FreeSocketOutput(&muxer_);
        return false;
    }
    // Until this succeeds the buffer belongs to this function; afterwards it belongs to pb and
    // FreeSocketOutput releases it.
    muxer_->pb = avio_alloc_context(buffer, kMuxBufferSize, 1, nullptr, nullptr, &SimVideoStream::WriteToSocket,
                                    nullptr);
    if (!muxer_->pb) {
        av_free(buffer);
        FreeSocketOutput(&muxer_);
        return false;
    }
    muxer_->pb->opaque = this;
    // Pushes each packet out to the socket at once; otherwise small pictures would wait until the
    // 64 KiB buffer filled.
    muxer_->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    // An endless stream: with syncpoints both the muxer and the reader's demuxer keep
    // one per packet for a seek index, so memory would grow as long as the preview
    // runs. The syncpoint-free mode needs the container's next version.
    if (av_opt_set(muxer_->priv_data, "syncpoints", "none", 0) < 0) {
        FreeSocketOutput(&muxer_);
        return false;
    }
    muxer_->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if (setup_.record_to.empty()) return true;
    recording_ = NewNutOutput(source_->parameters(), rate_);
    // A recording that cannot be opened is logged and dropped, and the stream itself goes on
    // without it.
    if (!recording_ || avio_open(&recording_->pb, setup_.record_to.c_str(), AVIO_FLAG_WRITE) < 0) {
        UVC_LOG(ERROR) << "simulated video: cannot record to " << setup_.record_to;
        FreeFileOutput(&recording_, false);
    }
    return true;
}

int SimVideoStream::WriteToSocket(void* opaque, std::uint8_t* data, int size) {
    auto* stream = static_cast<SimVideoStream*>(opaque);
    return stream->WriteAll(data, static_cast<std::size_t>(size)) ? size : AVERROR(EPIPE);
}

void SimVideoStream::Run() {
    using Clock = std::chrono::steady_clock;
    // At 30/1 a period is about 33.3 ms. rate_ is fixed for the stream's life, also across a size
    // change.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) * rate_.den / rate_.num;
    std::int64_t cpu = ThreadCpuNanoseconds();
    bool running = avformat_write_header(muxer_, nullptr) >= 0;
    if (recording_) {
        recording_started_ = avformat_write_header(recording_, nullptr) >= 0;
        if (!recording_started_) FreeFileOutput(&recording_, false);
    }
    // Slot 0 on the real clock, which paces the writer; sim_origin_ is the same slot on the
    // simulated clock, which stamps the packets.
    const auto start = Clock::now();
    // Capture times on the simulated clock, the one the microphone stamps its buffers on.
    sim_origin_ = SimRegistry::Instance().clock().Now();
    std::int64_t slot = 0;
    for (int frame = 0; running && !stop_ && camera_->Reachable(generation_); ++frame) {
        if (Paused()) {
            // Cancels the loop's increment, so resize_after_frames and corrupt_frame count only
            // frames made. The slot still follows the clock, so a pause leaves a gap in the
            // stamps.
            --frame;
            WaitUntil(Clock::now() + std::chrono::milliseconds(kPausePollMs));
        } else {
            // Slot 0 becomes -1 and slot 5 becomes -6; plain negation could not mark slot 0.
            running = ApplySizeChange(frame) && WriteFrame(frame == setup_.corrupt_frame ? -1 - slot : slot);
        }
        const std::int64_t now_cpu = ThreadCpuNanoseconds();
        g_writer_cpu_ns += now_cpu - cpu;
        cpu = now_cpu;
        // The next capture slot; a writer that fell behind skips the slots it missed.
        const auto now = Clock::now();
        // At 30 frames per second, if slot 0 is finished after 110 ms, 110 / 33.3 gives slot 3:
        // slots 1 and 2 are missed, and slot 3, due at 100 ms, is made at once. A quick writer
        // gets slot + 1 and waits.
        slot = NextSlot(slot, std::max<std::int64_t>(slot + 1, (now - start) / period));
        if (running && !WaitUntil(start + slot * period)) break;
    }
    // The reader sees the end of its input, as when a camera goes away.
    ::shutdown(write_fd_, SHUT_WR);
    camera_->UpdateState([](SimCameraState& state) { state.status.preview_running = false; });
}

// The slot after `made` to capture next when the writer is due at `due`. The
// slots between are missed, but for a sync marker's: the host running this
// camera fell behind, not the camera, which captures every frame and so
// shows each marker at its own time.
std::int64_t SimVideoStream::NextSlot(std::int64_t made, std::int64_t due) {
    if (due <= made + 1 || !MarkersShown()) return due;
    const std::chrono::nanoseconds period = FramePeriod();
    // Stops at the first marker among the missed slots. With made 10, due 14 and a marker at 12,
    // it returns 12; that deadline has passed, so the frame is made at once and the next call
    // looks at the slots after it.
    for (std::int64_t s = made + 1; s < due; ++s) {
        const std::chrono::nanoseconds at = sim_origin_ + s * period;
        if (SimIsSyncFrame(at - period, at, period)) return s;
    }
    return due;
}

std::chrono::nanoseconds SimVideoStream::FramePeriod() const {
    return std::chrono::nanoseconds(1000000000LL * rate_.den / std::max(rate_.num, 1));
}

bool SimVideoStream::MarkersShown() {
    bool markers = false;
    camera_->WithFamily<SimSyncMarkers>([&markers](SimSyncMarkers& m) { markers = m.enabled; });
    return markers && setup_.file.empty();
}

// A negative slot marks the frame to corrupt (its slot is -1 - slot). Each
// packet is stamped with its slot's time on the simulated clock.
bool SimVideoStream::WriteFrame(std::int64_t slot) {
    AVPacket* packet = av_packet_alloc();
    if (!packet) return false;
    bool made = false;
    const bool corrupt = slot < 0;
    if (corrupt) slot = -1 - slot;
    // Multiplies before dividing, so rounding does not add up: slot 30 at 30 frames per second is
    // exactly one second, while 30 truncated periods would be 10 ns short.
    const std::chrono::nanoseconds captured =
        sim_origin_ + std::chrono::nanoseconds(slot * 1000000000LL * rate_.den / std::max(rate_.num, 1));
    if (corrupt) {
        // The source is not asked for this frame, so its next picture goes out one frame later.
        // The packet still gets a regular stamp.
        made = av_new_packet(packet, kCorruptPacketSize) == 0;
        if (made) std::fill(packet->data, packet->data + packet->size, 0x5A);
    } else {
        made = NextPicture(packet, captured);
    }
    if (!made) {
        UVC_LOG(ERROR) << "simulated video: picture generation failed";
        av_packet_free(&packet);
        return false;
    }
    packet->stream_index = 0;
    // Nanoseconds to microseconds: 33333333 becomes 33333. Decoding and presentation order are the
    // same.
    packet->pts = packet->dts = av_rescale_q(captured.count(), AVRational{1, 1000000000}, kStampTimeBase);
    packet->duration = av_rescale_q(1, av_inv_q(rate_), kStampTimeBase);
    packet->flags |= AV_PKT_FLAG_KEY;
    packet->pos = -1;
    // Held: captured and stamped, sent later together, as from a reader that fell behind.
    if (TakeHold()) {
        // held_ owns the packet from here. A 65th held frame pushes out the oldest.
        held_.push_back(packet);
        if (held_.size() > kMaxHeldFrames) {
            av_packet_free(&held_.front());
            held_.pop_front();
        }
        return true;
    }
    // Oldest first, so the stamps keep rising. Each packet leaves the queue before it is sent, so
    // the destructor frees only those still waiting after a failure.
    while (!held_.empty()) {
        AVPacket* earlier = held_.front();
        held_.pop_front();
        const bool sent = SendPacket(earlier);
        av_packet_free(&earlier);
        if (!sent) {
            av_packet_free(&packet);
            return false;
        }
    }
    const bool written = SendPacket(packet);
    av_packet_free(&packet);
    return written;
}

// Rescales the packet's stamps in place, so a packet can be sent only once; the caller still frees
// it. Errors in the recording are ignored, and only the socket decides the result.
bool SimVideoStream::SendPacket(AVPacket* packet) {
    if (recording_) {
        // The clone shares the picture data but has its own stamps, which the recording needs
        // because its muxer may have chosen another time base.
        AVPacket* copy = av_packet_clone(packet);
        if (copy) {
            av_packet_rescale_ts(copy, kStampTimeBase, recording_->streams[0]->time_base);
            av_write_frame(recording_, copy);
            av_packet_free(&copy);
        }
    }
    av_packet_rescale_ts(packet, kStampTimeBase, muxer_->streams[0]->time_base);
    return av_write_frame(muxer_, packet) >= 0;
}

bool SimVideoStream::NextPicture(AVPacket* packet, std::chrono::nanoseconds captured) {
    if (!MarkersShown()) return source_->Next(packet);
    const std::chrono::nanoseconds period = FramePeriod();
    // The first frame has no predecessor, so one period earlier stands in for it.
    const auto previous = previous_capture_.count() < 0 ? captured - period : previous_capture_;
    previous_capture_ = captured;
    if (!SimIsSyncFrame(previous, captured, period)) return source_->Next(packet);
    const int code = SimSyncFrameCode(captured, period);
    auto& white_source = white_sources_[static_cast<std::size_t>(code)];
    // Each code's white source is made on first use and kept, then made again when a size change
    // has replaced source_.
    if (!white_source || white_source->width() != source_->width() || white_source->height() != source_->height()) {
        SimVideoSetup white = setup_;
        // Full luma with neutral Cr; the Cb value carries the code. The rest of the copied setup,
        // such as raw_format, keeps the white picture in the stream's format.
        white.solid_yuv = std::array<std::uint8_t, 3>{255, SimSyncPictureCb(code), 128};
        white_source = MakeGeneratedSource(source_->width(), source_->height(), rate_.num / std::max(rate_.den, 1), white);
    }
    // The regular picture moves on as well, so the pattern keeps its pace.
    if (!source_->Next(packet)) return false;
    // Without a white source the regular picture, already in the packet, is sent instead.
    if (!white_source) return true;
    av_packet_unref(packet);
    return white_source->Next(packet);
}

bool SimVideoStream::ApplySizeChange(int frame) {
    if (frame != setup_.resize_after_frames || !setup_.file.empty()) return true;
    const int fps = rate_.num / std::max(rate_.den, 1);
    auto resized = MakeGeneratedSource(setup_.resize_width, setup_.resize_height, fps, setup_, camera_.get());
    // Returning false ends the stream, with the old source still in place.
    if (!resized) return false;
    // The header keeps the first size, as a camera's stream does when its sensor mode changes.
    source_ = std::move(resized);
    ReportStreamFormat(*camera_, setup_.resize_width, setup_.resize_height, rate_);
    return true;
}

bool SimVideoStream::Paused() {
    bool paused = false;
    camera_->WithFamily<SimVideoSetup>([&paused](SimVideoSetup& setup) { paused = setup.paused; });
    return paused;
}

// Uses up one hold per call, so it must be called once per frame. With hold_frames at 3, three
// frames are queued and the fourth sends them and then itself.
bool SimVideoStream::TakeHold() {
    bool held = false;
    camera_->WithFamily<SimVideoSetup>([&held](SimVideoSetup& setup) {
        held = setup.hold_frames > 0;
        if (held) --setup.hold_frames;
    });
    return held;
}

// Returns only when all bytes are sent, or false on a stop or a closed reader. A slow reader
// blocks the writer here, and that is what makes Run skip slots.
bool SimVideoStream::WriteAll(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        if (stop_) return false;
        // MSG_NOSIGNAL turns a closed reader into an error; otherwise SIGPIPE would by default end
        // the process.
        const ssize_t sent = ::send(write_fd_, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd writable{write_fd_, POLLOUT, 0};
            ::poll(&writable, 1, kWritePollMs);
        } else {
            return false;
        }
    }
    return true;
}

// True once the deadline is reached, at once if it has passed; false when a stop was requested.
bool SimVideoStream::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !wake_.wait_until(lock, deadline, [this] { return stop_.load(); });
}

}  // namespace sim
