// The guide player on small clips made with the ffmpeg tool: playback and its log, the
// loop, files it cannot play, and the stretched paint.
#include "modules/guide/guide_player.h"

#include "log_capture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

extern "C" {
#include <libavutil/rational.h>
}

namespace {

using orlo_test::LogCapture;
using orlo_test::WaitUntil;
using Webcam::GuidePlayer;

// Makes a handful of clips once for the suite, plays them and follows each playback through the
// player's log. A test opens its log capture, sets a source, waits for the finish marker and then
// reads the picture or the messages. The capture is declared before the player, so the player is
// destroyed first and can still log while it ends. Markers add up over a test, so a second
// playback is awaited with a count of two.
constexpr int kWaitMs = 8000;
// Both markers are searched for as plain substrings, so they have to match the player's log text
// exactly.
constexpr char kFinished[] = "###################################### FINISHED!!!";
constexpr char kStart[] = "###################################### START!!!";

class GuidePlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        // 25 fps in MP4; MJPEG whose stream gives no average rate (0/0); audio only.
        MakeClip({"-f", "lavfi", "-i", "color=c=red:s=64x48:r=25:d=0.4", "-c:v", "libx264", "-pix_fmt", "yuv420p"},
                 "red.mp4");
        MakeClip({"-f", "lavfi", "-i", "color=c=blue:s=64x48:r=25:d=0.2", "-c:v", "mjpeg", "-f", "mjpeg"},
                 "small.mjpeg");
        MakeClip({"-f", "lavfi", "-i", "color=c=blue:s=160x120:r=25:d=0.2", "-c:v", "mjpeg", "-f", "mjpeg"},
                 "large.mjpeg");
        MakeClip({"-f", "lavfi", "-i", "sine=d=0.2"}, "tone.wav");
        // A size change within one stream: two MJPEG streams back to back.
        QFile joined(Path("resized.mjpeg"));
        // The file is closed, and so flushed, when this function returns, before the first test
        // opens it.
        joined.open(QIODevice::WriteOnly);
        // An MJPEG stream is just one JPEG picture after another, so joined bytes play as one
        // stream that goes from 64x48 to 160x120 halfway.
        for (const char* part : {"small.mjpeg", "large.mjpeg"}) {
            QFile in(Path(part));
            in.open(QIODevice::ReadOnly);
            joined.write(in.readAll());
        }
    }
    static void TearDownTestSuite() {
        // Deleting the directory object also removes the clips from disk.
        delete dir_;
        dir_ = nullptr;
    }

    static QString Path(const QString& name) { return dir_->filePath(name); }

    static void MakeClip(QStringList arguments, const QString& name) {
        // The options are prepended in reverse, giving "-loglevel error -y" and then the clip's
        // own arguments, with the output path last as ffmpeg expects.
        arguments.prepend("-y");
        arguments.prepend("error");
        arguments.prepend("-loglevel");
        arguments << Path(name);
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", arguments);
        ASSERT_TRUE(ffmpeg.waitForFinished(30000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    }

    // The count runs from the start of the capture, not from the last call, so pass the number of
    // playbacks ended so far.
    static bool WaitFinished(const LogCapture& log, int count = 1) {
        return WaitUntil([&] { return log.text().count(kFinished) >= count; }, kWaitMs);
    }

    static QTemporaryDir* dir_;
};

QTemporaryDir* GuidePlayerTest::dir_ = nullptr;

TEST_F(GuidePlayerTest, PlaysToTheEndAndKeepsTheLastFrame) {
    LogCapture log;
    GuidePlayer player;
    player.setSource(Path("red.mp4"));
    ASSERT_TRUE(WaitFinished(log));
    const QString text = log.text();
    EXPECT_TRUE(text.contains("guide source file: " + Path("red.mp4")));
    EXPECT_TRUE(text.contains("guide video frame rate: 25"));
    EXPECT_LT(text.indexOf(kStart), text.indexOf(kFinished));
    const QImage image = player.currentImage();
    ASSERT_EQ(image.size(), QSize(64, 48));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    // The clip went through lossy coding and a YUV conversion, so the red is close to pure but not
    // exact.
    EXPECT_GT(qRed(image.pixel(32, 24)), 200);
    EXPECT_LT(qBlue(image.pixel(32, 24)), 60);
}

TEST_F(GuidePlayerTest, FramePauseFallsBackToTheStreamRateThen25) {
    struct Case {
        AVRational average, stream;
        int pause;
    };
    // A usable average rate wins: 25 gives 1000 / 25 = 40 ms although the stream says 50. With 0/0
    // the stream's 30 gives 33, with neither the default 25 gives 40, and 30000/1001 is about
    // 29.97, also 33 ms after rounding.
    const Case cases[] = {{{25, 1}, {50, 1}, 40}, {{0, 0}, {30, 1}, 33}, {{0, 0}, {0, 0}, 40}, {{30000, 1001}, {0, 1}, 33}};
    for (const Case& c : cases) EXPECT_EQ(GuidePlayer::FramePauseMs(c.average, c.stream), c.pause);
}

// A looping playback starts over at the end; a switch ends and joins it before the next
// starts, and the picture follows a size change within the stream.
TEST_F(GuidePlayerTest, LoopsThenASwitchFinishesTheFirstBeforeTheNextStarts) {
    LogCapture log;
    GuidePlayer player;
    player.setLoopPlayback(true);
    player.setSource(Path("red.mp4"));
    ASSERT_TRUE(WaitUntil([&] { return log.contains("loop play back!!"); }, kWaitMs));
    const QString looped = log.text();
    EXPECT_LT(looped.indexOf("End of file"), looped.indexOf("Reach file EOF!"));
    // The end of a looping clip is no error.
    EXPECT_FALSE(looped.contains(QRegularExpression(R"( E guide_player\.cpp:\d+:\s+End of file)")));
    // The same message has to be there at level V, which shows that it was logged at a lower level
    // and not simply left out.
    EXPECT_TRUE(looped.contains(QRegularExpression(R"( V guide_player\.cpp:\d+:\s+End of file)")));
    EXPECT_LT(looped.indexOf("Reach file EOF!"), looped.indexOf("loop play back!!"));
    EXPECT_FALSE(looped.contains(kFinished));

    player.setLoopPlayback(false);
    player.setSource(Path("resized.mjpeg"));
    // Two, because the looping clip logs its own finish when the switch ends it.
    ASSERT_TRUE(WaitFinished(log, 2));
    const QString text = log.text();
    const int first_finished = text.indexOf(kFinished);
    // The inner search begins one character past the first start marker, so the outer one finds
    // the second start.
    EXPECT_LT(first_finished, text.indexOf(kStart, text.indexOf(kStart) + 1));
    EXPECT_TRUE(text.contains("guide video frame rate: 25")) << "the stream's rate stands in for 0/0";
    // The larger pictures come last in the joined file, so this size shows that the player
    // followed the change.
    EXPECT_EQ(player.currentImage().size(), QSize(160, 120));
}

TEST_F(GuidePlayerTest, WhatCannotPlayIsLoggedAndKeepsTheLastFrame) {
    LogCapture log;
    GuidePlayer player;
    player.setSource(Path("tone.wav"));
    // A file without a video stream still logs start and finish, so the same wait works for it.
    ASSERT_TRUE(WaitFinished(log));
    EXPECT_TRUE(log.contains("Can`t find video stream!"));
    EXPECT_TRUE(player.currentImage().isNull());

    player.setSource(Path("red.mp4"));
    ASSERT_TRUE(WaitFinished(log, 2));
    // An empty name, a folder and a missing file are all turned down within setSource(), so the
    // old picture can be checked at once.
    for (const QString& name : {QString(), dir_->path(), Path("missing.mp4")}) {
        player.setSource(name);
        EXPECT_EQ(player.currentImage().size(), QSize(64, 48)) << name.toStdString();
    }
    EXPECT_EQ(log.text().count("file not exit!!!!"), 3) << "the folder is not a video either";
    // The two starts belong to the audio file and the red clip; the three refused names began no
    // playback.
    EXPECT_EQ(log.text().count(kStart), 2);
}

TEST_F(GuidePlayerTest, PaintStretchesThePictureToTheItem) {
    LogCapture log;
    GuidePlayer player;
    // The item is about 1.60 wide to high and the clip 1.33, so a paint that kept the clip's
    // proportions would leave bars at the edges.
    player.setSize(QSizeF(433, 270));
    player.setSource(Path("red.mp4"));
    ASSERT_TRUE(WaitFinished(log));
    QImage canvas(433, 270, QImage::Format_ARGB32);
    // Any pixel the player does not paint keeps alpha 0, which the corner checks below would
    // catch.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    player.paint(&painter);
    painter.end();
    for (const QPoint& at : {QPoint(0, 0), QPoint(432, 269), QPoint(432, 0), QPoint(0, 269)}) {
        EXPECT_EQ(qAlpha(canvas.pixel(at)), 255) << at.x() << "," << at.y();
        EXPECT_GT(qRed(canvas.pixel(at)), 200);
    }
}

}  // namespace
