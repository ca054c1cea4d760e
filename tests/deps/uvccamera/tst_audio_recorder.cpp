// The camera microphone recorder against the simulated microphones, and the
// ALSA backend's capture thread on ALSA's null device.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "log_capture.h"
#include "port/alsa/alsa_audio_capture.h"
#include "port/bytes.h"
#include "port/sim/sim_microphone.h"
#include "extension_command_fixture.h"
#include "win/device/audio_recorder.h"

namespace {

using namespace std::chrono_literals;
using sim::SimMicrophone;

// Records simulated microphones through the controller's start and stop calls and compares the
// resulting file with the tone the simulator generates. The clock is advanced between the two
// calls, and the file is normally read after the stop, because the last partial buffer is written
// only then. Expected sizes follow from 48000 mono samples of two bytes, or 96000 bytes a second.
// One test runs on real time instead, and the last drives the ALSA backend directly. A file that
// cannot be opened reads as empty here, so tests that need to know whether it exists ask
// separately.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whether the file holds the microphone's tone from its first sample on.
::testing::AssertionResult HoldsTone(const std::vector<std::uint8_t>& pcm, const SimMicrophone& microphone) {
    // Only every 997th sample is compared, which is 49 checks for a second of sound. The step
    // shares no factor with 48000, so the checks land on varying points of the wave. Empty data
    // passes without a single comparison, so callers check the size as well.
    for (std::size_t n = 0; n * 2 + 1 < pcm.size(); n += 997) {
        const auto sample = static_cast<std::int16_t>(port::GetLe16(&pcm[n * 2]));
        const std::int16_t expected = sim::SimToneSample(microphone, 48000, n);
        if (sample != expected) {
            return ::testing::AssertionFailure() << "sample " << n << " is " << sample << ", not " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

class AudioRecorderTest : public orlo_test::ExtensionCommandTest {
protected:
    void SetUp() override {
        // The base creates the camera and the controller that the tests and helpers here use, so
        // it runs first.
        ExtensionCommandTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
    }

    std::string Path(const char* name) const { return dir_.filePath(QLatin1String(name)).toStdString(); }
    static void Microphone(sim::SimCamera& camera, const std::function<void(SimMicrophone&)>& fn) {
        camera.WithFamily<SimMicrophone>(fn);
    }
    // Records for the given simulated time and returns the file's bytes.
    std::vector<std::uint8_t> Record(port::Clock::Duration duration, const char* name = "mic.pcm") {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(controller_->StartAudioRecord(Path(name)));
        clock().Advance(duration);
        EXPECT_TRUE(controller_->StopAudioRecord());
        return ReadBytes(Path(name));
    }

    QTemporaryDir dir_;
};

TEST_F(AudioRecorderTest, ASimulatedSecondIsOneFullBuffer) {
    const auto pcm = Record(1s);
    EXPECT_EQ(pcm.size(), 96000u);
    EXPECT_TRUE(HoldsTone(pcm, SimMicrophone{}));
}

TEST_F(AudioRecorderTest, TheBufferHandedBackAtTheStopIsWrittenToo) {
    const auto pcm = Record(1500ms);
    // 1.5 s at 96000 bytes a second: one full buffer of 96000 bytes, then the half-filled one with
    // 48000.
    EXPECT_EQ(pcm.size(), 144000u);
    EXPECT_TRUE(HoldsTone(pcm, SimMicrophone{}));
}

TEST_F(AudioRecorderTest, TheFirstMicrophoneWithTheBrandInItsNameIsRecorded) {
    // Drops the fixture's own camera so that the unbranded webcam can come first in the device
    // list.
    registry().Reset();
    registry().Add(sim::SimCamera::CreateOtherWebcam(0));
    auto first = AddCamera();
    auto second = AddCamera();
    // The two tones differ so that the recorded sound tells which microphone was used.
    Microphone(*first, [](SimMicrophone& m) { m.tone_hz = 440; });
    Microphone(*second, [](SimMicrophone& m) { m.tone_hz = 1000; });
    auto microphones = port::GetBackend()->GetAudioCapture();
    const auto devices = microphones->ListDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "Microphone (Integrated Webcam)");
    EXPECT_EQ(devices[1].name, "Microphone (Zentavix Orlo)");

    // The controller belongs to the second camera, yet the 440 Hz tone of the first is expected:
    // the microphone is picked by name and list order, not by the controller's camera.
    controller_ = std::make_unique<uvc::UVCCameraExtendController>(EntryFor(*second));
    const auto pcm = Record(1s);
    ASSERT_EQ(pcm.size(), 96000u);
    SimMicrophone expected;
    expected.tone_hz = 440;
    EXPECT_TRUE(HoldsTone(pcm, expected));
}

TEST_F(AudioRecorderTest, StartFailsWithoutTheCamerasMicrophone) {
    struct Case {
        const char* name;
        std::function<void(SimMicrophone&)> change;
        const char* error;
    } cases[] = {
        {"no input device", [](SimMicrophone& m) { m.present = false; }, "can not find audio_in device "},
        {"no brand in the name", [](SimMicrophone& m) { m.name = "USB Microphone"; },
         "can not find audio_in current device,device name: "},
        {"format refused", [](SimMicrophone& m) { m.sample_rates = {16000}; }, "open device failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one camera, so each starts from a default microphone; otherwise the
        // first case's missing device would carry over into the next ones.
        Microphone(*camera_, [](SimMicrophone& m) { m = SimMicrophone{}; });
        Microphone(*camera_, c.change);
        orlo_test::LogCapture log;
        EXPECT_FALSE(controller_->StartAudioRecord(Path("none.pcm")));
        EXPECT_TRUE(log.contains(QStringLiteral(" E audio_recorder.cpp"))) << log.text();
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.error))) << log.text();
        EXPECT_TRUE(log.contains(QStringLiteral(" I uvc_camera_win_media.cpp"))) << log.text();
        EXPECT_TRUE(log.contains(QStringLiteral("open audio device failed"))) << log.text();
        // The device is found and opened before the file is created, so a failed start leaves no
        // empty file behind.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("none.pcm"))));
    }
}

TEST_F(AudioRecorderTest, ASecondStartWhileRecordingIsRefused) {
    ASSERT_TRUE(controller_->StartAudioRecord(Path("first.pcm")));
    // The refused start must neither create its file nor disturb the running recording, whose full
    // second is checked below.
    EXPECT_FALSE(controller_->StartAudioRecord(Path("second.pcm")));
    clock().Advance(1s);
    EXPECT_TRUE(controller_->StopAudioRecord());
    EXPECT_EQ(ReadBytes(Path("first.pcm")).size(), 96000u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("second.pcm"))));
    // Once stopped, a new recording starts afresh.
    EXPECT_EQ(Record(500ms, "third.pcm").size(), 48000u);
}

TEST_F(AudioRecorderTest, StopWithoutStart) {
    // With nothing running, the controller's stop still reports success, while the recorder's own
    // StopRecord returns false.
    EXPECT_TRUE(controller_->StopAudioRecord());
    AudioRecordWindows recorder;
    EXPECT_FALSE(recorder.StopRecord());
    EXPECT_TRUE(recorder.CloseAudioDevice());
}

TEST_F(AudioRecorderTest, AFileThatCannotBeCreatedRecordsNothing) {
    // An ordinary file used as a folder makes the path impossible to create whatever the user's
    // permissions.
    QFile blocker(QString::fromStdString(Path("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string path = Path("plain") + "/mic.pcm";
    // Start and stop both return true here, so their results do not tell whether a file was
    // written.
    EXPECT_TRUE(controller_->StartAudioRecord(path));
    clock().Advance(2s);
    EXPECT_TRUE(controller_->StopAudioRecord());
    EXPECT_TRUE(ReadBytes(path).empty());
}

TEST_F(AudioRecorderTest, StallsLoseTimeNotSamples) {
    // The stall begins at 200 ms and lasts 500 ms, leaving 200 ms before it and 300 ms after it.
    Microphone(*camera_, [](SimMicrophone& m) { m.stalls = {{200ms, 500ms}}; });
    const auto pcm = Record(1s);
    EXPECT_EQ(pcm.size(), 48000u);  // half a second captured, handed back at the stop
    // The samples after the stall continue the tone where it broke off, so the file has no gap or
    // jump.
    EXPECT_TRUE(HoldsTone(pcm, SimMicrophone{}));
}

TEST_F(AudioRecorderTest, AnUnpluggedMicrophoneDeliversNothingMore) {
    auto camera = camera_;
    // The callback holds its own shared pointer, which keeps the camera alive until the clock runs
    // it.
    clock().Schedule(1500ms, [camera] { camera->Unplug(); });
    // Only the buffer filled at 1 s reaches the file. The second was half full at the unplugging
    // and is lost, unlike at an ordinary stop, where it would be written.
    EXPECT_EQ(Record(3s).size(), 96000u);
}

TEST_F(AudioRecorderTest, ARecordingEndsWithItsController) {
    ASSERT_TRUE(controller_->StartAudioRecord(Path("mic.pcm")));
    clock().Advance(500ms);
    // Destroying the controller stops the recording and still writes the partial buffer: half a
    // second, 48000 bytes. Advancing the clock afterwards shows that no later delivery touches the
    // file.
    controller_.reset();
    EXPECT_EQ(ReadBytes(Path("mic.pcm")).size(), 48000u);
    clock().Advance(2s);
    EXPECT_EQ(ReadBytes(Path("mic.pcm")).size(), 48000u);
}

TEST_F(AudioRecorderTest, WaveFormatOfTheRecording) {
    orlo_test::LogCapture log;
    port::WaveFormat format;
    AudioRecordWindows::InitWaveFormat(&format, 1, 48000, 16);
    EXPECT_EQ(format.format_tag, 1);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samples_per_sec, 48000u);
    // One channel of 16 bits gives a block of 2 bytes, and 48000 blocks a second give 96000.
    EXPECT_EQ(format.avg_bytes_per_sec, 96000u);
    EXPECT_EQ(format.block_align, 2);
    EXPECT_EQ(format.bits_per_sample, 16);
    EXPECT_EQ(format.extra_size, 0);
    for (const char* line : {"Sample Param ", "Channel: 1", "Sample rate: 48000Hz", "Sample size: 16"}) {
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    }
}

// On real time the buffers arrive on the clock's thread; the stop still leaves
// a complete file that nothing writes to afterwards.
TEST_F(AudioRecorderTest, RealTimeRecordingStopsCleanly) {
    // The reset switches the clock to real time and replaces the simulated world, so camera and
    // controller are made again.
    registry().Reset(sim::SimClock::Mode::RealTime);
    auto camera = AddCamera();
    controller_ = std::make_unique<uvc::UVCCameraExtendController>(EntryFor(*camera));
    ASSERT_TRUE(controller_->StartAudioRecord(Path("live.pcm")));
    std::this_thread::sleep_for(250ms);
    ASSERT_TRUE(controller_->StopAudioRecord());
    const auto size = ReadBytes(Path("live.pcm")).size();
    EXPECT_GE(size, 2u * 48000u / 4u);  // at least the quarter second slept
    EXPECT_LT(size, 96000u);
    EXPECT_EQ(size % 2, 0u);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ReadBytes(Path("live.pcm")).size(), size);
}

// ALSA's null device captures silence as fast as it is read.
TEST(AlsaAudioCapture, CaptureThreadHandsOnWholeBuffersUntilStopped) {
    port::AlsaAudioCaptureBackend alsa({{"Zentavix null", "null", 1}});
    const auto devices = alsa.ListDevices();
    ASSERT_FALSE(devices.empty());
    // The configured device comes after whatever the machine itself offers, so its index is
    // counted from the end.
    const int index = static_cast<int>(devices.size()) - 1;
    EXPECT_EQ(devices.back().name, "Zentavix null");

    // An index one past the list and a 24-bit format are both refused at opening.
    EXPECT_EQ(alsa.Open(index + 1, port::MakePcmFormat(1, 48000, 16), [](const std::uint8_t*, std::size_t, std::int64_t) {}),
              nullptr);
    EXPECT_EQ(alsa.Open(index, port::MakePcmFormat(1, 48000, 24), [](const std::uint8_t*, std::size_t, std::int64_t) {}), nullptr);
    // Opening without a callback works; it is Start that then returns false.
    auto probe = alsa.Open(index, port::MakePcmFormat(1, 44100, 16), nullptr);
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->Start(9600));

    std::mutex mutex;
    std::vector<std::size_t> sizes;  // the first ones
    std::atomic<long> calls{0};
    bool silent = true;
    std::vector<std::int64_t> stamps;
    const auto started = std::chrono::steady_clock::now().time_since_epoch().count();
    auto stream = alsa.Open(index, port::MakePcmFormat(1, 48000, 16), [&](const std::uint8_t* data, std::size_t n,
                                                                         std::int64_t captured_ns) {
        // Runs on the capture thread, so the lock guards the vectors and the flag. The counter is
        // atomic because the waiting loop reads it without the lock.
        std::lock_guard<std::mutex> lock(mutex);
        if (sizes.size() < 100) sizes.push_back(n);
        stamps.push_back(captured_ns);
        for (std::size_t i = 0; i < n; ++i) silent = silent && data[i] == 0;
        ++calls;
    });
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->Start(9601));  // not whole sample frames
    ASSERT_TRUE(stream->Start(9600));
    EXPECT_FALSE(stream->Start(9600));  // already running
    // Polls for three buffers instead of sleeping a fixed time, and gives up after 1000 rounds so
    // that a dead capture thread cannot hang the test.
    for (int i = 0; i < 1000 && calls < 3; ++i) std::this_thread::sleep_for(1ms);
    stream->Stop();
    const long stopped_at = calls;
    std::this_thread::sleep_for(20ms);
    // Once Stop has returned, the callback must not run again; the pause gives a late call time to
    // show up.
    EXPECT_EQ(calls, stopped_at);

    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_GE(sizes.size(), 3u);
    // Every recorded size but the last must be a full 9600 bytes, or 4800 frames; the last may be
    // short because the stop can cut a buffer off.
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 9600u);
    EXPECT_LE(sizes.back(), 9600u);
    EXPECT_TRUE(silent);
    // Stamped on the monotonic clock (the steady clock's); the null device runs
    // faster than real time, so only roughly.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (const std::int64_t stamp : stamps) {
        EXPECT_LE(stamp, now);
        // Allows a stamp to lie up to five seconds, in nanoseconds, before the test's start.
        EXPECT_GT(stamp, started - 5000000000LL);
    }
}

}  // namespace
