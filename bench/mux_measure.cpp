// The recorder fed with the simulated camera's packets the way the preview's
// decode loop hands them on, video only: how long the render thread spends in
// WriteVideoPacket, how far the packet queue grows, how fast the writer thread
// empties it, and whether every packet reaches the file.
#include <QCoreApplication>
#include <QFileInfo>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_args.h"
#include "camera/camera_recorder.h"
#include "measures.h"
#include "port/sim/sim_backend.h"

namespace orlo_bench {
namespace {

using Clock = std::chrono::steady_clock;

// The simulated camera's video as the previewer opens it.
class CameraInput {
public:
    // The context is closed before the source that came with it is released, so the demuxer is
    // gone first. Closing a null context does nothing, which covers an Open that failed early.
    ~CameraInput() {
        avformat_close_input(&context_);
        input_.source.reset();
    }

    // Installs the simulated backend in real time, adds a camera, asks the port layer how to open
    // it and hands that description to FFmpeg. A false return may leave things half open; the
    // destructor cleans them up.
    bool Open(int width, int height, int fps) {
        sim::InstallSimBackend(sim::SimClock::Mode::RealTime);
        const auto camera = sim::SimRegistry::Instance().AddDefaultCamera();
        if (port::GetVideoInput(camera->device_path(), {width, height, fps}, &input_) != S_OK) return false;
        AVDictionary* options = nullptr;
        for (const auto& [key, value] : input_.options) av_dict_set(&options, key.c_str(), value.c_str(), 0);
        // Allocated by hand because the non-blocking flag has to be set before the input is
        // opened. If opening fails, FFmpeg frees this context and nulls the pointer.
        context_ = avformat_alloc_context();
        if (input_.nonblocking) context_->flags |= AVFMT_FLAG_NONBLOCK;
        const int ret = avformat_open_input(&context_, input_.url.c_str(), av_find_input_format(input_.format.c_str()),
                                            &options);
        // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success
        // and failure alike.
        av_dict_free(&options);
        if (ret < 0 || avformat_find_stream_info(context_, nullptr) < 0) return false;
        for (unsigned i = 0; i < context_->nb_streams; ++i) {
            // The context owns the stream, so this pointer is valid only until the context is
            // closed.
            if (context_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) stream_ = context_->streams[i];
        }
        return stream_ != nullptr;
    }

    AVFormatContext* context() const { return context_; }
    AVStream* stream() const { return stream_; }

private:
    port::VideoInput input_;
    AVFormatContext* context_ = nullptr;
    AVStream* stream_ = nullptr;
};

// One packet handed to the recorder: the moment WriteVideoPacket returned, and the packet's size.
struct Intake {
    Clock::time_point queued;
    int bytes = 0;
};

struct Result {
    std::string file;
    long packets_in = 0;
    long packets_written = 0;
    // Gaps in the camera's capture times are filled with the picture before them, and a
    // second picture for one slot is left out: all the recorder's placement.
    long packets_repeated = 0;
    long packets_dropped = 0;
    std::size_t peak_queue = 0;
    double intake_us_p50 = 0;
    double intake_us_p99 = 0;
    double write_mib_per_s = 0;
    bool finished = false;
};

// Nearest-rank percentile, taking its own copy to sort. For 120 values, 0.99 gives ceil(118.8) =
// 119, the 119th smallest; a rank of 0 is raised to 1 so that the index cannot wrap.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

// Bytes over the time the writer was busy: from when a packet was queued, or
// the previous one written if later, to when it was written.
double WriteThroughput(const std::vector<Intake>& intakes, const std::vector<Clock::time_point>& written) {
    // Entries are matched by position, as far as the shorter list goes.
    const std::size_t n = std::min(intakes.size(), written.size());
    double bytes = 0;
    Clock::duration busy{0};
    for (std::size_t i = 0; i < n; ++i) {
        // Idle time is left out. Packets queued at 0, 10 and 12 ms and written at 4, 15 and 19 ms
        // give 4 + 5 + 4 = 13 ms busy, not 19.
        const Clock::time_point begin = i == 0 ? intakes[i].queued : std::max(intakes[i].queued, written[i - 1]);
        // The queued time is taken after WriteVideoPacket returns, so the writer may already have
        // finished by then; the min makes such a packet count as zero instead of negative time.
        busy += written[i] - std::min(begin, written[i]);
        bytes += intakes[i].bytes;
    }
    const double seconds = std::chrono::duration<double>(busy).count();
    return seconds > 0 ? bytes / (1024.0 * 1024.0) / seconds : 0;
}

void PrintJson(const Result& r, int width, int height, int fps) {
    std::string file;
    for (const char c : r.file) {
        // A bare quote or backslash in the path would break the JSON string.
        if (c == '"' || c == '\\') file += '\\';
        file += c;
    }
    std::printf(
        "{\"measure\": \"mux\", \"file\": \"%s\", \"size\": \"%dx%d\", \"fps\": %d, \"packets_in\": %ld, "
        "\"packets_written\": %ld, \"packets_repeated\": %ld, \"packets_dropped\": %ld, \"peak_queue\": %zu, "
        "\"intake_us_p50\": %.1f, \"intake_us_p99\": %.1f, \"write_mib_per_s\": %.1f, "
        "\"finished\": %s}\n",
        file.c_str(), width, height, fps, r.packets_in, r.packets_written, r.packets_repeated, r.packets_dropped,
        r.peak_queue, r.intake_us_p50, r.intake_us_p99, r.write_mib_per_s, r.finished ? "true" : "false");
    std::fflush(stdout);
}

}  // namespace

int RunMux(int argc, char** argv) {
    BenchArgs args;
    int width = 0;
    int height = 0;
    if (!args.Parse(argc, argv) || !BenchArgs::ParseSize(args.Get("size", "3840x2160"), &width, &height)) return 2;
    const std::string out = args.Get("out", "");
    const int seconds = args.GetInt("seconds", 4);
    const int fps = args.GetInt("fps", 30);
    if (out.empty() || seconds <= 0 || fps <= 0) {
        std::fprintf(stderr, "mux needs --out FILE; --seconds and --fps must be positive\n");
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    CameraInput camera;
    if (!camera.Open(width, height, fps)) {
        std::fprintf(stderr, "cannot open the simulated camera's video\n");
        return 1;
    }

    Result result;
    result.file = out;
    // Guards written, which the signal handler fills while this thread is still feeding packets.
    std::mutex mutex;
    std::vector<Clock::time_point> written;
    std::vector<Intake> intakes;
    std::vector<double> intake_us;
    auto recorder = std::make_unique<Webcam::WinCameraRecorder>();
    // Connected without a receiver object, the handler runs directly in the emitting thread, with
    // no event loop needed. It captures locals by reference, so those must be declared before the
    // recorder and outlive it.
    QObject::connect(recorder.get(), &Webcam::WinCameraRecorder::updateRecordTimeImp, [&](qlonglong) {
        std::lock_guard<std::mutex> lock(mutex);
        written.push_back(Clock::now());
    });
    recorder->SetFilePath(QString::fromLocal8Bit(out.c_str()));
    // This status makes the loop below call StartRecord when the first video packet arrives.
    recorder->SetStatus(RecordStarting);

    AVStream* stream = camera.stream();
    AVPacket* pkt = av_packet_alloc();
    // Counts packets, not time: 4 seconds at 30 fps is 120 packets.
    const long total = static_cast<long>(seconds) * fps;
    while (result.packets_in < total) {
        const int ret = av_read_frame(camera.context(), pkt);
        // A non-blocking input has no packet ready yet; this is neither an error nor the end.
        if (ret == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (ret < 0) break;
        if (pkt->stream_index == stream->index && recorder->GetStatus() == RecordStarting) {
            Webcam::RecordParams params;
            params.inStream = stream;
            params.frameRate = fps;
            recorder->StartRecord(params);
        }
        // The status is read again, so the packet that started the recording is itself queued if
        // the recorder is already running.
        if (pkt->stream_index == stream->index && recorder->GetStatus() == RecordRunning) {
            // The clone holds its own reference to the data, so the unref of pkt below does not
            // take it away. Cloning stays outside the timed span.
            AVPacket* copy = av_packet_clone(pkt);
            const int bytes = pkt->size;
            const Clock::time_point begin = Clock::now();
            recorder->WriteVideoPacket(stream->time_base, copy);
            const Clock::time_point end = Clock::now();
            intake_us.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            intakes.push_back({end, bytes});
            ++result.packets_in;
        }
        av_packet_unref(pkt);
        // No event loop runs here, so events queued for this thread are delivered by hand.
        QCoreApplication::processEvents();
    }
    av_packet_free(&pkt);
    recorder->StopRecord();
    while (recorder->GetStatus() == RecordRunning) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The status and the counters below have to be read before the recorder is destroyed.
    result.finished = recorder->GetStatus() == RecordFinished;
    result.peak_queue = recorder->PeakQueueLength();
    result.packets_repeated = static_cast<long>(recorder->PicturesRepeated());
    result.packets_dropped = static_cast<long>(recorder->PicturesDropped());
    recorder.reset();  // joins the stop thread

    // With the recorder gone no handler can run, so written is read without the lock.
    result.packets_written = static_cast<long>(written.size());
    result.intake_us_p50 = Percentile(intake_us, 0.5);
    result.intake_us_p99 = Percentile(intake_us, 0.99);
    result.write_mib_per_s = WriteThroughput(intakes, written);
    PrintJson(result, width, height, fps);
    // Every queued packet must be accounted for: 120 in, 3 repeated and 1 dropped must give 122
    // writes, or the exit code is 1.
    const long placed = result.packets_in + result.packets_repeated - result.packets_dropped;
    return result.finished && result.packets_written == placed ? 0 : 1;
}

}  // namespace orlo_bench
