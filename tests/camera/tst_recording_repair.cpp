// Recordings cut short (a kill, a full disk) have no index; the next start rebuilds it
// from the packets, and the original stays until the rebuilt file is complete and holds
// every stream's packets up to the same time.
#include "camera/recording_repair.h"

#include "../app/helper_process.h"
#include "camera/camera_recorder.h"
#include "file_size_limit.h"
#include "file_tree.h"
#include "log_capture.h"
#include "cut_recording.h"
#include "packet_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The count in the copy's "skipped: N", or -1 when it logged none.
int SkippedIn(const orlo_test::LogCapture& log) {
    const QRegularExpressionMatch match = QRegularExpression("skipped: (\\d+)").match(log.text());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// What FFmpeg's decoders report of a file played through to its end; empty when all is well.
QString DecodeErrors(const QString& path) {
    orlo_test::HelperProcess ffmpeg(QStringLiteral("ffmpeg"), QProcessEnvironment::systemEnvironment());
    if (!ffmpeg.Start({"-nostdin", "-hide_banner", "-v", "error", "-i", path, "-f", "null", "-"}))
        return QStringLiteral("ffmpeg did not start");
    if (!ffmpeg.Finish(60000)) return QStringLiteral("ffmpeg did not end: ") + ffmpeg.Output();
    const QString code = ffmpeg.ExitCode() ? QStringLiteral(" (exit code %1)").arg(ffmpeg.ExitCode()) : QString();
    return ffmpeg.Output().trimmed() + code;
}

class RecordingRepairTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(Repair::MarkerFolder()).removeRecursively(); }
    QTemporaryDir dir_;
};

// What records into a file until it is killed: the recorder (a helper program) or the
// ffmpeg tool writing MJPEG and AC-3 48 kHz stereo into an AVI file.
struct CutRecorder {
    const char* name;
    QString program;
    QStringList (*arguments)(const QString& path);
    // Waits until the recorder has written five seconds of the recording.
    bool (*waitForFiveSeconds)(orlo_test::HelperProcess& recorder);
    bool marksItself;
};

void PrintTo(const CutRecorder& recorder, std::ostream* out) { *out << recorder.name; }

QStringList HelperArguments(const QString& path) { return {path}; }

bool HelperWroteFiveSeconds(orlo_test::HelperProcess& helper) { return helper.WaitFor("written", 60000); }

QStringList FfmpegArguments(const QString& path) {
    return {"-nostdin", "-hide_banner", "-loglevel", "error", "-nostats", "-progress", "pipe:1", "-stats_period",
            "0.1", "-readrate", "2", "-f", "lavfi", "-i",
            "testsrc2=size=320x240:rate=30:duration=60[out0];sine=frequency=1000:sample_rate=48000:duration=60[out1]",
            "-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-q:v", "5", "-c:a", "ac3", "-ac", "2", "-ar", "48000", "-b:a",
            "192k", "-f", "avi", path};
}

// Its progress report tells how far the muxer has got.
bool FfmpegWroteFiveSeconds(orlo_test::HelperProcess& ffmpeg) {
    for (int reports = 1;; ++reports) {
        if (!ffmpeg.WaitForCount("out_time_us=", reports, 60000)) return false;
        if (ffmpeg.Last("out_time_us=").toLongLong() >= 5000000) return true;
    }
}

const CutRecorder kCutRecorders[] = {
    {"Recorder", QStringLiteral(RECORDING_KILL_HELPER), HelperArguments, HelperWroteFiveSeconds, true},
    {"FfmpegTool", QStringLiteral("ffmpeg"), FfmpegArguments, FfmpegWroteFiveSeconds, false},
};

// Each stream of a file as FFmpeg reads it: its type and its packets' times in seconds.
struct Streams {
    std::vector<AVMediaType> types;
    std::vector<std::vector<double>> seconds;

    static Streams Of(const QString& path) {
        const orlo_test::ReadBack file = orlo_test::ReadBack::Of(path.toStdString());
        Streams streams;
        for (int i = 0; i < file.streams; ++i) {
            streams.types.push_back(file.stream_info[i].type);
            const double tick = av_q2d(file.stream_info[i].time_base);
            std::vector<double> times;
            for (const auto& packet : file.PacketsOf(i)) times.push_back(packet.pts * tick);
            streams.seconds.push_back(std::move(times));
        }
        return streams;
    }
    const std::vector<double>& audio() const {
        static const std::vector<double> none;
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i] == AVMEDIA_TYPE_AUDIO) return seconds[i];
        return none;
    }
    // The first stream whose times do not rise, or -1.
    int NotRising() const {
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            const std::vector<double>& times = seconds[i];
            if (std::adjacent_find(times.begin(), times.end(), std::greater_equal<double>()) != times.end())
                return static_cast<int>(i);
        }
        return -1;
    }
};

class KilledRecordingTest : public RecordingRepairTest, public ::testing::WithParamInterface<CutRecorder> {};

TEST_P(KilledRecordingTest, IsRebuiltWithItsSoundAndKeptUntilTheRebuildIsWhole) {
    const CutRecorder& source = GetParam();
    const QString path = dir_.filePath("killed.avi");
    {
        orlo_test::HelperProcess recorder(source.program, QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(recorder.Start(source.arguments(path))) << source.program.toStdString();
        ASSERT_TRUE(source.waitForFiveSeconds(recorder)) << recorder.Output().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(recorder.Pid()), SIGKILL), 0);
        EXPECT_FALSE(recorder.Finish(10000)) << "killed, not ended";
    }
    if (!source.marksItself) Repair::MarkStarted(path);
    ASSERT_EQ(Markers().size(), 1) << "the recording was marked while it ran";
    EXPECT_LT(Duration(path), 0) << "a cut recording has no duration";
    const QByteArray cutBytes = ReadAll(path);
    const Streams cut = Streams::Of(path);
    ASSERT_EQ(cut.types.size(), 2u);
    ASSERT_GT(cut.audio().size(), 0u);
    EXPECT_GT(cut.audio().back(), 4.0) << "five seconds of sound, less what had not reached the disk";

    // A rebuild that cannot be written (a full disk) leaves the original as it was, and the
    // marker, for the next start.
    {
        orlo_test::LogCapture log;
        orlo_test::FileSizeLimit full(static_cast<rlim_t>(cutBytes.size() / 2));
        EXPECT_EQ(Repair::RepairMarked(), 0);
        EXPECT_TRUE(log.contains("cannot repair recording " + path + ": cannot write the new file: File too large; "
                                 "the file is kept as it was and tried again at the next start"))
            << log.text().toStdString();
    }
    EXPECT_TRUE(ReadAll(path) == cutBytes) << "the original is kept as it was";
    EXPECT_FALSE(QFile::exists(path + ".repairing"));
    EXPECT_EQ(Markers().size(), 1) << "tried again at the next start";

    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 1) << log.text().toStdString();
    EXPECT_TRUE(log.contains("recording repaired: " + path)) << log.text().toStdString();
    EXPECT_TRUE(Markers().isEmpty());
    EXPECT_FALSE(QFile::exists(path + ".repairing"));
    const Streams repaired = Streams::Of(path);
    ASSERT_EQ(repaired.types, cut.types);
    // The kill may have cut each stream's last packet short; nothing else is left out.
    std::size_t left_out = 0;
    for (std::size_t i = 0; i < cut.seconds.size(); ++i) {
        const std::size_t missing = cut.seconds[i].size() - repaired.seconds[i].size();
        EXPECT_LE(missing, 1u) << "stream " << i;
        left_out += missing;
    }
    EXPECT_EQ(SkippedIn(log), static_cast<int>(left_out)) << log.text().toStdString();
    EXPECT_EQ(DecodeErrors(path), QString()) << "no picture or sound the kill cut short";
    ASSERT_GT(repaired.audio().size(), 0u);
    EXPECT_NEAR(repaired.audio().back(), cut.audio().back(), 0.1) << "the sound ends where it was cut";
    EXPECT_EQ(repaired.NotRising(), -1) << "timestamps rise in every stream";
    EXPECT_NEAR(Duration(path), std::max(repaired.seconds[0].back(), repaired.audio().back()), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Cut, KilledRecordingTest, ::testing::ValuesIn(kCutRecorders),
                         [](const ::testing::TestParamInfo<CutRecorder>& info) { return info.param.name; });

TEST_F(RecordingRepairTest, ARebuiltFileThatHoldsLessLeavesTheOriginal) {
    const QString path = dir_.filePath("sized.avi");
    // Its sound's time is read in bytes: many packets share a time and the muxer refuses
    // all but one of each, so a rebuilt file would hold less sound.
    ASSERT_NO_FATAL_FAILURE(orlo_test::WriteCutRecording(path, 3840));
    EXPECT_LT(Duration(path), 0) << "cut before its index";
    const QByteArray bytes = ReadAll(path);
    Repair::MarkStarted(path);
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 0);
    EXPECT_TRUE(ReadAll(path) == bytes) << "the original is kept as it was";
    EXPECT_FALSE(QFile::exists(path + ".repairing"));
    EXPECT_TRUE(log.contains("cannot repair recording " + path + ": the rebuilt file is worse: stream 1 has "))
        << log.text().toStdString();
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

// The marker of file, as MarkStarted wrote it or a repair updated it; empty when it has none.
QString MarkerOf(const QString& file) {
    for (const QString& name : Markers()) {
        const QString path = Repair::MarkerFolder() + "/" + name;
        const QByteArray bytes = ReadAll(path);
        if (bytes.split('\0').value(0) == QFileInfo(file).absoluteFilePath().toUtf8()) return path;
    }
    return QString();
}

// A marker as a number of earlier starts left it, each failing for a cause that may pass.
void MarkTried(const QString& file, int tries, qint64 since) {
    Repair::MarkStarted(file);
    QFile marker(MarkerOf(file));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marker.write(file.toUtf8() + '\0' + "tries=" + QByteArray::number(tries) + '\0' + "since=" +
                 QByteArray::number(since));
}

// A marker stays while its recording's cause may pass, up to ten failed starts over a week
// (fifty whatever the clock says); it goes, with any copy a repair left behind, when the file
// cannot be a recording or is gone from a folder that exists. The file is left as it was.
TEST_F(RecordingRepairTest, AMarkerStaysOnlyWhileItsCauseMayPass) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 day = 24 * 3600;
    const QByteArray garbage = QByteArray("RIFF\0\0\0\0AVI LIST", 16) + QByteArray(5000, 'x');
    orlo_test::WriteFiles(dir_.path(), {{"garbage.avi", garbage},
                                        {"empty.avi", {}},
                                        {"plain", "a file"},
                                        {"gone.avi.repairing", QByteArray(4096, 'r')}});
    ASSERT_TRUE(QDir(dir_.path()).mkpath("folder.avi"));
    const struct {
        const char* name;
        const char* file;
        int tries;     // earlier failed starts
        qint64 since;  // the first of them, from now
        bool kept;
        const char* log;  // %1: the file, %2: the folder of the test
    } cases[] = {
        {"no recording", "garbage.avi", 0, 0, false,
         "cannot repair recording %1: no stream in it; the file is kept as it was"},
        {"an empty file", "empty.avi", 0, 0, false,
         "cannot repair recording %1: cannot read it: Invalid data found when processing input; the file is kept as "
         "it was"},
        {"a folder", "folder.avi", 0, 0, false,
         "cannot repair recording %1: it is no recording but a folder or device; the file is kept as it was"},
        {"gone from its folder, a repair's copy beside it", "gone.avi", 0, 0, false,
         "unfinished recording is gone: %1"},
        {"its folder missing", "unplugged/rec.avi", 0, 0, true,
         "cannot repair recording %1: its folder %2/unplugged is missing; the file is kept as it was and tried again "
         "at the next start"},
        {"a path under a file", "plain/rec.avi", 0, 0, true,
         "cannot repair recording %1: its folder %2/plain is missing; the file is kept as it was and tried again at "
         "the next start"},
        {"its folder missing for a day, at the tenth start", "unplugged/day.avi", 9, -day, true,
         "cannot repair recording %1: its folder %2/unplugged is missing; the file is kept as it was and tried again "
         "at the next start"},
        {"its folder missing for eight days, at the tenth start", "unplugged/week.avi", 9, -8 * day, false,
         "cannot repair recording %1: its folder %2/unplugged is missing; given up after 10 starts in 8 days"},
        {"the fiftieth start, the clock set back", "unplugged/clock.avi", 49, 30 * day, false,
         "cannot repair recording %1: its folder %2/unplugged is missing; given up after 50 starts in 0 days"},
    };
    for (const auto& c : cases) {
        const QString file = dir_.filePath(c.file);
        if (c.tries)
            MarkTried(file, c.tries, now + c.since);
        else
            Repair::MarkStarted(file);
    }
    ASSERT_EQ(Markers().size(), static_cast<int>(std::size(cases)));
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir_.filePath(c.file);
        EXPECT_TRUE(log.contains(QString(c.log).replace("%1", file).replace("%2", dir_.path())))
            << log.text().toStdString();
        const QString marker = MarkerOf(file);
        EXPECT_EQ(!marker.isEmpty(), c.kept);
        if (c.kept) {
            EXPECT_TRUE(ReadAll(marker).contains("tries=" + QByteArray::number(c.tries + 1))) << "the try counted";
        }
    }
    EXPECT_EQ(ReadAll(dir_.filePath("garbage.avi")), garbage);
    EXPECT_TRUE(QFile::exists(dir_.filePath("empty.avi")));
    EXPECT_FALSE(QFile::exists(dir_.filePath("gone.avi.repairing"))) << "the copy goes with the marker";
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3) << "no copy left behind";
}

// A start killed in the middle of a repair leaves the copy and the marker that names it: the
// next start repairs the recording again, or removes the copy with the marker when the
// recording (or the link it was reached through) is gone.
TEST_F(RecordingRepairTest, ACopyThatAKilledRepairLeftGoesWithItsMarker) {
    const struct {
        const char* name;
        bool link;
        bool deleted;
        int repaired;
        const char* log;
    } cases[] = {
        {"the recording still there", false, false, 1, "recording repaired: %1"},
        {"the recording deleted", false, true, 0, "unfinished recording is gone: %1"},
        {"the link to it deleted", true, true, 0, "unfinished recording is gone: %1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath("real"));
        const QString real = dir.filePath("real/cut.avi");
        ASSERT_NO_FATAL_FAILURE(orlo_test::WriteCutRecording(real));
        const QString marked = c.link ? dir.filePath("cut.avi") : real;
        if (c.link) {
            ASSERT_TRUE(QFile::link("real/cut.avi", marked));
        }
        Repair::MarkStarted(marked);
        {
            orlo_test::HelperProcess repair(QStringLiteral(RECORDING_KILL_HELPER),
                                            QProcessEnvironment::systemEnvironment());
            const QString limit = QString::number(QFileInfo(real).size() / 2);
            ASSERT_TRUE(repair.Start({"--repair", Repair::MarkerFolder(), limit}));
            EXPECT_FALSE(repair.Finish(60000)) << "killed in the copy: " << repair.Output().toStdString();
        }
        ASSERT_TRUE(QFile::exists(real + ".repairing")) << "the killed repair's copy";
        ASSERT_EQ(Markers().size(), 1);
        if (c.deleted) {
            ASSERT_TRUE(QFile::remove(marked));
        }

        orlo_test::LogCapture log;
        EXPECT_EQ(Repair::RepairMarked(), c.repaired);
        EXPECT_TRUE(log.contains(QString(c.log).replace("%1", marked))) << log.text().toStdString();
        EXPECT_TRUE(Markers().isEmpty());
        EXPECT_FALSE(QFile::exists(real + ".repairing"));
    }
}

// A small file system of its own: a tmpfs mounted in the private mount namespace of a shell,
// reached through that shell's root, so the repair meets its size (CI runs as root).
class PrivateTmpfs {
public:
    PrivateTmpfs(const QString& mount_point, qint64 bytes)
        : mount_point_(mount_point), shell_(QStringLiteral("unshare"), QProcessEnvironment::systemEnvironment()) {
        static const char kScript[] =
            "mount -t tmpfs -o size=\"$1\" tmpfs \"$2\" || exit 1; echo mounted;"
            "while read -r size; do mount -o remount,size=\"$size\" \"$2\" && echo resized; done";
        mounted_ = shell_.Start({"-m", "--propagation", "private", "sh", "-c", kScript, "sh",
                                 QString::number(bytes), mount_point}) &&
                   shell_.WaitFor("mounted");
    }
    bool mounted() const { return mounted_; }
    QString output() const { return shell_.Output(); }
    QString path() const { return QStringLiteral("/proc/%1/root%2").arg(shell_.Pid()).arg(mount_point_); }

    bool Resize(qint64 bytes) {
        const int before = shell_.Count("resized");
        shell_.Command(QByteArray::number(bytes));
        return shell_.WaitForCount("resized", before + 1);
    }

private:
    QString mount_point_;
    orlo_test::HelperProcess shell_;
    bool mounted_ = false;
};

// On a disk too full for the copy nothing is written: the recording, its bytes and its marker
// stay, and once there is room the next start repairs it.
TEST_F(RecordingRepairTest, ADiskTooFullForTheCopyIsLeftAloneUntilThereIsRoom) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString made = dir_.filePath("made.avi");
    ASSERT_NO_FATAL_FAILURE(orlo_test::WriteCutRecording(made));
    const QByteArray bytes = ReadAll(made);
    ASSERT_TRUE(QDir(dir_.path()).mkpath("small"));
    PrivateTmpfs disk(dir_.filePath("small"), bytes.size() * 3 / 2);
    ASSERT_TRUE(disk.mounted()) << disk.output().toStdString();
    const QString path = disk.path() + "/cut.avi";
    ASSERT_TRUE(QFile::copy(made, path));
    Repair::MarkStarted(path);
    {
        orlo_test::LogCapture log;
        EXPECT_EQ(Repair::RepairMarked(), 0);
        EXPECT_TRUE(log.contains("cannot repair recording " + path + ": not enough free space for the copy: "))
            << log.text().toStdString();
        EXPECT_TRUE(log.contains("MB needed; the file is kept as it was and tried again at the next start"));
    }
    EXPECT_TRUE(ReadAll(path) == bytes);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"cut.avi"}) << "no part of a copy";
    EXPECT_EQ(Markers().size(), 1);

    ASSERT_TRUE(disk.Resize(bytes.size() * 3 + (96 << 20)));
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 1) << log.text().toStdString();
    EXPECT_TRUE(Markers().isEmpty());
    EXPECT_GT(Duration(path), 4.5);
}

struct stat StatOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

QString LinkText(const QString& path) {
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof(text));
    return length > 0 ? QFile::decodeName(QByteArray(text, static_cast<int>(length))) : QString();
}

QStringList Repairing(const QString& folder) {
    QStringList left;
    for (QDirIterator it(folder, {"*.repairing"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        left << it.next();
    return left;
}

// The repaired recording is the same file to the user: the same mode and dates, in the same
// place; reached through links, the links stay and the file they name is repaired.
TEST_F(RecordingRepairTest, TheRepairedFileKeepsItsModeDatesAndLinks) {
    const struct {
        const char* name;
        // {link, what it names}, the first marked
        std::vector<std::pair<const char*, const char*>> links;
    } cases[] = {
        {"the file itself", {}},
        {"a relative link from another folder", {{"links/cut.avi", "../real/cut.avi"}}},
        {"a chain of links, the first absolute", {{"first.avi", "@/second.avi"}, {"second.avi", "real/cut.avi"}}},
    };
    const struct timespec made[2] = {{1600000000, 123456789}, {1614830767, 987654321}};  // atime, mtime
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath("real") && QDir(dir.path()).mkpath("links"));
        const QString real = dir.filePath("real/cut.avi");
        ASSERT_NO_FATAL_FAILURE(orlo_test::WriteCutRecording(real));
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(real).constData(), made, 0), 0);
        for (const auto& [link, target] : c.links)
            ASSERT_EQ(::symlink(QFile::encodeName(QString(target).replace("@", dir.path())).constData(),
                                QFile::encodeName(dir.filePath(link)).constData()),
                      0);
        const QString marked = c.links.empty() ? real : dir.filePath(c.links.front().first);
        Repair::MarkStarted(marked);

        orlo_test::LogCapture log;
        ASSERT_EQ(Repair::RepairMarked(), 1) << log.text().toStdString();
        for (const auto& [link, target] : c.links)
            EXPECT_EQ(LinkText(dir.filePath(link)), QString(target).replace("@", dir.path())) << "a link stays";
        EXPECT_GT(Duration(real), 4.5) << "the file named is repaired";
        const struct stat repaired = StatOf(real);
        EXPECT_EQ(repaired.st_mode & 07777, 0640u);
        EXPECT_EQ(repaired.st_mtim.tv_sec, made[1].tv_sec);
        EXPECT_EQ(repaired.st_mtim.tv_nsec, made[1].tv_nsec);
        EXPECT_EQ(Repairing(dir.path()), QStringList());
    }
}

// A picture the kill cut short is left out, and said so: the repaired file plays without a
// decoder's complaint.
TEST_F(RecordingRepairTest, APictureCutShortIsLeftOut) {
    const QString path = dir_.filePath("cut.avi");
    ASSERT_NO_FATAL_FAILURE(orlo_test::WriteCutRecording(path));
    const orlo_test::PicturePlace last = orlo_test::LastPicture(path);
    ASSERT_GT(last.size, 1000);
    ASSERT_TRUE(QFile::resize(path, last.offset + last.size / 2)) << "killed in the middle of the picture";
    const std::size_t pictures = Streams::Of(path).seconds[0].size();
    EXPECT_NE(DecodeErrors(path), QString()) << "the cut picture is broken";

    Repair::MarkStarted(path);
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 1) << log.text().toStdString();
    EXPECT_TRUE(log.contains("skipped: 1 (cut short: 1, refused by the muxer: 0)")) << log.text().toStdString();
    EXPECT_EQ(Streams::Of(path).seconds[0].size(), pictures - 1);
    EXPECT_EQ(DecodeErrors(path), QString());
}

// A packet whose time goes backwards is refused by the muxer; the copy holds all the rest,
// and that is what it is checked against.
TEST_F(RecordingRepairTest, APictureBackInTimeIsLeftOutAndTheRestRepaired) {
    const QString path = dir_.filePath("backwards.avi");
    ASSERT_NO_FATAL_FAILURE(orlo_test::WriteWithAPictureBackInTime(path));
    const Streams before = Streams::Of(path);
    ASSERT_EQ(before.seconds[0].size(), 30u);
    EXPECT_EQ(before.NotRising(), 0) << "one picture goes back in time";

    Repair::MarkStarted(path);
    orlo_test::LogCapture log;
    EXPECT_EQ(Repair::RepairMarked(), 1) << log.text().toStdString();
    EXPECT_TRUE(log.contains("skipped: 1 (cut short: 0, refused by the muxer: 1)")) << log.text().toStdString();
    const Streams repaired = Streams::Of(path);
    EXPECT_EQ(repaired.seconds[0].size(), 29u);
    EXPECT_EQ(repaired.NotRising(), -1);
    EXPECT_GT(Duration(path), 0.9);
}

}  // namespace
