// The recording's sound: AC-3 stereo at the microphone's rate, fed from the
// microphone's capture thread through a bounded FIFO to an encoder thread.
#include "camera/camera_recorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/fifo.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "utilities/log/logger.h"
#include "uvc_camera.h"

namespace Webcam {
namespace {

// What a microphone is captured at when AC-3 refuses its own rate; ALSA's plug
// device and most microphones take it.
constexpr int kFallbackAudioRate = 48000;
constexpr int kBytesPerSample = 2;
constexpr std::int64_t kNanosPerSecond = 1000000000;
// Silent frames a run of silence encodes at most before it copies the last one.
constexpr std::int64_t kSilenceEncodeLimit = 8;

std::string ErrorText(int code) {
    char text[255] = {0};
    av_strerror(code, text, sizeof(text));
    return text;
}

bool SamePayload(const AVPacket& a, const AVPacket& b) {
    return a.size > 0 && a.size == b.size && std::memcmp(a.data, b.data, static_cast<std::size_t>(a.size)) == 0;
}

bool AcceptsRate(const AVCodec& codec, int rate) {
    if (!codec.supported_samplerates) return true;
    for (const int* r = codec.supported_samplerates; *r != 0; ++r) {
        if (*r == rate) return true;
    }
    return false;
}

}  // namespace

int WinCameraRecorder::SetUpAudio() {
    audio_stream_ = avformat_new_stream(output_, nullptr);
    if (!audio_stream_) {
        LOG(VERBOSE) << "failed to create audio stream";
        return AVERROR(ENOMEM);
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AC3);
    if (!codec) {
        LOG(VERBOSE) << "failed to find encoder " << avcodec_get_name(AV_CODEC_ID_AC3);
        return AVERROR_ENCODER_NOT_FOUND;
    }
    if (audio_info_.channels < 1) {
        LOG(VERBOSE) << "failed to create encoder context ";
        return AVERROR(EINVAL);
    }
    audio_codec_ctx_ = avcodec_alloc_context3(codec);
    if (!audio_codec_ctx_) {
        LOG(VERBOSE) << "failed to create encoder context ";
        return AVERROR(ENOMEM);
    }
    // A headset at 16 kHz would otherwise make the whole start fail.
    if (!AcceptsRate(*codec, audio_info_.sampleRate)) {
        LOG(WARNING) << "AC-3 takes no " << audio_info_.sampleRate << " Hz, capturing at " << kFallbackAudioRate;
        audio_info_.sampleRate = kFallbackAudioRate;
    }
    int ret = OpenAudioEncoder();
    if (ret < 0) return ret;
    audio_frame_ = av_frame_alloc();
    if (!audio_frame_) {
        LOG(VERBOSE) << "failed to create audio encoder context ";
        return AVERROR(ENOMEM);
    }
    audio_frame_->nb_samples = audio_codec_ctx_->frame_size;
    audio_frame_->format = audio_codec_ctx_->sample_fmt;
    av_channel_layout_copy(&audio_frame_->ch_layout, &audio_codec_ctx_->ch_layout);
    ret = av_frame_get_buffer(audio_frame_, 0);
    if (ret < 0) {
        LOG(VERBOSE) << "ffmpeg error:  " << ErrorText(ret) << ", ret: " << ret;
        return ret;
    }
    ret = CreateResampler();
    if (ret < 0) return ret;
    audio_packet_ = av_packet_alloc();
    silence_packet_ = av_packet_alloc();
    if (!audio_packet_ || !silence_packet_) {
        LOG(VERBOSE) << "failed to av_packet_alloc audio packet ";
        return AVERROR(ENOMEM);
    }
    {
        std::lock_guard<std::mutex> lock(audio_mutex_);
        audio_fifo_ = av_fifo_alloc2(kAudioFifoBytes, 1, 0);
    }
    if (!audio_fifo_) {
        LOG(VERBOSE) << "failed to av_fifo_alloc audio packet ";
        return AVERROR(ENOMEM);
    }
    audio_chunk_bytes_ = kBytesPerSample * audio_info_.channels * kAudioChunkFrames;
    return 0;
}

int WinCameraRecorder::OpenAudioEncoder() {
    AVCodecContext* ctx = audio_codec_ctx_;
    const int rate = audio_info_.sampleRate;
    ctx->sample_fmt = ctx->codec->sample_fmts ? ctx->codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    ctx->sample_rate = rate;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&ctx->ch_layout, &stereo);
    ctx->time_base = AVRational{1, rate};
    int ret = avcodec_open2(ctx, ctx->codec, nullptr);
    if (ret < 0) {
        LOG(VERBOSE) << "failed to create audio encoder context " << ErrorText(ret) << ", ret: " << ret;
        return ret;
    }
    // One microphone buffer must make exactly one encoder frame.
    if (ctx->frame_size != kAudioChunkFrames) {
        LOG(VERBOSE) << "failed to create audio encoder context frame size " << ctx->frame_size;
        return AVERROR(EINVAL);
    }
    // Filled from the opened encoder, so the header carries its frame size and bit rate.
    ret = avcodec_parameters_from_context(audio_stream_->codecpar, ctx);
    if (ret < 0) {
        LOG(VERBOSE) << "ffmpeg error:  " << ErrorText(ret) << ", ret: " << ret;
        return ret;
    }
    audio_stream_->codecpar->sample_rate = rate;
    audio_stream_->time_base = AVRational{1, ctx->sample_rate};
    audio_stream_->index = 1;
    return 0;
}

int WinCameraRecorder::CreateResampler() {
    AVChannelLayout in_layout;
    av_channel_layout_default(&in_layout, audio_info_.channels);
    AVChannelLayout out_layout = AV_CHANNEL_LAYOUT_STEREO;
    const int rate = audio_info_.sampleRate;
    int ret = swr_alloc_set_opts2(&swr_ctx_, &out_layout, audio_codec_ctx_->sample_fmt, rate, &in_layout,
                                  AV_SAMPLE_FMT_S16, rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    if (ret >= 0) ret = swr_init(swr_ctx_);
    if (ret < 0) {
        swr_free(&swr_ctx_);
        return ret;
    }
    return 0;
}

void WinCameraRecorder::StartAudio() {
    audio_enabled_ = true;
    audio_encoder_thread_ = std::thread(&WinCameraRecorder::AudioEncoderThread, this);
    mic_opened_ns_ = uvc::CaptureClockNow();
    audio_enabled_ = CameraAudio::Instance()->StartAudioCapture(
        audio_info_, [this](const short* samples, unsigned long count, std::int64_t capture_ns) {
            OnAudioSamples(samples, count, capture_ns);
        });
    LOG(INFO) << "open audio " << (audio_enabled_ ? "OK" : "failed");
    if (audio_enabled_) return;
    // Video only: the audio stream stays declared and empty, video is not held back.
    {
        std::lock_guard<std::mutex> lock(audio_mutex_);
        audio_cond_.notify_all();
    }
    audio_encoder_thread_.join();
    FreeAudio();
}

void WinCameraRecorder::OnAudioSamples(const short* samples, unsigned long count, std::int64_t capture_ns) {
    if (GetStatus() != RecordRunning) return;
    std::size_t bytes = static_cast<std::size_t>(count) * kBytesPerSample;
    const auto* data = reinterpret_cast<const std::uint8_t*>(samples);
    std::lock_guard<std::mutex> lock(audio_mutex_);
    if (!audio_fifo_) return;
    if (!audio_started_) {
        audio_start_ns_ = capture_ns;
        audio_started_ = true;
        if (origin_known_) {
            PlaceSoundLocked();  // a late microphone: the pictures already started the file
        } else if (phase_known_) {
            TakeOriginLocked(AlignedToPicturesLocked(capture_ns));
        }
    } else {
        NoteAudioGapLocked(capture_ns);
    }
    audio_frames_in_ += static_cast<std::int64_t>(count) / std::max(audio_info_.channels, 1);
    if (audio_skip_bytes_ > 0) {
        const auto skipped = static_cast<std::size_t>(std::min<std::int64_t>(audio_skip_bytes_, bytes));
        audio_skip_bytes_ -= static_cast<std::int64_t>(skipped);
        data += skipped;
        bytes -= skipped;
    }
    if (bytes > 0 && av_fifo_can_write(audio_fifo_) >= bytes) {
        av_fifo_write(audio_fifo_, data, bytes);
        fifo_bytes_in_ += static_cast<std::int64_t>(bytes);
        audio_cond_.notify_all();
    } else if (bytes > 0) {
        // Dropped: its place is kept, to be filled with silence after what came before it.
        AddSilenceLocked(static_cast<std::int64_t>(bytes) / audio_chunk_bytes_);
    }
    // No picture has told the phase yet (a stalled decode loop): start the
    // sound now rather than let the FIFO overflow while it waits.
    if (!origin_known_ && av_fifo_can_read(audio_fifo_) >= static_cast<std::size_t>(kAudioFifoBytes / 2)) {
        LOG(INFO) << "no picture yet, the sound starts the recording";
        TakeOriginLocked(audio_start_ns_);
    }
}

// A microphone that stalled (or a device that overran) leaves a gap in the
// buffers' capture times; silence keeps the sound after it in step with the
// picture. Less than two chunks is the jitter of the stamps, not a gap.
void WinCameraRecorder::NoteAudioGapLocked(std::int64_t capture_ns) {
    const int rate = std::max(audio_info_.sampleRate, 1);
    const std::int64_t expected_ns = audio_start_ns_ + audio_frames_in_ * kNanosPerSecond / rate;
    const std::int64_t chunk_ns = static_cast<std::int64_t>(kAudioChunkFrames) * kNanosPerSecond / rate;
    const std::int64_t gap_ns = capture_ns - expected_ns;
    if (gap_ns < 2 * chunk_ns) return;
    const std::int64_t chunks = gap_ns / chunk_ns;
    LOG(WARNING) << "audio buffers resume " << gap_ns / 1000000 << " ms late, " << chunks << " chunks of silence";
    AddSilenceLocked(chunks);
    audio_frames_in_ += chunks * kAudioChunkFrames;
}

void WinCameraRecorder::AddSilenceLocked(std::int64_t chunks) {
    if (chunks <= 0) return;
    if (audio_drop_count_ > 0 && audio_drops_[audio_drop_count_ - 1].at == fifo_bytes_in_) {
        audio_drops_[audio_drop_count_ - 1].chunks += chunks;
    } else if (audio_drop_count_ < audio_drops_.size()) {
        audio_drops_[audio_drop_count_++] = {fifo_bytes_in_, chunks};
    } else {
        audio_drops_[audio_drop_count_ - 1].chunks += chunks;  // a little early rather than lost
    }
    audio_cond_.notify_all();
}

bool WinCameraRecorder::HasAudioWorkLocked() const {
    if (audio_drop_count_ > 0 && audio_drops_[0].at <= fifo_bytes_out_) return true;
    return audio_fifo_ && av_fifo_can_read(audio_fifo_) >= static_cast<std::size_t>(audio_chunk_bytes_);
}

std::int64_t WinCameraRecorder::TakeAudioChunkLocked(std::uint8_t* buffer) {
    if (audio_drop_count_ > 0 && audio_drops_[0].at <= fifo_bytes_out_) {
        const std::int64_t chunks = audio_drops_[0].chunks;
        for (std::size_t i = 1; i < audio_drop_count_; ++i) audio_drops_[i - 1] = audio_drops_[i];
        --audio_drop_count_;
        return chunks;
    }
    av_fifo_read(audio_fifo_, buffer, static_cast<std::size_t>(audio_chunk_bytes_));
    fifo_bytes_out_ += audio_chunk_bytes_;
    return 0;
}

void WinCameraRecorder::AudioEncoderThread() {
    // No early return on a cleared flag: a thread that first runs after a quick
    // stop still owes the file the sound already captured.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(audio_chunk_bytes_));
    for (;;) {
        std::int64_t silent_chunks = 0;
        {
            std::unique_lock<std::mutex> lock(audio_mutex_);
            audio_cond_.wait(lock, [this] {
                return !audio_enabled_ || (sound_placed_ && HasAudioWorkLocked() && GetStatus() == RecordRunning);
            });
            // After the stop the whole chunks still waiting go in too, so the
            // sound lasts as long as the video that was queued with it.
            if (!sound_placed_ || !HasAudioWorkLocked() || GetStatus() != RecordRunning) break;
            silent_chunks = TakeAudioChunkLocked(buffer.data());
        }
        // Encoding and writing without the audio mutex: a slow disk must not
        // block the microphone's capture thread.
        if (silent_chunks > 0)
            WriteSilence(silent_chunks);
        else
            EncodeAudioChunk(buffer.data());
    }
}

void WinCameraRecorder::EncodeAudioChunk(const std::uint8_t* samples) {
    if (av_frame_make_writable(audio_frame_) < 0) return;
    if (samples) {
        const std::uint8_t* in[] = {samples};
        if (swr_convert(swr_ctx_, audio_frame_->data, audio_frame_->nb_samples, in, kAudioChunkFrames) < 0) {
            LOG(VERBOSE) << "audio encode error";
            return;
        }
    } else {
        av_samples_set_silence(audio_frame_->data, 0, audio_frame_->nb_samples, audio_frame_->ch_layout.nb_channels,
                               static_cast<AVSampleFormat>(audio_frame_->format));
        ++audio_silence_chunks_;
    }
    audio_frame_->pts = audio_samples_ - audio_copied_samples_;
    audio_samples_ += kAudioChunkFrames;
    ++audio_chunks_written_;
    ++audio_frames_encoded_;
    if (avcodec_send_frame(audio_codec_ctx_, audio_frame_) < 0) return;
    WriteAudioPackets(samples == nullptr);
}

void WinCameraRecorder::WriteAudioPackets(bool silent) {
    for (;;) {
        const int ret = avcodec_receive_packet(audio_codec_ctx_, audio_packet_);
        if (ret == AVERROR(EAGAIN)) return;
        if (ret < 0) {
            LOG(VERBOSE) << "audio encode error";
            return;
        }
        ++audio_packets_received_;
        if (silent) {
            silence_settled_ = SamePayload(*silence_packet_, *audio_packet_);
            av_packet_unref(silence_packet_);
            av_packet_ref(silence_packet_, audio_packet_);
        }
        if (audio_packet_->size > 0) {
            WriteEncodedAudioPacket(true);
        } else {
            av_packet_unref(audio_packet_);
        }
        first_audio_packet_written_ = true;
    }
}

void WinCameraRecorder::WriteEncodedAudioPacket(bool log) {
    audio_packet_->stream_index = 1;
    audio_packet_->pts += audio_copied_samples_;
    audio_packet_->dts += audio_copied_samples_;
    av_packet_rescale_ts(audio_packet_, audio_codec_ctx_->time_base, audio_time_base_);
    if (log)
        LOG(VERBOSE) << "audio timestamp " << av_rescale_q(audio_packet_->pts, audio_time_base_, AVRational{1, 1000});
    WritePacket(audio_packet_);
}

// AC-3 overlaps each frame's transform with the one before, so the first
// silent frames after sound still carry its tail. Once two silent frames
// encode alike the encoder holds nothing but silence, and every further
// chunk of the run is a copy of that packet: a long run costs a few frames.
void WinCameraRecorder::WriteSilence(std::int64_t chunks) {
    av_packet_unref(silence_packet_);
    silence_settled_ = false;
    std::int64_t written = 0;
    for (; written < chunks && !silence_settled_ && written < kSilenceEncodeLimit; ++written) {
        if (GetStatus() != RecordRunning) return;
        EncodeAudioChunk(nullptr);
    }
    // A copy takes the place of the next frame only when the encoder has
    // answered every frame so far: nothing of it is held back to come later.
    // Past the limit the last packet is copied even if unsettled: its frames
    // held nothing but silence by then.
    const bool copyable = silence_packet_->size > 0 && audio_packets_received_ == audio_frames_encoded_;
    if (written < chunks && !copyable) {
        LOG(WARNING) << "silent AC-3 frames cannot be copied, encoding " << chunks - written << " more";
        for (; written < chunks && GetStatus() == RecordRunning; ++written) EncodeAudioChunk(nullptr);
        return;
    }
    if (written == chunks) return;
    LOG(VERBOSE) << "audio silence from "
                 << av_rescale_q(audio_samples_, audio_codec_ctx_->time_base, AVRational{1, 1000}) << " ms, "
                 << chunks - written << " copies of a silent frame";
    for (; written < chunks && GetStatus() == RecordRunning; ++written) WriteSilenceCopy();
}

void WinCameraRecorder::WriteSilenceCopy() {
    // Short of memory for a reference, the chunk is encoded: no chunk goes missing.
    if (av_packet_ref(audio_packet_, silence_packet_) < 0) {
        EncodeAudioChunk(nullptr);
        return;
    }
    av_packet_free_side_data(audio_packet_);
    // The file's next frame, which the encoder never sees.
    audio_copied_samples_ += kAudioChunkFrames;
    audio_samples_ += kAudioChunkFrames;
    ++audio_chunks_written_;
    ++audio_silence_chunks_;
    WriteEncodedAudioPacket(false);
}

void WinCameraRecorder::StopAudio() {
    LOG(INFO) << "stop audio capture";
    CameraAudio::Instance()->StopAudioCapture();
    audio_enabled_ = false;
    LOG(INFO) << "stop audio enable thread";
    {
        std::lock_guard<std::mutex> lock(audio_mutex_);
        audio_cond_.notify_all();
    }
    if (audio_encoder_thread_.joinable()) audio_encoder_thread_.join();
    PadSoundToPicture();
    LOG(INFO) << "stop audio codec resource";
    FreeAudio();
}

void WinCameraRecorder::FreeAudio() {
    avcodec_free_context(&audio_codec_ctx_);
    swr_free(&swr_ctx_);
    {
        std::lock_guard<std::mutex> lock(audio_mutex_);
        av_fifo_freep2(&audio_fifo_);
    }
    av_packet_free(&audio_packet_);
    av_packet_free(&silence_packet_);
    av_frame_free(&audio_frame_);
    audio_stream_ = nullptr;  // owned by the output context
}

void WinCameraRecorder::TakeOriginLocked(std::int64_t origin_ns) {
    origin_shared_ns_ = origin_ns;
    origin_known_ = true;
    if (audio_started_) PlaceSoundLocked();
    audio_cond_.notify_all();
}

std::int64_t WinCameraRecorder::AlignedToPicturesLocked(std::int64_t from_ns) const {
    if (!phase_known_ || frame_interval_ns_ <= 0) return from_ns;
    std::int64_t phase = (phase_ref_ns_ - from_ns) % frame_interval_ns_;
    if (phase < 0) phase += frame_interval_ns_;
    return from_ns + phase;
}

void WinCameraRecorder::PlaceSoundLocked() {
    const int rate = std::max(audio_info_.sampleRate, 1);
    const std::int64_t offset_ns = audio_start_ns_ - origin_shared_ns_;
    const std::int64_t frames =
        (offset_ns >= 0 ? offset_ns * rate + kNanosPerSecond / 2 : offset_ns * rate - kNanosPerSecond / 2) /
        kNanosPerSecond;
    if (frames <= 0) {
        SkipSoundLocked(-frames);
        LOG(INFO) << "picture starts " << -frames * 1000 / rate << " ms into the sound, " << -frames
                  << " samples left out";
    } else {
        // Silence from time 0 up to the first sample: whole chunks, and the
        // rest as zero samples ahead of the sound when nothing waits yet.
        std::int64_t chunks = frames / kAudioChunkFrames;
        std::int64_t rest = frames % kAudioChunkFrames;
        const std::size_t rest_bytes = static_cast<std::size_t>(rest) * kBytesPerSample * audio_info_.channels;
        if (rest > 0 && (av_fifo_can_read(audio_fifo_) != 0 || av_fifo_can_write(audio_fifo_) < rest_bytes)) {
            chunks += rest * 2 >= kAudioChunkFrames ? 1 : 0;
            rest = 0;
        }
        AddSilenceLocked(chunks);
        if (rest > 0) {
            const std::vector<std::uint8_t> zeros(rest_bytes, 0);
            av_fifo_write(audio_fifo_, zeros.data(), zeros.size());
            fifo_bytes_in_ += static_cast<std::int64_t>(zeros.size());
        }
        LOG(INFO) << "sound starts " << frames * 1000 / rate << " ms into the recording, silence before it";
    }
    sound_placed_ = true;
    audio_cond_.notify_all();
}

// Leaves out the first frames of the sound in the order it is encoded: the
// FIFO's bytes up to the next gap, the gap's chunks of silence, and so on;
// what has not arrived yet is left out as it comes.
void WinCameraRecorder::SkipSoundLocked(std::int64_t frames) {
    const std::int64_t frame_bytes = static_cast<std::int64_t>(kBytesPerSample) * audio_info_.channels;
    std::int64_t skip = frames * frame_bytes;
    while (skip > 0) {
        if (audio_drop_count_ > 0 && audio_drops_[0].at <= fifo_bytes_out_) {
            if (--audio_drops_[0].chunks == 0) {
                for (std::size_t i = 1; i < audio_drop_count_; ++i) audio_drops_[i - 1] = audio_drops_[i];
                --audio_drop_count_;
            }
            skip -= audio_chunk_bytes_;
            continue;
        }
        std::int64_t available = static_cast<std::int64_t>(av_fifo_can_read(audio_fifo_));
        if (audio_drop_count_ > 0) available = std::min(available, audio_drops_[0].at - fifo_bytes_out_);
        const std::int64_t drained = std::min(available, skip);
        if (drained <= 0) break;
        av_fifo_drain2(audio_fifo_, static_cast<std::size_t>(drained));
        fifo_bytes_out_ += drained;
        skip -= drained;
    }
    audio_skip_bytes_ = std::max<std::int64_t>(0, skip);
}

void WinCameraRecorder::PadSoundToPicture() {
    if (!audio_codec_ctx_ || !origin_known_ || GetStatus() != RecordRunning) return;
    const int rate = std::max(audio_info_.sampleRate, 1);
    const std::int64_t picture_frames = av_rescale_q(video_end_slot_, video_time_base_, AVRational{1, rate});
    const std::int64_t chunks = (picture_frames - audio_samples_ + kAudioChunkFrames / 2) / kAudioChunkFrames;
    if (chunks <= 0) return;
    LOG(INFO) << "sound ends " << (picture_frames - audio_samples_) * 1000 / rate
              << " ms before the picture, " << chunks << " chunks of silence";
    WriteSilence(chunks);
}

void WinCameraRecorder::ResetAudioState() {
    audio_started_ = false;
    audio_start_ns_ = 0;
    sound_placed_ = false;
    audio_samples_ = 0;
    audio_silence_chunks_ = 0;
    audio_chunks_written_ = 0;
    audio_frames_encoded_ = 0;
    audio_copied_samples_ = 0;
    audio_packets_received_ = 0;
    silence_settled_ = false;
    mic_opened_ns_ = 0;
    std::lock_guard<std::mutex> lock(audio_mutex_);
    phase_known_ = false;
    phase_ref_ns_ = 0;
    audio_drops_.fill(AudioDrop());
    audio_drop_count_ = 0;
    audio_skip_bytes_ = 0;
    audio_frames_in_ = 0;
    fifo_bytes_in_ = 0;
    fifo_bytes_out_ = 0;
}

}  // namespace Webcam
