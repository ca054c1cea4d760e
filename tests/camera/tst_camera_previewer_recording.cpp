// The previewer's recording control over the simulated camera and its
// microphone: the recorder is started here as the decode loop would start it,
// with generated MJPEG packets, and the file, the reports, the toast and the
// properties are checked.
#include "previewer_test_support.h"

#include "camera/camera_audio.h"
#include "av_sync_analysis.h"
#include "log_capture.h"
#include "packet_fixture.h"
#include "port/sim/sim_microphone.h"
#include "port/sim/sim_sync_markers.h"
#include "port/sim/sim_video_source.h"
#include "utilities/helper/toast_notifier.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

using orlo_test::LogCapture;
using orlo_test::PacketFixture;
using orlo_test::WaitUntil;
using Webcam::AppSettings;
using Webcam::CameraController;
using Webcam::CameraPreviewer;
using Webcam::DataReporter;

// One ReportRecordingEvent as posted.
struct RecordingReport {
    bool start = false;
    // Name of the chosen microphone, or "None", in a start report. It is empty in a finish report.
    QString audio;
    // Why the recording ended. It is empty in a start report.
    QString reason;
    // Size of the finished file in MiB, rounded to two decimals.
    float size = 0;
    // Length in whole seconds.
    int duration = 0;
};

// Filters the posted reports and keeps their order. The arguments are read by position: start
// flag, microphone, reason, size, duration. A change in the order of arguments at the sender has
// to be repeated here.
std::vector<RecordingReport> RecordingReports() {
    std::vector<RecordingReport> reports;
    for (const auto& report : DataReporter::Instance()->PostedReports()) {
        if (report.operation != "ReportRecordingEvent") continue;
        const QVariantList& a = report.arguments;
        reports.push_back({a.at(0).toBool(), a.at(1).toString(), a.at(2).toString(), a.at(3).toFloat(), a.at(4).toInt()});
    }
    return reports;
}

class PreviewerRecordingTest : public orlo_test::PreviewerTest {
protected:
    // The folder and the microphone are stored before the recording state is reset, so the
    // previewer starts each test from these settings and not from those of the test before.
    void SetUp() override {
        PreviewerTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        AppSettings::Instance()->setRecordingPath(folder_.path());
        // Recordings without sound unless a test chooses a microphone: the
        // simulated microphone runs on virtual time here.
        AppSettings::Instance()->setSelectedAudioDevice(CameraPreviewer::noAudioDeviceName());
        Peer::ResetRecording(*previewer_);
    }
    void TearDown() override {
        // The recorder is put back before the base fixture takes down what it works with.
        Peer::ResetRecording(*previewer_);
        PreviewerTest::TearDown();
    }

    Webcam::CameraRecorder* recorder() { return Peer::Recorder(*previewer_); }

    // A camera whose microphone has this name (and the given channels).
    std::shared_ptr<sim::SimCamera> CameraWithMicrophone(const std::string& name, bool select = true) {
        std::shared_ptr<sim::SimCamera> device;
        NewCamera({}, select, &device);
        // The microphone is changed after the camera exists, since it belongs to the simulated
        // device. One sample rate leaves the recorder no choice, so sound is taken at 48000 Hz.
        device->WithFamily<sim::SimMicrophone>([&](sim::SimMicrophone& m) {
            m.name = name;
            m.sample_rates = {48000};
        });
        return device;
    }

    // What the decode loop does with its next packet once the status is RecordStarting.
    int StartAsTheDecodeLoop() {
        // Needs a record() call before it, which sets the file path and the starting status.
        // Returns the recorder's own result, where 0 means the file is open and packets can be
        // fed.
        Webcam::RecordParams params;
        params.inStream = fixture_.stream();
        return recorder()->StartRecord(params);
    }
    void Feed(std::size_t from, std::size_t to) {
        // The range is half open, so Feed(0, 15) followed by Feed(15, 60) continues without a gap
        // or a repeat. The recorder gets a copy of each packet, which leaves the fixture's own
        // usable for reading or feeding again.
        for (std::size_t i = from; i < to; ++i) recorder()->WriteVideoPacket(fixture_.time_base(), fixture_.Copy(i));
    }
    bool WaitForFinishReport(std::size_t count = 1) {
        // A recording is finished asynchronously, so the reports are polled for up to ten seconds.
        // Start reports do not count, and the wanted number is the total since the reports were
        // last cleared.
        return WaitUntil([&] {
            std::size_t finishes = 0;
            for (const auto& report : RecordingReports()) finishes += report.start ? 0 : 1;
            return finishes >= count;
        }, 10000);
    }
    RecordingReport LastReport() {
        const auto reports = RecordingReports();
        // With no report at all this gives a default one, which looks like a finish with an empty
        // reason. Tests that depend on a report being there check the count or wait for it first.
        return reports.empty() ? RecordingReport() : reports.back();
    }

    QTemporaryDir folder_;
    PacketFixture fixture_{PacketFixture::Options{}};
};

TEST_F(PreviewerRecordingTest, ElapsedTimeText) {
    struct Case {
        qlonglong ms;
        // Minutes are not carried into hours: 7503000 ms are 7503 s, which is 125 minutes and 3
        // seconds, shown as 125:03. A negative time, as -33, is shown as zero.
        const char* text;
    } cases[] = {{7000, "00:07"}, {3600000, "60:00"}, {6000000, "100:00"}, {7503000, "125:03"}, {-33, "00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        previewer_->onUpdateRecordTime(c.ms);
        EXPECT_EQ(previewer_->recordingTime(), c.text);
    }
    // A second time update within the same second: no signal, no log line.
    LogCapture log;
    QSignalSpy changed(previewer_, &CameraPreviewer::recordingTimeChanged);
    // The text was "00:00" after the last row, so this call changes it. The next one, 7503999 ms,
    // is cut to the same 7503 s and gives the same text, hence one signal for two calls.
    previewer_->onUpdateRecordTime(7503000);
    previewer_->onUpdateRecordTime(7503999);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(log.text().count("onUpdateRecordTime, time: "), 1);
    EXPECT_TRUE(log.contains("onUpdateRecordTime, time: 125:03, duration: 7503000"));
}

TEST_F(PreviewerRecordingTest, FinishedRecordingReportsItsSizeInMiBAndTheFolderToast) {
    NewCamera();
    struct Case {
        qint64 bytes;  // -1: no file
        // Bytes divided by 1048576: 10485760 gives exactly 10, and 1000000 gives 0.9537, reported
        // as 0.95. The comparison below is exact, so the rounding itself is part of what is
        // checked. A file that is missing counts as 0.
        float mib;
    } cases[] = {{10485760, 10.0f}, {1000000, 0.95f}, {-1, 0.0f}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        DataReporter::Instance()->ClearPostedReports();
        // A new name for each row, so the row without a file does not find the one made before it.
        const QString path = folder_.filePath(QStringLiteral("size%1.avi").arg(n++));
        if (c.bytes >= 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(c.bytes));
        }
        recorder()->SetFilePath(path);
        // Sets the length the finish report takes over: 4200 ms become 4 whole seconds.
        previewer_->onUpdateRecordTime(4200);
        QSignalSpy toast(Webcam::ToastNotifier::Instance(), &Webcam::ToastNotifier::toastDescChanged);
        // The finished state is passed in by hand, without a running recorder, so the report
        // depends on just the path and the time set above.
        previewer_->onUpdateRecorderState(RecordFinished);
        ASSERT_EQ(RecordingReports().size(), 1u);
        const RecordingReport report = LastReport();
        EXPECT_FALSE(report.start);
        EXPECT_EQ(report.size, c.mib);
        EXPECT_EQ(report.duration, 4);
        EXPECT_EQ(report.audio, "");
        // The text of the toast is the same in each row, yet one signal is expected every time: a
        // second recording into the same folder must be announced as well.
        EXPECT_EQ(toast.count(), 1);
        EXPECT_EQ(Webcam::ToastNotifier::Instance()->toastDesc(), "Video has been saved to  " + folder_.path());
        EXPECT_EQ(previewer_->recordingTime(), "");
    }
}

// The rows cover what detection picks, in order of preference: the stored name, then a microphone
// with the camera's brand in its name, then the first in the list. After them the test goes
// through the user's own choices and what later detections do with them.
TEST_F(PreviewerRecordingTest, MicrophoneChoice) {
    struct Case {
        const char* name;
        std::vector<std::string> microphones;
        QString stored;
        QString chosen;
    } cases[] = {
        {"stored name still present", {"USB Mic", "Microphone (Zentavix Orlo)", "Desk"}, "Desk", "Desk"},
        {"stored gone: the camera's", {"USB Mic", "Microphone (Zentavix Orlo)"}, "Desk", "Microphone (Zentavix Orlo)"},
        {"no brand: the first", {"USB Mic", "Desk"}, "Gone", "USB Mic"},
        {"brand is case-sensitive", {"USB Mic", "zentavix clone"}, "", "USB Mic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the microphones of earlier rows would stay registered and change both the
        // list and the choice.
        registry().Reset();
        Peer::ResetRecording(*previewer_);
        // One simulated camera for each microphone, none of them made the current camera.
        // Registration order is the order expected in the list.
        for (const auto& name : c.microphones) CameraWithMicrophone(name, false);
        AppSettings::Instance()->setSelectedAudioDevice(c.stored);
        QSignalSpy changed(previewer_, &CameraPreviewer::audioDevicesChanged);
        previewer_->detectAudioDevice();
        QStringList expected;
        for (const auto& name : c.microphones) expected << QString::fromStdString(name);
        EXPECT_EQ(previewer_->audioDevices(), expected);
        EXPECT_EQ(previewer_->selectedAudioDevice(), c.chosen);
        // The selection is the index of the chosen name in the detected list, as a drop-down would
        // need it.
        EXPECT_EQ(previewer_->curAudioSelection(), expected.indexOf(c.chosen));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(AppSettings::Instance()->selectedAudioDevice(), c.stored) << "detection stores nothing";
    }

    // Choosing: the entry already shown (a detected choice becomes the user's own),
    // an entry, the entry past the end ("None"), and a negative index.
    ASSERT_EQ(previewer_->selectedAudioDevice(), "USB Mic");
    // After the last row "USB Mic" is shown but the stored name is still empty. Picking the entry
    // already shown must not be skipped as no change, or the next detection would be free to
    // choose differently.
    previewer_->selectAudioDevice(0);
    EXPECT_EQ(AppSettings::Instance()->selectedAudioDevice(), "USB Mic");
    previewer_->selectAudioDevice(1);
    EXPECT_EQ(previewer_->selectedAudioDevice(), "zentavix clone");
    EXPECT_EQ(AppSettings::Instance()->selectedAudioDevice(), "zentavix clone");
    // There are two microphones, at 0 and 1, so 2 is the extra entry behind them.
    previewer_->selectAudioDevice(2);
    EXPECT_EQ(previewer_->selectedAudioDevice(), "None");
    EXPECT_EQ(AppSettings::Instance()->selectedAudioDevice(), "None");
    // The index reads 0 with "None" chosen too, so it does not tell that choice from the first
    // microphone. The name does.
    EXPECT_EQ(previewer_->curAudioSelection(), 0);
    LogCapture log;
    previewer_->selectAudioDevice(-1);
    EXPECT_TRUE(log.contains(" W camera_previewer_recording.cpp")) << log.text();
    EXPECT_TRUE(log.contains("assert failed!"));
    EXPECT_EQ(previewer_->selectedAudioDevice(), "None");

    // A stored "None" is the user's own choice: detection keeps it.
    for (const auto& name : {"USB Mic", "Microphone (Zentavix Orlo)"}) CameraWithMicrophone(name, false);
    // The camera's own microphone is present again and would win if nothing were stored, so
    // keeping "None" here shows that it is treated as a choice and not as a missing name.
    previewer_->detectAudioDevice();
    EXPECT_EQ(previewer_->selectedAudioDevice(), "None");

    // No microphone at all: the choice stays, nothing is announced.
    registry().Reset();
    QSignalSpy changed(previewer_, &CameraPreviewer::audioDevicesChanged);
    previewer_->detectAudioDevice();
    EXPECT_TRUE(previewer_->audioDevices().isEmpty());
    EXPECT_EQ(previewer_->selectedAudioDevice(), "None");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(log.contains("not find audio device!"));
}

// What the first recording after a start uses is what the preferences would
// show: the stored choice when it is present, the camera's own microphone when
// nothing is stored or the stored one is gone, none when "None" was picked.
TEST_F(PreviewerRecordingTest, TheFirstRecordingAfterAStartUsesTheMicrophoneShown) {
    struct Case {
        const char* name;
        QString stored;
        QString used;  // empty: no microphone
    } cases[] = {
        {"nothing stored", "", "Microphone (Zentavix Orlo)"},
        {"stored and present", "USB Mic", "USB Mic"},
        {"stored but gone", "Desk", "Microphone (Zentavix Orlo)"},
        {"None picked", "None", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        registry().Reset();
        CameraWithMicrophone("USB Mic", false);
        // Registered after "USB Mic" so that it is not the first in the list. The rows that expect
        // it would fail if the first microphone were simply taken.
        CameraWithMicrophone("Microphone (Zentavix Orlo)");  // the current camera, for the start event
        AppSettings::Instance()->setSelectedAudioDevice(c.stored);
        DataReporter::Instance()->ClearPostedReports();
        // A new previewer, made after the setting is stored, has not detected anything yet. The
        // test does not call detectAudioDevice() either, so record() has to settle the microphone
        // by itself.
        const auto started = Peer::Create();  // as after a start of the program
        LogCapture log;
        started->record();
        const bool sound = !c.used.isEmpty();
        // For the "None" row the searched text ends after the prefix, so the check there is that
        // no microphone of any name was selected.
        EXPECT_EQ(log.contains("selected audio dev: " + c.used), sound) << log.text().toStdString();
        EXPECT_EQ(log.contains("device name " + c.used), sound) << "handed to the recorder";
        ASSERT_EQ(RecordingReports().size(), 1u);
        EXPECT_EQ(LastReport().audio, sound ? c.used : QString("None"));
        EXPECT_EQ(AppSettings::Instance()->selectedAudioDevice(), c.stored) << "the user's choice stays as it was";
    }
}

TEST_F(PreviewerRecordingTest, AStartNamesTheFileAndTheMicrophone) {
    auto device = CameraWithMicrophone("Microphone (Zentavix Orlo)");
    enum class Mic { None, Present, Unplugged };
    struct Case {
        const char* name;
        Mic mic;
        // Expected name in the start report. It follows the choice and not the hardware: a chosen
        // microphone that is gone is still named, although the recorder gets no sound device.
        const char* event_audio;
    } cases[] = {
        {"\"None\" chosen", Mic::None, "None"},
        {"chosen and present", Mic::Present, "Microphone (Zentavix Orlo)"},
        {"chosen, gone at the start", Mic::Unplugged, "Microphone (Zentavix Orlo)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Peer::ResetRecording(*previewer_);
        DataReporter::Instance()->ClearPostedReports();
        device->WithFamily<sim::SimMicrophone>([](sim::SimMicrophone& m) { m.present = true; });
        // An empty stored name lets detection choose the camera's microphone, while "None" rules
        // sound out from the beginning.
        AppSettings::Instance()->setSelectedAudioDevice(c.mic == Mic::None ? "None" : "");
        if (c.mic != Mic::None) previewer_->detectAudioDevice();
        // Unplugged after detection on purpose. The name is already chosen, and record() must
        // notice for itself that the device no longer exists.
        if (c.mic == Mic::Unplugged)
            device->WithFamily<sim::SimMicrophone>([](sim::SimMicrophone& m) { m.present = false; });
        LogCapture log;
        QSignalSpy time(previewer_, &CameraPreviewer::recordingTimeChanged);
        previewer_->record();
        EXPECT_EQ(time.count(), 1);
        // The click just prepares the recording. The file is opened later by whoever handles the
        // packets, so the status is starting and onRecording() stays false until then.
        EXPECT_EQ(recorder()->GetStatus(), RecordStarting);
        EXPECT_FALSE(previewer_->onRecording()) << "true once the recorder runs";
        const bool sound = c.mic == Mic::Present;
        EXPECT_EQ(log.contains("device name "), sound) << "SetAudioInfo only for a present microphone";
        EXPECT_EQ(log.contains("selected audio dev: Microphone (Zentavix Orlo)"), sound);
        ASSERT_EQ(RecordingReports().size(), 1u);
        EXPECT_TRUE(LastReport().start);
        EXPECT_EQ(LastReport().audio, c.event_audio);
        EXPECT_EQ(LastReport().reason, "");
        const QString path = recorder()->GetFilePath();
        // The name is date and time to the second, with a number behind it when a file of that
        // name exists already.
        EXPECT_TRUE(QFileInfo(path).fileName().contains(QRegularExpression("^\\d{8}-\\d{6}(-\\d+)?\\.avi$")))
            << path.toStdString();
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder_.path());
    }
}

TEST_F(PreviewerRecordingTest, AMissingFolderIsCreatedAndASameSecondStartKeepsTheLastFile) {
    NewCamera();
    // A stored folder that does not exist falls back to the Movies folder,
    // which the settings do not create.
    AppSettings::Instance()->setRecordingPath(folder_.filePath("gone"));
    const QString fallback = AppSettings::Instance()->recordingPath();
    ASSERT_NE(fallback, folder_.filePath("gone"));
    // With the fallback folder gone, record() has to create it before the recorder can open a file
    // there.
    QDir(fallback).removeRecursively();
    previewer_->record();
    EXPECT_TRUE(QDir(fallback).exists());
    EXPECT_EQ(QFileInfo(recorder()->GetFilePath()).absolutePath(), fallback);
    // The start above was not taken up by a decode loop. Left as it is, the recorder would still
    // be starting and the next record() would be ignored.
    Peer::ResetRecording(*previewer_);

    // Files of this second and the next two, as if recordings had just ended.
    AppSettings::Instance()->setRecordingPath(folder_.path());
    const QDateTime now = QDateTime::currentDateTime();
    // Names for the current second and the two after it. Whichever of these seconds record() falls
    // into, its plain name is taken, and the first free one ends in -2.
    auto earlier = [&](int s) { return folder_.filePath(now.addSecs(s).toString("yyyyMMdd-hhmmss") + ".avi"); };
    for (int s = 0; s < 3; ++s) {
        QFile file(earlier(s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    previewer_->record();
    const QString path = recorder()->GetFilePath();
    EXPECT_TRUE(path.endsWith("-2.avi")) << path.toStdString();
    ASSERT_EQ(StartAsTheDecodeLoop(), 0);
    Feed(0, 3);
    // The recorder is running now, so the same call that started it stops it.
    previewer_->record();
    ASSERT_TRUE(WaitForFinishReport());
    // The three packets fed come back from the file, so the numbered name was really written to
    // and not just reported.
    EXPECT_EQ(orlo_test::ReadBack::Of(path.toStdString()).packets.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        QFile file(earlier(s));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "kept");
    }
}

TEST_F(PreviewerRecordingTest, TheEndingReasonTellsHowTheRecordingStopped) {
    enum class Stop { Pill, RecordFalse, CameraChange, DiskFull, DiskFullNoCamera };
    struct Case {
        const char* name;
        Stop stop;
        const char* reason;
        // An empty text means that no error dialog is expected.
        const char* dialog;  // recordErrorOccurred text, or empty
    } cases[] = {
        {"pill", Stop::Pill, "main_window_clicked", ""},
        {"quit", Stop::RecordFalse, "app_closed", ""},
        {"camera change", Stop::CameraChange, "app_closed", ""},
        {"disk full", Stop::DiskFull, "insufficient_disk_space", "Disk space is not enough!"},
        {"disk full, camera gone", Stop::DiskFullNoCamera, "camera_disconnected", "Disk space is not enough!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Peer::ResetRecording(*previewer_);
        // Removed after the reset, when no recording is left that this change could stop. Each row
        // then sets a camera of its own.
        CameraController::Instance()->setCamera(nullptr);
        NewCamera();
        DataReporter::Instance()->ClearPostedReports();
        LogCapture log;
        QSignalSpy dialogs(previewer_, &CameraPreviewer::recordErrorOccurred);
        const bool full = c.stop == Stop::DiskFull || c.stop == Stop::DiskFullNoCamera;
        // This call chooses the file name, and StartAsTheDecodeLoop() opens the file. For a full
        // disk the link must be put at that path between the two, so that the recorder opens the
        // device in its place.
        previewer_->record();
        // A disk with no room left: every write fails once the muxer's buffer goes out.
        if (full) ASSERT_TRUE(QFile::link("/dev/full", recorder()->GetFilePath()));
        ASSERT_EQ(StartAsTheDecodeLoop(), 0);
        ASSERT_TRUE(previewer_->onRecording());
        // Fifteen packets give the recording content before it is stopped.
        Feed(0, 15);
        switch (c.stop) {
            case Stop::Pill: previewer_->record(); break;
            case Stop::RecordFalse: previewer_->record(false); break;
            case Stop::CameraChange: NewCamera(); break;
            case Stop::DiskFull:
            case Stop::DiskFullNoCamera: {
                // With no current camera the same write failure is put down to the lost camera in
                // the report, while the dialog still speaks of the disk.
                if (c.stop == Stop::DiskFullNoCamera) CameraController::Instance()->setCamera(nullptr);
                // Later packets and the file's end fail too: still one report.
                Feed(15, 60);
                break;
            }
        }
        // The log line is awaited instead of a report because it is expected in every row,
        // including the one without a camera.
        ASSERT_TRUE(WaitUntil([&] { return log.contains("record finished, ending reason: "); }, 10000));
        // The result is not checked here. The wait gives a second finish the time to show up
        // before the lines are counted.
        WaitUntil([&] { return log.contains("end stop Record"); }, 10000);
        orlo_test::ProcessEvents();
        EXPECT_TRUE(log.contains(QString("record finished, ending reason: ") + c.reason)) << log.text();
        EXPECT_EQ(log.text().count("record finished, ending reason: "), 1) << "one finish per recording";
        // An empty text begins with its terminating zero, so this asks for one dialog in the rows
        // that have a text and none in the others.
        EXPECT_EQ(dialogs.count(), *c.dialog ? 1 : 0);
        if (*c.dialog) EXPECT_EQ(dialogs.at(0).at(0).toString(), c.dialog);
        EXPECT_FALSE(previewer_->onRecording());
        EXPECT_EQ(previewer_->recordingTime(), "");
        if (c.stop != Stop::DiskFullNoCamera) {
            ASSERT_FALSE(RecordingReports().empty());
            EXPECT_EQ(LastReport().reason, c.reason);
        }
    }
}

// A second click before the decode loop opened the file changes nothing; a
// start the preview never took up fails when its run ends.
// What the program does at exit: a running recording is stopped as a quit and its file
// finished before anything else goes.
TEST_F(PreviewerRecordingTest, FinishingAtExitStopsTheRecordingAndWaitsForItsFile) {
    // With no recording the call succeeds without a camera or a file.
    EXPECT_TRUE(previewer_->FinishRecording(100)) << "nothing to finish";
    NewCamera();
    LogCapture log;
    previewer_->record();
    ASSERT_EQ(StartAsTheDecodeLoop(), 0);
    Feed(0, 15);
    // The status and the file are checked right after the return without any waiting, so true has
    // to mean that the file is complete. The limit leaves ample time for fifteen packets.
    ASSERT_TRUE(previewer_->FinishRecording(10000));
    EXPECT_EQ(recorder()->GetStatus(), RecordFinished);
    EXPECT_FALSE(previewer_->onRecording());
    EXPECT_GT(QFileInfo(recorder()->GetFilePath()).size(), 0);
    EXPECT_TRUE(log.contains("record finished, ending reason: app_closed")) << log.text().toStdString();
}

TEST_F(PreviewerRecordingTest, AStartIsBusyUntilTheDecodeLoopTakesItUp) {
    std::shared_ptr<sim::SimCamera> device;
    NewCamera({}, true, &device);
    port::VideoInput held = HoldStream(*device);  // the run keeps waiting for the camera
    LogCapture log;
    previewer_->record();
    // The first start is still pending. A second call must neither stop it nor begin another,
    // which the single report below confirms.
    previewer_->record();
    EXPECT_TRUE(log.contains("record is starting, ignored"));
    EXPECT_EQ(RecordingReports().size(), 1u);
    const QString path = recorder()->GetFilePath();

    Webcam::TestSurface surface;
    QSignalSpy dialogs(previewer_, &CameraPreviewer::recordErrorOccurred);
    Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
    previewer_->setVideoSurface(&surface);
    // At this point a run exists but has no stream, so nothing can take up the pending start.
    // Closing the preview then ends the run, and that is what turns the waiting start into a
    // failure.
    ASSERT_TRUE(WaitUntil([&] { return previewer_->state() == CameraPreviewer::PreviewOccupied; }));
    previewer_->closePreview();
    ASSERT_TRUE(WaitUntil([&] { return dialogs.count() == 1; }, 8000));
    EXPECT_EQ(dialogs.at(0).at(0).toString(), "Recording failed!");
    EXPECT_EQ(recorder()->GetStatus(), RecordFailed);
    EXPECT_EQ(LastReport().reason, "others");
    // The path was chosen at the click but no recorder opened it, so no empty file is left behind.
    EXPECT_FALSE(QFile::exists(path));
    // The surface is a local of this test and is taken back before it is destroyed.
    previewer_->setVideoSurface(nullptr);
}

// Through the real preview of the simulated camera, its microphone on the
// real-time clock.
class RecordingThroughThePreviewTest : public PreviewerRecordingTest {
protected:
    static constexpr int kWaitMs = 10000;

    void SetUp() override {
        PreviewerRecordingTest::SetUp();
        // The base fixture leaves the clock on virtual time and the microphone on "None". Both are
        // replaced after its SetUp, as here the preview's pictures and the sound must advance
        // together.
        clock().Reset(sim::SimClock::Mode::RealTime);
        AppSettings::Instance()->setSelectedAudioDevice(QString());  // the camera's microphone once detected
    }
    void TearDown() override {
        // The run uses the surface and the recorder from its own thread. It has to be over before
        // the base class resets the recorder and before surface_ is destroyed.
        previewer_->setVideoSurface(nullptr);
        WaitUntil([&] { return !Peer::HasRun(*previewer_); }, kWaitMs);
        PreviewerRecordingTest::TearDown();
    }
    std::shared_ptr<sim::SimCamera> Camera(const std::function<void(sim::SimVideoSetup&)>& video = nullptr) {
        std::shared_ptr<sim::SimCamera> device;
        NewCamera({}, true, &device);
        // Changes to the stream are made before the preview opens it, so they hold from the first
        // picture.
        if (video) Video(*device, video);
        return device;
    }
    void Preview() {
        Peer::Rebuild(*previewer_, nullptr, Webcam::Format1280x720);
        previewer_->setVideoSurface(&surface_);
        // Waits for a real picture and not just for the state, so packets are flowing when a test
        // starts recording. A failed assertion here ends this helper and not the test that called
        // it.
        ASSERT_TRUE(WaitUntil([&] { return surface_.presents > 0; }, kWaitMs));
    }
    QStringList Recordings() const { return QDir(folder_.path()).entryList({"*.avi"}, QDir::Files); }

    Webcam::TestSurface surface_;
};

// The camera's markers (a coded white picture and beep each whole second) read
// back from the file: each pair within 40 ms, although the stream holds back
// half a second of pictures when the recording starts and delivers them in a
// burst, as a loaded machine does.
TEST_F(RecordingThroughThePreviewTest, FiveSecondsInStepWithTheCamerasMicrophone) {
    auto device = Camera();
    // The markers are switched on before the preview starts, so picture and sound carry them from
    // the beginning.
    device->WithFamily<sim::SimSyncMarkers>([](sim::SimSyncMarkers& m) { m.enabled = true; });
    previewer_->detectAudioDevice();
    ASSERT_EQ(previewer_->selectedAudioDevice(), "Microphone (Zentavix Orlo)");
    Preview();
    QSignalSpy toast(Webcam::ToastNotifier::Instance(), &Webcam::ToastNotifier::toastDescChanged);
    LogCapture log;
    // Set once the preview runs and right before the click, so the held pictures fall into the
    // start of the recording. Fifteen pictures at 30 per second make the half second.
    Video(*device, [](sim::SimVideoSetup& video) { video.hold_frames = 15; });
    previewer_->record();
    ASSERT_TRUE(WaitUntil([&] { return previewer_->onRecording(); }, kWaitMs));
    // The recorder's own time decides when to stop. The text changes at five full seconds, so the
    // reported duration of 5 matches as long as the stop comes within the next second.
    ASSERT_TRUE(WaitUntil([&] { return previewer_->recordingTime() == "00:05"; }, kWaitMs));
    previewer_->record();  // the pill
    ASSERT_TRUE(WaitForFinishReport());

    ASSERT_EQ(Recordings().size(), 1);
    const QString path = folder_.filePath(Recordings().at(0));
    EXPECT_EQ(path, recorder()->GetFilePath());
    const orlo_test::ReadBack file = orlo_test::ReadBack::Of(path.toStdString());
    ASSERT_EQ(file.streams, 2);
    EXPECT_EQ(file.stream_info[0].codec, AV_CODEC_ID_MJPEG);
    EXPECT_EQ(file.stream_info[1].codec, AV_CODEC_ID_AC3);
    EXPECT_EQ(file.stream_info[1].channels, 2);
    EXPECT_EQ(file.stream_info[1].sample_rate, 48000);
    const orlo_bench::AvSyncAnalysis sync = orlo_bench::AnalyzeAvSync(path.toStdString());
    EXPECT_TRUE(sync.ok) << sync.error;
    // Five seconds hold about five whole-second markers. One may be cut off at an edge, so four
    // are enough, but each one found must have both its picture and its beep.
    EXPECT_GE(sync.markers, 4);
    EXPECT_EQ(sync.paired(), sync.markers);
    // The limit applies to sound that is early as well as late.
    for (const double offset : sync.offsets_ms) EXPECT_LE(std::fabs(offset), 40) << offset;
    EXPECT_TRUE(log.contains("pictures by capture time: ")) << log.text().toStdString();

    EXPECT_EQ(toast.count(), 1);
    EXPECT_EQ(Webcam::ToastNotifier::Instance()->toastDesc(), "Video has been saved to  " + folder_.path());
    const auto reports = RecordingReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].start);
    EXPECT_EQ(reports[0].audio, "Microphone (Zentavix Orlo)");
    EXPECT_FALSE(reports[1].start);
    EXPECT_EQ(reports[1].reason, "main_window_clicked");
    EXPECT_EQ(reports[1].duration, 5);
    EXPECT_GT(reports[1].size, 0.0f);
    EXPECT_FALSE(previewer_->onRecording());
}

// Clicks on the pill while the file is being closed change nothing: one
// toast, one finish event.
TEST_F(RecordingThroughThePreviewTest, PillClicksDuringASlowStopAreIgnored) {
    auto device = Camera();
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool release = false;
    device->WithFamily<sim::SimMicrophone>([&](sim::SimMicrophone& m) {
        // Called when the recorder stops the microphone. It reports that the stop has been reached
        // and then blocks, which keeps the recording in its stopping phase for as long as the test
        // needs.
        m.on_stop = [&] {
            std::unique_lock<std::mutex> lock(mutex);
            stopping = true;
            changed.notify_all();
            // The condition is tested before sleeping and after each wake-up, so a release that
            // came first is not missed and a spurious wake-up does not end the hold.
            changed.wait(lock, [&] { return release; });
        };
    });
    // However the test ends, the held stop is let go, so the recorder's threads can end.
    const auto letGo = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        changed.notify_all();
    };
    // A failed ASSERT returns from the test at once. The destructor still runs then and releases
    // the callback, and calling it a second time after a normal end does no harm.
    struct Guard {
        std::function<void()> end;
        ~Guard() { end(); }
    } guard{letGo};
    previewer_->detectAudioDevice();
    Preview();
    previewer_->record();
    // A click while the recording is still starting is ignored: the stop comes once it runs.
    ASSERT_TRUE(WaitUntil([&] { return recorder()->GetStatus() == RecordRunning; }, kWaitMs));
    QSignalSpy toast(Webcam::ToastNotifier::Instance(), &Webcam::ToastNotifier::toastDescChanged);
    LogCapture log;
    previewer_->record();
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The clicks below must come while the stop is held, so the test waits until the callback
        // has been entered.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return stopping; }));
    }
    // Read while the stop is still held, because the status changes soon after the release. It is
    // compared after letGo(), so the hold does not last longer than needed.
    const RecoderStatus during_stop = recorder()->GetStatus();
    previewer_->record();
    // The quit form of the call is ignored just like the click. The reason therefore remains that
    // of the first stop, main_window_clicked, and is not overwritten by app_closed.
    previewer_->record(false);
    letGo();
    EXPECT_EQ(during_stop, RecordRunning) << "the stop is under way";
    ASSERT_TRUE(WaitForFinishReport());
    ASSERT_TRUE(WaitUntil([&] { return toast.count() >= 1; }, kWaitMs));
    EXPECT_EQ(log.text().count("record is stopping, ignored"), 2);
    EXPECT_EQ(log.text().count("end stop Record"), 1);
    EXPECT_EQ(toast.count(), 1);
    const auto reports = RecordingReports();
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const RecordingReport& r) { return !r.start; }), 1);
    EXPECT_EQ(LastReport().reason, "main_window_clicked");
    EXPECT_EQ(Recordings().size(), 1);
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    device->WithFamily<sim::SimMicrophone>([](sim::SimMicrophone& m) { m.on_stop = nullptr; });
}

TEST_F(RecordingThroughThePreviewTest, ACameraOrSizeChangeStopsTheRecording) {
    for (const bool size_change : {false, true}) {
        SCOPED_TRACE(size_change ? "size change" : "camera change");
        Peer::ResetRecording(*previewer_);
        // Ends the run of the pass before, so the new camera's settings are used by a fresh run
        // and its reports do not mix with the old ones. The first pass has no run to wait for.
        previewer_->setVideoSurface(nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !Peer::HasRun(*previewer_); }, kWaitMs));
        DataReporter::Instance()->ClearPostedReports();
        Camera([&](sim::SimVideoSetup& video) {
            if (!size_change) return;
            // After 30 pictures the stream itself turns from 1280x720 to 1920x1080. The recorded
            // file was opened for the first size, so the recording has to end there.
            video.resize_after_frames = 30;
            video.resize_width = 1920;
            video.resize_height = 1080;
        });
        Preview();
        LogCapture log;
        previewer_->record();
        ASSERT_TRUE(WaitUntil([&] { return previewer_->onRecording(); }, kWaitMs));
        // In the size pass the stream brings about the stop. In the camera pass the test has to do
        // it, and not before a picture is in the file, since the packet count is checked below.
        if (!size_change) {
            // Pictures are written once the sound has begun.
            ASSERT_TRUE(WaitUntil([&] { return log.contains("video timestamp "); }, kWaitMs));
            NewCamera();
        }
        ASSERT_TRUE(WaitForFinishReport());
        EXPECT_EQ(LastReport().reason, "app_closed");
        EXPECT_FALSE(previewer_->onRecording());
        EXPECT_EQ(recorder()->GetStatus(), RecordFinished);
        // The recording is closed as a readable file with the pictures taken up to the change, not
        // thrown away.
        EXPECT_GT(orlo_test::ReadBack::Of(recorder()->GetFilePath().toStdString()).packets.size(), 0u);
    }
}

TEST_F(RecordingThroughThePreviewTest, ARawStreamCannotBeRecorded) {
    Camera([](sim::SimVideoSetup& video) { video.raw_format = "nv12"; });
    // The preview shows raw pictures without trouble, as the wait inside confirms. The failure
    // expected below therefore comes from the recording and not from the stream.
    Preview();
    QSignalSpy dialogs(previewer_, &CameraPreviewer::recordErrorOccurred);
    previewer_->record();
    ASSERT_TRUE(WaitUntil([&] { return dialogs.count() == 1; }, kWaitMs));
    EXPECT_EQ(dialogs.at(0).at(0).toString(), "Recording failed!");
    EXPECT_EQ(recorder()->GetStatus(), RecordFailed);
    ASSERT_TRUE(WaitForFinishReport());
    EXPECT_EQ(LastReport().reason, "others");
    EXPECT_FALSE(previewer_->onRecording());
    // The failed start leaves no file in the folder.
    EXPECT_TRUE(Recordings().isEmpty());
}

TEST_F(RecordingThroughThePreviewTest, ADoubleClickWhileStartingMakesOneFile) {
    Camera();
    Preview();
    previewer_->record();
    // This click comes before or just as the start is taken up. If it counted as a stop, the waits
    // below would time out.
    previewer_->record();
    ASSERT_TRUE(WaitUntil([&] { return previewer_->onRecording(); }, kWaitMs));
    // A time is shown once the recording has made progress, so the next click is a real stop of a
    // running recording.
    ASSERT_TRUE(WaitUntil([&] { return !previewer_->recordingTime().isEmpty(); }, kWaitMs));
    previewer_->record();
    ASSERT_TRUE(WaitForFinishReport());
    EXPECT_EQ(Recordings().size(), 1);
    EXPECT_EQ(RecordingReports().size(), 2u) << "one start, one finish";
}

}  // namespace
