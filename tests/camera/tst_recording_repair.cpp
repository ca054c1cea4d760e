// Recordings cut short (a kill, a full disk) have no index; the next start rebuilds it
// from the packets, and the original stays until the rebuilt file is complete.
#include "camera/recording_repair.h"

#include "../app/helper_process.h"
#include "camera/camera_recorder.h"
#include "log_capture.h"
#include "packet_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>

#include <signal.h>

namespace {

namespace Repair = Webcam::RecordingRepair;

// The file's duration in seconds as a player reads it; negative when it has none.
double Duration(const QString& path) {
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return -2;
    avformat_find_stream_info(context, nullptr);
    const double seconds = context->duration > 0 ? double(context->duration) / AV_TIME_BASE : -1;
    avformat_close_input(&context);
    return seconds;
}

QStringList Markers() { return QDir(Repair::MarkerFolder()).entryList({"*.recording"}, QDir::Files); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RecordingRepairTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(Repair::MarkerFolder()).removeRecursively(); }
    QTemporaryDir dir_;
};

TEST_F(RecordingRepairTest, KilledRecordingGetsItsIndexBackAtTheNextStart) {
    const QString path = dir_.filePath("killed.avi");
    orlo_test::HelperProcess helper(QStringLiteral(RECORDING_KILL_HELPER), QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(helper.Start({path}));
    ASSERT_TRUE(helper.WaitFor("written", 30000));
    ASSERT_EQ(::kill(static_cast<pid_t>(helper.Pid()), SIGKILL), 0);
    EXPECT_FALSE(helper.Finish(10000)) << "killed, not ended";

    ASSERT_EQ(Markers().size(), 1) << "the recording was marked while it ran";
    EXPECT_LT(Duration(path), 0) << "a cut recording has no duration";
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 1) << log.text().toStdString();
    EXPECT_TRUE(Markers().isEmpty());
    EXPECT_FALSE(QFile::exists(path + ".repairing"));
    const double seconds = Duration(path);
    EXPECT_LT(std::fabs(seconds - 5.0), 1.0) << seconds;
    EXPECT_TRUE(log.contains("recording repaired: " + path)) << log.text().toStdString();
}

// A recording that ends normally leaves no marker; while it runs it has one.
TEST_F(RecordingRepairTest, FinishedRecordingIsNotMarked) {
    orlo_test::PacketFixture fixture({});
    orlo_test::LogCapture log;
    Webcam::WinCameraRecorder recorder;
    recorder.SetFilePath(dir_.filePath("done.avi"));
    recorder.SetStatus(RecordStarting);
    Webcam::RecordParams params;
    params.inStream = fixture.stream();
    ASSERT_EQ(recorder.StartRecord(params), 0);
    EXPECT_EQ(Markers().size(), 1);
    for (std::size_t i = 0; i < fixture.size(); ++i) recorder.WriteVideoPacket(fixture.time_base(), fixture.Copy(i));
    recorder.StopRecord();
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return log.contains("end stop Record"); }, 10000));
    EXPECT_TRUE(Markers().isEmpty());
    EXPECT_GT(Duration(dir_.filePath("done.avi")), 0.9);
}

// What cannot be repaired is left exactly as it was, and its marker goes.
TEST_F(RecordingRepairTest, WhatCannotBeRepairedIsKeptAsItWas) {
    const QString garbage = dir_.filePath("garbage.avi");
    const QByteArray bytes = QByteArray("RIFF\0\0\0\0AVI LIST", 16) + QByteArray(5000, 'x');
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString empty = dir_.filePath("empty.avi");
    QFile(empty).open(QIODevice::WriteOnly);
    Repair::MarkStarted(garbage);
    Repair::MarkStarted(empty);
    Repair::MarkStarted(dir_.filePath("gone.avi"));
    ASSERT_EQ(Markers().size(), 3);
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 0);
    EXPECT_TRUE(Markers().isEmpty());
    EXPECT_EQ(ReadAll(garbage), bytes);
    EXPECT_TRUE(QFile::exists(empty));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2) << "no rebuilt copy left behind";
    EXPECT_TRUE(log.contains("cannot repair recording " + garbage)) << log.text().toStdString();
}

}  // namespace
