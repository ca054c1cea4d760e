// The microphone service over the simulated cameras' microphones and, for the
// capture thread of real devices, ALSA's null device.
#include "camera/camera_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "log_capture.h"
#include "port/alsa/alsa_audio_capture.h"
#include "port/sim/sim_microphone.h"
#include "port/sim/sim_sync_markers.h"
#include "sim_camera_fixture.h"

namespace {

using namespace std::chrono_literals;
using sim::SimMicrophone;
using Webcam::AudioDeviceInfo;
using Webcam::CameraAudio;

// What the sink saw, from whichever thread called it.
struct SinkLog {
    // Guards the three vectors. Tests that read them directly take it first, and the mutex isn't
    // recursive, so calls() must not be called while it is held.
    std::mutex mutex;
    // Samples over all channels in each call, so a stereo buffer of 1536 frames counts as 3072.
    std::vector<unsigned long> counts;
    std::vector<std::int64_t> stamps;  // capture time of each call's first sample
    std::vector<short> first_samples;  // of the first call

    // The returned sink holds a pointer to this log, so the log must stay alive and in place for
    // as long as a capture can call it.
    CameraAudio::Sink Sink() {
        return [this](const short* samples, unsigned long count, std::int64_t capture_ns) {
            std::lock_guard<std::mutex> lock(mutex);
            // An empty counts marks the first call, so this test has to come before the push
            // below.
            if (counts.empty()) first_samples.assign(samples, samples + count);
            counts.push_back(count);
            stamps.push_back(capture_ns);
        };
    }
    std::size_t calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return counts.size();
    }
};

class CameraAudioTest : public orlo_test::SimCameraTest {
protected:
    void TearDown() override {
        // The service is a singleton that outlives the test. A test that ends early on a failed
        // ASSERT would otherwise leave its capture running, with a sink that points at destroyed
        // locals.
        audio()->StopAudioCapture();
        SimCameraTest::TearDown();
    }

    static CameraAudio* audio() { return CameraAudio::Instance(); }
    static std::vector<AudioDeviceInfo> List() {
        std::vector<AudioDeviceInfo> devices;
        // Each call makes a new listing, so a test sees devices added, unplugged or started since
        // the last one. The call's own result is ignored; tests judge by the list.
        audio()->GetAudioInputDevices(&devices);
        return devices;
    }
    // Applies the change before returning, so the next listing already sees the configured
    // microphone. The camera is returned for tests that unplug it or change it further.
    static std::shared_ptr<sim::SimCamera> AddMicrophone(const std::function<void(SimMicrophone&)>& change) {
        auto camera = AddCamera();
        camera->WithFamily<SimMicrophone>(change);
        return camera;
    }
};

TEST_F(CameraAudioTest, NoInputDeviceListsNothingAndStartsNothing) {
    orlo_test::LogCapture log;
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(log.contains(QStringLiteral(" E camera_audio.cpp"))) << log.text();
    EXPECT_TRUE(log.contains(QStringLiteral("can not find audio device"))) << log.text();

    // The start fails with the same message as the listing, so a separate log is needed to show
    // that the start wrote it too.
    orlo_test::LogCapture start_log;
    SinkLog sink;
    EXPECT_FALSE(audio()->StartAudioCapture({"Microphone (Zentavix Orlo)", 0, 48000, 1}, sink.Sink()));
    EXPECT_TRUE(start_log.contains(QStringLiteral("can not find audio device"))) << start_log.text();
}

TEST_F(CameraAudioTest, EachDeviceIsListedWithTheFirstRateItOpensWith) {
    struct Case {
        // Together the cases pin the probing order: 48000 wins over 32000 and 16000, 44100 wins
        // over 48000, and 16000 wins over 8000, whatever order the device names them in.
        std::vector<std::uint32_t> rates;
        int channels;
        int listed_rate;
    } cases[] = {
        {{16000, 32000, 48000}, 1, 48000},  // 44100 is tried first and fails
        {{48000}, 2, 48000},
        {{44100, 48000}, 1, 44100},
        {{8000, 16000}, 1, 16000},
        {{8000}, 1, 8000},
        {{7000}, 1, 16000},  // opens at no probed rate: still listed
    };
    // All devices are present at once and are listed in the order they were added, which lets the
    // checks below pair devices[i] with cases[i].
    for (const auto& c : cases) {
        AddMicrophone([&](SimMicrophone& m) {
            m.sample_rates = c.rates;
            m.channels = c.channels;
        });
    }
    orlo_test::LogCapture log;
    const auto devices = List();
    ASSERT_EQ(devices.size(), std::size(cases));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(devices[i].deviceId, static_cast<int>(i));
        EXPECT_EQ(devices[i].channels, cases[i].channels);
        EXPECT_EQ(devices[i].sampleRate, cases[i].listed_rate);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(devices[i].name.rfind("Microphone (", 0), 0u);
    }
    // Every probe logs the format it tries.
    EXPECT_TRUE(log.contains(QStringLiteral("Sample rate: 192000Hz"))) << log.text();
    EXPECT_TRUE(log.contains(QStringLiteral("Sample rate: 8000Hz"))) << log.text();
}

TEST_F(CameraAudioTest, WaveFormatRecordAndItsLogLines) {
    orlo_test::LogCapture log;
    port::WaveFormat format;
    // The derived fields follow from the arguments: 2 channels of 16 bits make a block of 4 bytes,
    // and 44100 blocks a second make 176400 bytes.
    Webcam::InitWaveFormat(&format, 2, 44100, 16);
    EXPECT_EQ(format.format_tag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samples_per_sec, 44100u);
    EXPECT_EQ(format.avg_bytes_per_sec, 176400u);
    EXPECT_EQ(format.block_align, 4);
    EXPECT_EQ(format.bits_per_sample, 16);
    EXPECT_EQ(format.extra_size, 0);
    for (const char* line : {" I camera_audio.cpp", "Sample Param ", "Channel: 2", "Sample rate: 44100Hz",
                             "Sample size: 16"}) {
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    }
}

TEST_F(CameraAudioTest, BuffersHold1536SampleFramesOfTheDevicesChannels) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        // Removes the previous round's microphone; without this the second round would list two
        // devices.
        registry().Reset();
        AddMicrophone([&](SimMicrophone& m) { m.channels = channels; });
        const auto devices = List();
        ASSERT_EQ(devices.size(), 1u);
        orlo_test::LogCapture log;
        SinkLog sink;
        // Read before the start with no advance in between, so it is also the capture time of the
        // first sample.
        const auto started = clock().Now();
        ASSERT_TRUE(audio()->StartAudioCapture(devices[0], sink.Sink()));
        clock().Advance(1s);  // 48000 frames: 31 whole buffers
        // Stopped before the lock below is taken: a stop waits for a sink call under way, and that
        // call needs the same mutex to finish.
        ASSERT_TRUE(audio()->StopAudioCapture());
        std::lock_guard<std::mutex> lock(sink.mutex);
        ASSERT_EQ(sink.counts.size(), 31u);
        for (const unsigned long count : sink.counts) EXPECT_EQ(count, 1536u * channels);
        // Each buffer carries the simulated clock's time of its first sample.
        for (std::size_t i = 0; i < sink.stamps.size(); ++i) {
            // 1536 frames at 48000 Hz last 32 ms, so stamps are 32000000 ns apart: buffer 2 begins
            // 64 ms after the start.
            EXPECT_EQ(sink.stamps[i], started.count() + static_cast<std::int64_t>(i) * 32000000) << i;
        }
        // Interleaved: each frame's channels carry the same tone sample here.
        for (std::size_t frame = 0; frame < 1536; frame += 101) {
            // Only the channel count was changed on the device, so a default microphone gives the
            // expected tone.
            const short expected = sim::SimToneSample(SimMicrophone{}, 48000, frame);
            // In stereo, frame 101 sits at indexes 202 and 203.
            for (int ch = 0; ch < channels; ++ch) EXPECT_EQ(sink.first_samples[frame * channels + ch], expected);
        }
        EXPECT_TRUE(log.contains(QStringLiteral("open audio capture device successfully")));
        EXPECT_EQ(log.text().count(QStringLiteral("get audo sample")), 1) << "logged for the first buffer only";
    }
}

TEST_F(CameraAudioTest, OfTwoDevicesWithOneNameTheLastCaptures) {
    AddMicrophone([](SimMicrophone& m) {
        m.name = "USB Microphone";
        m.tone_hz = 440;
    });
    AddMicrophone([](SimMicrophone& m) {
        m.name = "USB Microphone";
        m.tone_hz = 1000;
    });
    const auto devices = List();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, devices[1].name);

    SinkLog sink;
    AudioDeviceInfo first = devices[0];  // its index is not what finds the device
    ASSERT_TRUE(audio()->StartAudioCapture(first, sink.Sink()));
    clock().Advance(100ms);
    audio()->StopAudioCapture();
    std::lock_guard<std::mutex> lock(sink.mutex);
    ASSERT_FALSE(sink.first_samples.empty());
    // Describes the microphone added last. Its 1000 Hz tone, against 440 Hz for the first, is what
    // tells which of the two was opened.
    SimMicrophone second;
    second.tone_hz = 1000;
    for (std::size_t n = 1; n < 1536; n += 97) {
        EXPECT_EQ(sink.first_samples[n], sim::SimToneSample(second, 48000, n)) << n;
    }
}

TEST_F(CameraAudioTest, StartFailuresLeaveNothingOpen) {
    auto camera = AddMicrophone([](SimMicrophone&) {});
    auto other = AddMicrophone([](SimMicrophone& m) { m.name = "Headset"; });
    const auto devices = List();
    ASSERT_EQ(devices.size(), 2u);
    // This copy keeps a name that can be found, so the start gets as far as opening the device and
    // fails on the rate. That is logged as an error, while an unknown name is only a warning.
    AudioDeviceInfo refused = devices[0];
    refused.sampleRate = 44100;
    struct Case {
        const char* name;
        AudioDeviceInfo device;
        const char* log;
        const char* level;
    } cases[] = {
        {"format refused", refused, "open device failed", " E camera_audio.cpp"},
        {"no such name", {"Microphone", 0, 48000, 1}, "can not find audio_in current device,device name: Microphone",
         " W camera_audio.cpp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orlo_test::LogCapture log;
        SinkLog sink;
        EXPECT_FALSE(audio()->StartAudioCapture(c.device, sink.Sink()));
        // 200 ms at 48000 Hz is 9600 frames, enough for six whole buffers, so a capture left open
        // would show up in the sink.
        clock().Advance(200ms);
        EXPECT_EQ(sink.calls(), 0u);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.log))) << log.text();
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.level))) << log.text();
    }

    // Unplugged between the listing and the start.
    camera->Unplug();
    // devices still holds the entry from before the unplugging; the start looks the name up again
    // and no longer finds it.
    orlo_test::LogCapture log;
    SinkLog sink;
    EXPECT_FALSE(audio()->StartAudioCapture(devices[0], sink.Sink()));
    EXPECT_TRUE(log.contains(QStringLiteral("can not find audio_in current device,device name: Microphone (")))
        << log.text();
    // A new listing has only the headset left, now at index 0.
    EXPECT_TRUE(audio()->StartAudioCapture(List().at(0), sink.Sink())) << "the other device still works";
}

TEST_F(CameraAudioTest, StartStopStartCapturesAfresh) {
    AddMicrophone([](SimMicrophone&) {});
    const auto device = List().at(0);
    SinkLog first;
    ASSERT_TRUE(audio()->StartAudioCapture(device, first.Sink()));
    clock().Advance(100ms);
    ASSERT_TRUE(audio()->StopAudioCapture());
    const std::size_t first_calls = first.calls();
    EXPECT_EQ(first_calls, 3u);  // 4800 frames: 3 whole buffers, the partial one is dropped

    SinkLog second;
    ASSERT_TRUE(audio()->StartAudioCapture(device, second.Sink()));
    clock().Advance(100ms);
    EXPECT_EQ(first.calls(), first_calls) << "the first sink is not called again";
    ASSERT_TRUE(audio()->StopAudioCapture());
    // TearDown relies on this, since it stops the service again after tests that have already
    // stopped it.
    EXPECT_TRUE(audio()->StopAudioCapture()) << "a second stop is harmless";
    EXPECT_EQ(second.calls(), 3u);
    std::lock_guard<std::mutex> lock(second.mutex);
    EXPECT_EQ(second.first_samples[1], sim::SimToneSample(SimMicrophone{}, 48000, 1)) << "a fresh capture";
}

TEST_F(CameraAudioTest, ACapturingDeviceIsListedWithItsOpenRate) {
    AddMicrophone([](SimMicrophone&) {});
    AudioDeviceInfo device = List().at(0);
    EXPECT_EQ(device.sampleRate, 48000);
    // Differs from the 48000 an idle probe finds, so a listed 32000 can only come from the open
    // capture.
    device.sampleRate = 32000;
    SinkLog sink;
    ASSERT_TRUE(audio()->StartAudioCapture(device, sink.Sink()));
    // Begun after the start, so that format lines logged while opening the device don't count as a
    // probe.
    orlo_test::LogCapture log;
    const auto listed = List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].sampleRate, 32000);
    EXPECT_FALSE(log.contains(QStringLiteral("Sample Param"))) << "no probe of a busy device";
    audio()->StopAudioCapture();
    EXPECT_EQ(List().at(0).sampleRate, 48000) << "probed again once idle";
}

// The stop waits for a sink call under way; afterwards nothing is called.
TEST_F(CameraAudioTest, StopDuringASlowSinkReturnsAfterIt) {
    AddMicrophone([](SimMicrophone&) {});
    std::mutex mutex;
    std::condition_variable changed;
    // The sink sets inside once it has been entered, and the test sets release to let it finish.
    // Both are guarded by mutex and signalled through changed.
    bool inside = false;
    bool release = false;
    std::vector<std::string> events;
    ASSERT_TRUE(audio()->StartAudioCapture(List().at(0), [&](const short*, unsigned long, std::int64_t) {
        std::unique_lock<std::mutex> lock(mutex);
        // The first call adds its event only as it ends, so any event already present means that
        // this is a further call.
        if (!events.empty()) {
            events.push_back("late call");
            return;
        }
        inside = true;
        changed.notify_all();
        // Waiting gives up the mutex, so a stop that returned too early could record "stopped"
        // ahead of "sink done" and fail the order check.
        changed.wait(lock, [&] { return release; });
        events.push_back("sink done");
    }));
    // Runs on its own thread because the sink blocks; the test's thread must stay free to release
    // it.
    std::thread clock_thread([] { clock().Advance(100ms); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The stop must begin while the sink is running, or the test would not exercise the wait.
        changed.wait(lock, [&] { return inside; });
    }
    std::thread stopper([&] {
        audio()->StopAudioCapture();
        // Taken only after the stop has returned. Holding it during the stop would deadlock, as
        // the sink needs it to finish.
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back("stopped");
    });
    // The stop should also be pending before the release: the 100 ms advance holds three buffers,
    // and a second one delivered would record "late call".
    std::this_thread::sleep_for(20ms);  // lets a stop that does not wait run ahead
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        changed.notify_all();
    }
    stopper.join();
    clock_thread.join();
    // Time for 31 more buffers, any of which would add "late call" if the sink were still
    // attached.
    clock().Advance(1s);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(events, (std::vector<std::string>{"sink done", "stopped"}));
}

// ALSA's null device stands for a real microphone: listed, probed, captured on
// the capture thread.
class AlsaNullBackend : public sim::SimBackend {
public:
    std::shared_ptr<port::AudioCaptureBackend> GetAudioCapture() override { return alsa_; }

private:
    // Kept as a member so that listing and capturing get the same backend object. The entry gives
    // the listed name, the ALSA device name and the channel count.
    std::shared_ptr<port::AudioCaptureBackend> alsa_ =
        std::make_shared<port::AlsaAudioCaptureBackend>(std::vector<port::AlsaPcmDevice>{{"Null capture", "null", 1}});
};

// Sync markers for lining sound up with picture: a beep from each whole second
// of the simulated clock, silence between, its pitch coding the second; white
// frames nearest to the same seconds.
TEST_F(CameraAudioTest, SyncMarkersBeepFromEachWholeSecond) {
    auto camera = AddMicrophone([](SimMicrophone& m) {
        m.channels = 1;
        m.sample_rates = {48000};
    });
    camera->WithFamily<sim::SimSyncMarkers>([](sim::SimSyncMarkers& m) { m.enabled = true; });
    // Brings the clock to exactly 900 ms whatever it read before, so the capture begins 100 ms
    // ahead of second 1.
    clock().Advance(900ms - clock().Now());
    std::mutex mutex;
    std::vector<short> samples;
    ASSERT_TRUE(audio()->StartAudioCapture(List().at(0), [&](const short* data, unsigned long count, std::int64_t) {
        std::lock_guard<std::mutex> lock(mutex);
        samples.insert(samples.end(), data, data + count);
    }));
    // Runs to 2.2 s, past the end of the beep that starts at second 2.
    clock().Advance(1300ms);
    audio()->StopAudioCapture();
    // The second beep ends 1200 ms into the capture. The 62400 frames captured give 40 whole
    // buffers, or 1280 ms, so dropping the partial one does not cut the beep.
    ASSERT_GE(samples.size(), 1200u * 48) << "whole buffers up to the stop";
    // Sample k was captured at 0.9 s + k / 48000.
    std::vector<std::pair<std::size_t, std::size_t>> beeps;  // first and last loud sample
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (samples[k] == 0) continue;
        // A tone passes through zero within a beep, so only a gap of more than 48 samples, 1 ms,
        // starts a new one.
        if (beeps.empty() || k > beeps.back().second + 48) beeps.push_back({k, k});
        beeps.back().second = k;
    }
    ASSERT_EQ(beeps.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Gives sample 4800 for second 1 and 52800 for second 2.
        const std::size_t second_starts = (100 + 1000 * i) * 48;
        EXPECT_NEAR(static_cast<double>(beeps[i].first), second_starts, 2) << i;
        // A beep lasts 100 ms, 4800 samples; the end may be off by 1 ms.
        EXPECT_NEAR(static_cast<double>(beeps[i].second), second_starts + 100 * 48, 48) << i;
        // The pitch carries the second's code (seconds 1 and 2: 600 and 700 Hz).
        int crossings = 0;
        for (std::size_t k = beeps[i].first + 1; k <= beeps[i].second; ++k) {
            // Each cycle changes sign twice: 600 Hz over 100 ms gives about 120 changes, and 120 /
            // 2 / 0.1 s is 600 again.
            crossings += (samples[k - 1] < 0) != (samples[k] < 0) ? 1 : 0;
        }
        const double hz = crossings / 2.0 / (static_cast<double>(beeps[i].second - beeps[i].first) / 48000);
        EXPECT_EQ(sim::SimSyncCode(std::chrono::seconds(1 + i)), static_cast<int>(1 + i));
        // The tolerance is far below the 100 Hz between the two codes, so one can't pass for the
        // other.
        EXPECT_NEAR(hz, sim::SimSyncBeepHz(static_cast<int>(1 + i)), 15) << i;
    }
    EXPECT_EQ(sim::SimSyncCode(std::chrono::seconds(17)), 1) << "the codes repeat every 16 s";

    using ms = std::chrono::milliseconds;
    struct Frame {
        int previous_ms;  // -1: one period before
        int at_ms;
        int period_ms;
        bool white;
    } frames[] = {{-1, 1000, 33, true},  {-1, 983, 33, false},  {-1, 984, 33, true},   {-1, 1016, 33, true},
                  {-1, 1017, 33, false}, {-1, 1033, 33, false}, {-1, 1999, 10, true},  {-1, 1995, 10, false},
                  {-1, 2005, 10, true},  {-1, 2006, 10, false}, {-1, 0, 33, true},
                  // After frames the camera missed, the first frame past the second.
                  {900, 1100, 33, true}, {1050, 1100, 33, false}};
    for (const auto& f : frames) {
        const int previous = f.previous_ms < 0 ? f.at_ms - f.period_ms : f.previous_ms;
        // With a 33 ms period, 984 is 16 ms early and the next frame, 1017, is 17 ms late, so 984
        // is white; 983 loses to 1016. On a tie the later frame wins: 2005 and not 1995. After a
        // gap, 1100 is white only if the previous frame came before the second.
        EXPECT_EQ(sim::SimIsSyncFrame(ms(previous), ms(f.at_ms), ms(f.period_ms)), f.white)
            << f.previous_ms << " " << f.at_ms << " " << f.period_ms;
    }
    // A white frame captured just before its second carries that second's code.
    EXPECT_EQ(sim::SimSyncFrameCode(ms(984), ms(33)), 1);
    EXPECT_EQ(sim::SimSyncFrameCode(ms(1016), ms(33)), 1);
}

TEST_F(CameraAudioTest, AlsaNullDeviceListsAndCaptures) {
    // Replaces only the audio capture; everything else still comes from the simulated backend.
    port::SetBackend(std::make_shared<AlsaNullBackend>());
    const auto devices = List();
    ASSERT_FALSE(devices.empty());
    const AudioDeviceInfo null_device = devices.back();
    EXPECT_EQ(null_device.name, "Null capture");
    EXPECT_EQ(null_device.channels, 1);
    // 44100 is the first rate probed and the null device accepts it, so no later rate is tried.
    EXPECT_EQ(null_device.sampleRate, 44100);

    SinkLog sink;
    ASSERT_TRUE(audio()->StartAudioCapture(null_device, sink.Sink()));
    // This capture runs on a real thread that the simulated clock does not drive, so the test
    // polls in real time, giving up after 2000 tries.
    for (int i = 0; i < 2000 && sink.calls() < 3; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(audio()->StopAudioCapture());
    // Counted after the stop, so buffers delivered while stopping are included; the pause below
    // gives a late call time to appear.
    const std::size_t calls = sink.calls();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(sink.calls(), calls) << "nothing after the stop";
    std::lock_guard<std::mutex> lock(sink.mutex);
    ASSERT_GE(sink.counts.size(), 3u);
    for (const unsigned long count : sink.counts) EXPECT_EQ(count, 1536u);
}

}  // namespace
