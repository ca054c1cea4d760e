// The gesture clips as the build draws them, read back frame by frame with the ffmpeg tool:
// nothing of a clip lies where the gesture guide lays its captions, and every hand starts
// at the one place the others start at.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QString>

#include <algorithm>

namespace {

constexpr int kWidth = 864;
constexpr int kHeight = 540;
// The guide shows a clip 270 px high with a 64 px caption band at its foot.
constexpr int kBandRows = kHeight * 64 / 270;
// Grey levels: the clip's ground (#1F1F29) is about 32, the hand's card above 200.
constexpr int kDark = 90;
constexpr int kLight = 160;
const char* const kGestureClips[] = {"Palm", "L", "V"};

// Every frame of a clip as 8-bit grey, one frame after the other.
QByteArray GreyFrames(const QString& name) {
    const QString clip = QStringLiteral(ORLO_TEST_BINARY_DIR "/bin/guide/%1.mp4").arg(name);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-loglevel", "error", "-i", clip, "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << name.toStdString() << ": " << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    return ffmpeg.readAllStandardOutput();
}

int Grey(const QByteArray& frames, int frame, int x, int y) {
    return static_cast<unsigned char>(frames[(frame * kHeight + y) * kWidth + x]);
}

QRect LightBox(const QByteArray& frames, int frame) {
    QRect box;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Grey(frames, frame, x, y) > kLight) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(GuideClips, NothingLiesUnderTheCaptions) {
    for (const char* name : kGestureClips) {
        const QByteArray frames = GreyFrames(name);
        const int count = frames.size() / (kWidth * kHeight);
        ASSERT_GT(count, 0) << name;
        for (int frame = 0; frame < count; ++frame) {
            int lightest = 0;
            for (int y = kHeight - kBandRows; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) lightest = std::max(lightest, Grey(frames, frame, x, y));
            ASSERT_LT(lightest, kDark) << name << ", frame " << frame;
        }
    }
}

TEST(GuideClips, EveryHandStartsAtOnePlace) {
    const QRect first = LightBox(GreyFrames(kGestureClips[0]), 0);
    ASSERT_FALSE(first.isEmpty());
    // Centred in the part above the captions.
    EXPECT_NEAR(first.center().x(), kWidth / 2, 2);
    EXPECT_NEAR(first.center().y(), (kHeight - kBandRows) / 2, 2);
    for (const char* name : kGestureClips) {
        const QRect box = LightBox(GreyFrames(name), 0);
        EXPECT_NEAR(box.left(), first.left(), 2) << name;
        EXPECT_NEAR(box.top(), first.top(), 2) << name;
        EXPECT_NEAR(box.right(), first.right(), 2) << name;
        EXPECT_NEAR(box.bottom(), first.bottom(), 2) << name;
    }
}

}  // namespace
