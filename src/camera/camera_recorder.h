#pragma once

#include "camera/camera_audio.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFifo;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;

enum RecoderStatus {
    RecordIdle = 0,
    RecordStarting = 4,
    RecordRunning = 5,
    RecordFinished = 7,
    RecordFailed = 8,
};

enum RecoderError {
    RecordNoError = 0,
    RecordWriteError = 1,
    RecordStartError = 4,
};

Q_DECLARE_METATYPE(RecoderStatus)
Q_DECLARE_METATYPE(RecoderError)

namespace Webcam {

// What the decode loop hands the recorder when a recording starts.
struct RecordParams {
    int width = 0;
    int height = 0;
    int frameRate = 0;
    int64_t bitRate = 0;
    bool needEncode = false;
    AVStream* inStream = nullptr;
    std::string name;
};

// The recorder as the previewer and the decode loop see it.
class CameraRecorder : public QObject {
    Q_OBJECT

public:
    explicit CameraRecorder(QObject* parent = nullptr);
    ~CameraRecorder() override;

    virtual QString GetFilePath() = 0;
    virtual void SetStatus(RecoderStatus status) = 0;
    virtual void SetFilePath(const QString& path) = 0;
    virtual void SetAudioInfo(const AudioDeviceInfo& info);
    virtual RecoderStatus GetStatus();
    virtual int StartRecord(const RecordParams& params) = 0;
    // Takes ownership of pkt. Its timestamp is its capture time, on the clock
    // that stamps the microphone's buffers.
    virtual int WriteVideoPacket(AVRational in_time_base, AVPacket* pkt);
    virtual int StopRecord() = 0;
    // True from a StopRecord until the next start.
    virtual bool IsStopping();

signals:
    void updateRecorderState(RecoderStatus status);
    void updateRecordTime(qlonglong duration_ms);
    void recoderError(RecoderError err);

protected:
    // Read by the render, writer and stop threads without a lock.
    std::atomic<RecoderStatus> status_{RecordIdle};
};

// Copies the camera's compressed packets unchanged into an AVI file. The render
// thread places each picture in its frame slot by its capture time and
// queues it; a writer thread does the file writes, and a stop thread closes
// the file. The file's time 0 is the capture time of the first sound sample
// kept (of the first picture without sound, or when the microphone stays
// silent at the start); a gap in either stream is filled, never closed up.
class WinCameraRecorder : public CameraRecorder {
    Q_OBJECT

public:
    explicit WinCameraRecorder(QObject* parent = nullptr);
    // Closes a recording that is still open.
    ~WinCameraRecorder() override;

    QString GetFilePath() override;
    // Emits updateRecorderState every time, also when the value stays.
    void SetStatus(RecoderStatus status) override;
    void SetFilePath(const QString& path) override;
    void SetAudioInfo(const AudioDeviceInfo& info) override;
    int StartRecord(const RecordParams& params) override;
    int WriteVideoPacket(AVRational in_time_base, AVPacket* pkt) override;
    // Returns at once; the file is closed on a stop thread.
    int StopRecord() override;
    bool IsStopping() override;

    // Seconds of video the packet queue holds while the disk lags.
    static constexpr int kQueueSeconds = 4;
    // Packets the queue holds at most during the current or last recording.
    std::size_t QueueLimit();
    // Most packets that waited at once during the current or last recording.
    std::size_t PeakQueueLength();
    // Pictures waiting for the disk now, repeats not counted.
    std::size_t QueueLength();

    // Sample frames per chunk: one microphone buffer, one AC-3 frame.
    static constexpr int kAudioChunkFrames = 1536;
    // Bytes of 16-bit samples the audio FIFO holds.
    static constexpr int kAudioFifoBytes = 2 * 46080;
    // Pictures wait this long (on the capture clock, from the microphone's
    // start) for its first sound; then the file starts without it and the
    // sound, when it comes, starts late with silence before it.
    static constexpr int kAudioWaitMs = 2000;
    // A capture time this far past the capture clock's now is a clock that jumped.
    static constexpr std::int64_t kAheadToleranceNs = 500000000;
    // Chunks the current or last recording wrote as silence: a full FIFO, a gap
    // in the microphone's buffer times, a late start, the padding at the stop.
    std::int64_t AudioSilenceChunks() const { return audio_silence_chunks_; }
    // Chunks of sound and silence the current or last recording wrote so far.
    std::int64_t AudioChunksWritten() const { return audio_chunks_written_; }
    // Frames the current or last recording sent to the encoder: a run of
    // silence costs a few, however long it is.
    std::int64_t AudioFramesEncoded() const { return audio_frames_encoded_; }
    // Pictures of the current or last recording written into a further slot
    // (a gap in capture times), and pictures left out (two in one slot).
    std::int64_t PicturesRepeated() const { return pictures_repeated_; }
    std::int64_t PicturesDropped() const { return pictures_dropped_; }

signals:
    // Carries the writer thread's elapsed time to this object's thread.
    void updateRecordTimeImp(qlonglong duration_ms);

private slots:
    void onUpdateRecordTimeImp(qlonglong duration_ms);

private:
    int FailStart(int code);
    int OpenOutput();
    void CloseOutputOnFailure();
    void ResetRecordingState();
    void ClearPacketQueue();
    // Holds the packet until the file's time 0 is known, then places it.
    void AcceptPicture(AVPacket* pkt, std::int64_t capture_ns);
    // A picture arrived before the file's time 0 was known: it tells the
    // pictures' phase, and decides time 0 once the sound has started or the
    // microphone kept silent too long.
    void DecideOriginForPicture(std::int64_t capture_ns);
    void ReleasePendingPictures();
    void FreePendingPictures();
    // Puts the picture in the slot its capture time falls in; a gap before it
    // is filled with the previous picture, a picture whose slot is taken is left out.
    void PlacePicture(AVPacket* pkt, std::int64_t capture_ns);
    // A repeat shares its picture's data, so it does not count against the queue's bound.
    void QueueInSlot(AVPacket* pkt, std::int64_t slot, bool repeat);
    bool CaptureClockWasReset(std::int64_t capture_ns, std::int64_t slot);
    AVPacket* TakeQueuedLocked();
    void FreeQueueLocked();
    void RepairTimestamps(AVPacket* pkt);
    bool QueuePacket(AVPacket* pkt, bool repeat);
    void VideoWriteThread();
    void HandleVideoPacket(AVPacket* pkt);
    int WritePacket(AVPacket* pkt);
    void ReportWriteError();
    void JoinStopThread();
    void StopRecordImp();
    void StopSequence();
    void StopVideoWriteThread();
    // False when the end of the file could not be written.
    bool CloseOutput();

    // Audio track (camera_recorder_audio.cpp).
    int SetUpAudio();
    int OpenAudioEncoder();
    int CreateResampler();
    void StartAudio();
    void OnAudioSamples(const short* samples, unsigned long count, std::int64_t capture_ns);
    void AudioEncoderThread();
    void StopAudio();
    void FreeAudio();
    void ResetAudioState();
    // Chunks of silence in place of a gap before a buffer captured at capture_ns.
    void NoteAudioGapLocked(std::int64_t capture_ns);
    void AddSilenceLocked(std::int64_t chunks);
    // The file's time 0 on the capture clock; the sound is placed against it
    // as soon as its first buffer is there.
    void TakeOriginLocked(std::int64_t origin_ns);
    // The first capture time from from_ns on that falls on the pictures' phase.
    std::int64_t AlignedToPicturesLocked(std::int64_t from_ns) const;
    // Sound captured before time 0 is left out, to the sample; sound that
    // starts after it gets silence before it. The encoder starts then.
    void PlaceSoundLocked();
    void SkipSoundLocked(std::int64_t frames);
    // At the stop: silence after the sound up to the picture's end, so a
    // microphone that went quiet still leaves a track as long as the picture.
    void PadSoundToPicture();
    bool HasAudioWorkLocked() const;
    // Takes the next chunk of sound into buffer and returns 0, or returns the
    // chunks of silence that come next (a drop or a gap) and takes them all.
    std::int64_t TakeAudioChunkLocked(std::uint8_t* buffer);
    // A null chunk is silence.
    void EncodeAudioChunk(const std::uint8_t* samples);
    void WriteAudioPackets(bool silent);
    // Every run of silence goes through here (audio encoder thread, or the stop
    // thread once that thread has ended).
    void WriteSilence(std::int64_t chunks);
    void WriteSilenceCopy();
    // Writes audio_packet_, whose timestamps are on the encoder's own timeline;
    // copies of silence are not logged one by one.
    void WriteEncodedAudioPacket(bool log);
    void LogPlacement();

    std::string file_path_;  // local 8-bit code page
    AudioDeviceInfo audio_info_;
    std::atomic<bool> audio_enabled_{false};
    std::atomic<bool> first_audio_packet_written_{false};
    RecordParams params_;

    AVFormatContext* output_ = nullptr;
    AVStream* video_stream_ = nullptr;
    // The video stream's time base, kept apart from the stream that the stop
    // thread frees while the render thread may still look at it.
    AVRational video_time_base_{1, 30};
    bool intra_only_ = true;

    // The file's time 0 on the capture clock: set once per recording, by the
    // render thread or the microphone's thread under the audio mutex.
    std::atomic<bool> origin_known_{false};
    std::atomic<std::int64_t> origin_shared_ns_{0};
    // A picture's capture time, for the phase of the pictures' slots (audio mutex).
    bool phase_known_ = false;
    std::int64_t phase_ref_ns_ = 0;
    std::int64_t mic_opened_ns_ = 0;  // capture clock when the microphone started (render thread)
    std::atomic<std::int64_t> video_end_slot_{0};

    // Render thread only: where pictures go in the file.
    bool origin_taken_ = false;
    bool picture_taken_ = false;
    std::int64_t origin_ns_ = 0;        // time 0 for the pictures; moves only when their clock is reset
    std::int64_t frame_interval_ns_ = 0;
    std::int64_t next_slot_ = 0;
    AVPacket* last_picture_ = nullptr;  // repeated into a gap
    std::deque<AVPacket*> pending_;     // waiting for the first sound, with their capture times
    std::deque<std::int64_t> pending_ns_;
    int64_t last_pts_ = 0;
    int64_t last_dts_ = 0;
    std::atomic<std::int64_t> pictures_repeated_{0};
    std::atomic<std::int64_t> pictures_dropped_{0};
    std::atomic<std::int64_t> pictures_before_sound_{0};
    std::atomic<std::int64_t> first_slot_ms_{-1};

    std::atomic<bool> stop_{false};
    std::atomic<bool> stop_requested_{false};
    std::mutex queue_mutex_;
    std::condition_variable queue_cond_;
    struct QueuedPacket {
        AVPacket* pkt = nullptr;
        bool repeat = false;
    };
    std::deque<QueuedPacket> pkt_queue_;
    std::size_t queued_pictures_ = 0;  // not counting repeats
    std::size_t queue_limit_ = 0;
    std::size_t peak_queue_ = 0;
    std::atomic<bool> write_error_reported_{false};

    // Audio track: set up by the start, released by the stop.
    AVStream* audio_stream_ = nullptr;
    AVCodecContext* audio_codec_ctx_ = nullptr;
    AVFrame* audio_frame_ = nullptr;
    AVPacket* audio_packet_ = nullptr;
    SwrContext* swr_ctx_ = nullptr;
    AVFifo* audio_fifo_ = nullptr;
    AVRational audio_time_base_{1, 48000};
    int audio_chunk_bytes_ = 0;
    std::int64_t audio_samples_ = 0;  // pts of the next frame, in samples
    std::mutex audio_mutex_;          // the FIFO and the drop marks; before the write mutex
    std::condition_variable audio_cond_;
    std::thread audio_encoder_thread_;
    // A full FIFO drops a buffer; its place in the sound is kept as silence,
    // since an AVI audio track has no gaps. at: FIFO bytes written before the drop.
    struct AudioDrop {
        std::int64_t at = 0;
        std::int64_t chunks = 0;
    };
    std::array<AudioDrop, 16> audio_drops_{};
    std::size_t audio_drop_count_ = 0;
    std::int64_t fifo_bytes_in_ = 0;
    std::int64_t fifo_bytes_out_ = 0;
    std::int64_t audio_frames_in_ = 0;  // sample frames taken in, dropped and silent ones included
    std::atomic<std::int64_t> audio_silence_chunks_{0};
    std::atomic<std::int64_t> audio_chunks_written_{0};
    std::atomic<std::int64_t> audio_frames_encoded_{0};
    // Silence that was copied rather than encoded: the encoder sees a timeline
    // without it, the file's timestamps are that timeline plus these samples.
    std::int64_t audio_copied_samples_ = 0;
    std::int64_t audio_packets_received_ = 0;
    // The last silent packet encoded, on the encoder's timeline, and whether
    // the one before it was the same: the encoder's output has settled.
    AVPacket* silence_packet_ = nullptr;
    bool silence_settled_ = false;
    // The capture time of the first sound sample, and whether the file's
    // time 0 is known (the encoder waits for it).
    std::atomic<bool> audio_started_{false};
    std::atomic<std::int64_t> audio_start_ns_{0};
    std::atomic<bool> sound_placed_{false};
    std::int64_t audio_skip_bytes_ = 0;  // still to leave out as it arrives (audio mutex)

    std::mutex write_mutex_;     // every write into the muxer
    std::mutex sequence_mutex_;  // a start and a stop sequence never overlap
    std::mutex stop_thread_mutex_;
    std::thread video_write_thread_;
    std::thread stop_thread_;
};

}  // namespace Webcam
