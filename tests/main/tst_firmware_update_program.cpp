// The program on a real X display with its simulated camera and a loopback upgrade service
// that offers newer firmware marked important: the firmware window shows at start, a real
// click on its "Download" fetches the image, and the program flashes it by itself. The log
// file shows each state of the update in order, and the camera comes back on its new version.
#include "../app/helper_process.h"
#include "program_env.h"
#include "upgrade_server.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

// X11 last: Xlib's macros (None, Bool) clash with names in the headers above.
#include "x11_windows.h"

namespace {

using orlo_test::HelperProcess;
using orlo_test::kSlowBuildFactor;
using orlo_test::ProgramEnv;
using orlo_test::UpgradeServer;
using orlo_test::XWindowInfo;

// The simulated camera runs v1.3.1.5_build14; a flash gives it the next build.
constexpr char kOfferedVersion[] = "1.3.1.5_build15";
constexpr char kVersionAfter[] = "v1.3.1.5_build15";

// A little over two upload pieces of 512 KiB, followed by the raw MD5 of the payload:
// what the camera checks before it takes an image.
QByteArray FirmwareImage() {
    QByteArray image(1048577 - 16, '\0');
    for (int i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7 + 3);
    return image + QCryptographicHash::hash(image, QCryptographicHash::Md5);
}

// The program's log files (one a day), oldest first, as one text.
QString ProgramLog(const ProgramEnv& env) {
    const QDir dir(env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller/log")));
    QString text;
    for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// The needles that do not stand in the text one after another, from the first one
// missing on; empty when all do.
std::string MissingInOrder(const QString& text, const QStringList& needles) {
    int from = 0;
    for (int i = 0; i < needles.size(); ++i) {
        const int at = text.indexOf(needles[i], from);
        if (at < 0) return needles.mid(i).join(QLatin1Char('\n')).toStdString();
        from = at + needles[i].size();
    }
    return {};
}

bool IsImportantUpdateWindow(const XWindowInfo& w) { return w.width == 450 && w.height > 100; }
bool IsProgressWindow(const XWindowInfo& w) { return w.width == 400 && w.height == 200; }

TEST(FirmwareUpdateProgram, ImportantFirmwareIsDownloadedVerifiedAndFlashedToTheSimulatedCamera) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
    const orlo_test::DisplayHandle display = orlo_test::OpenSharedDisplay();
    ASSERT_TRUE(display);

    UpgradeServer server;
    // The client itself is current: only the firmware window may show.
    server.setReply({200, UpgradeServer::Offer("0.0.1", "https://download.invalid/setup", false)});
    server.setReplyFor("/app/v1/common/upgrade/orlo_firmware",
                       {200, UpgradeServer::Offer(kOfferedVersion, server.origin().toStdString() + "/fw.bin", true)});
    server.setReplyFor("/fw.bin", {200, FirmwareImage().toStdString(), "application/octet-stream"});

    ProgramEnv env;
    env.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.env().insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.env().insert(QStringLiteral("ORLO_UPGRADE_API_BASE"), server.base());
    env.env().remove(QStringLiteral("ORLO_UPGRADE_API_TEST_BASE"));
    {
        // A returning user: no beginner guide over the windows.
        QSettings settings(env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller/startup.ini")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("enable_beginner_guide"), false);
    }
    HelperProcess program(QStringLiteral(MAIN_PROGRAM), env.env());
    ASSERT_TRUE(program.Start({}));
    const long pid = program.Pid();
    const auto updateWindow = [&] { return orlo_test::TopLevel(display.get(), pid, IsImportantUpdateWindow); };
    // Both windows are up before the click, so the main window, mapped later, never covers it.
    ASSERT_TRUE(orlo_test::WaitForWindow([&] { return orlo_test::TopLevel(display.get(), pid, orlo_test::IsMainWindow); },
                                         30000 * kSlowBuildFactor))
        << "no main window";
    const std::optional<XWindowInfo> window = orlo_test::WaitForSettledWindow(updateWindow, 30000 * kSlowBuildFactor);
    ASSERT_TRUE(window) << "no firmware update window\n" << ProgramLog(env).toStdString();
    EXPECT_TRUE(ProgramLog(env).contains(QStringLiteral("It is an important firmware update!")));

    // "Download": 110 x 32, 80 from the right edge, 24 above the bottom edge. While the main
    // window comes up, the program's first press on this window is now and then lost inside
    // Qt (the X server delivers it, no item sees it; a second press is taken), so a user's
    // second click is allowed. The image is fetched and flashed once whatever the clicks.
    const int x = window->x + window->width - 80 - 55;
    const int y = window->y + window->height - 24 - 16;
    bool closed = false;
    for (int click = 0; click < 3 && !closed; ++click) {
        // A click that was taken late has closed it by now.
        if (!updateWindow()) {
            closed = true;
            break;
        }
        ASSERT_TRUE(orlo_test::ClickOn(display.get(), window->window, x, y, 5000 * kSlowBuildFactor))
            << "the pointer is not over the firmware window";
        closed = orlo_test::WaitForGone(updateWindow, 3000 * kSlowBuildFactor);
    }
    ASSERT_TRUE(closed) << "the window stayed open";
    EXPECT_TRUE(orlo_test::WaitForWindow([&] { return orlo_test::TopLevel(display.get(), pid, IsProgressWindow); },
                                         10000 * kSlowBuildFactor))
        << "no progress window";

    // The simulated camera takes its real-time pauses: the switch to its update mode, the
    // upload, and the restart that writes the image, about half a minute in all.
    const QStringList ends = {QStringLiteral("firmware upgrade state: UpgradeSuccess"),
                              QStringLiteral("firmware upgrade state: UpgradeFailed"),
                              QStringLiteral("firmware upgrade state: DownloadFailed")};
    QString log;
    for (QDeadlineTimer deadline(120000 * kSlowBuildFactor); !deadline.hasExpired(); QThread::msleep(200)) {
        log = ProgramLog(env);
        if (std::any_of(ends.begin(), ends.end(), [&](const QString& end) { return log.contains(end); })) break;
    }
    // The new camera object asks again and finds its firmware current.
    const QString noNew = QStringLiteral("firmware upgrade state: NoNew");
    for (QDeadlineTimer deadline(30000 * kSlowBuildFactor); !deadline.hasExpired() && !log.contains(noNew);
         QThread::msleep(200))
        log = ProgramLog(env);

    // Check, download, MD5 check (the image is stored only once it holds), upload, the wait
    // for the camera to write the image and come back, success.
    // The camera's first initialisation may run before the log file is open: its version
    // line is on the console.
    EXPECT_TRUE(program.WaitFor(QStringLiteral("GET firmware version: v1.3.1.5_build14")));
    EXPECT_EQ(MissingInOrder(log, {QStringLiteral("firmware upgrade state: Checking"),
                                   QStringLiteral("firmware upgrade state: FoundNew"),
                                   QStringLiteral("It is an important firmware update!"),
                                   QStringLiteral("firmware upgrade state: Downloading"),
                                   QStringLiteral("firmware upgrade state: Downloaded"),
                                   QStringLiteral("firmware upgrade state: Prepare"),
                                   QStringLiteral("being fireware upgrade!"),
                                   QStringLiteral("firmware upgrade state: Uploading"),
                                   QStringLiteral("UpgradeFirmwareCallBack: progress: 100, status: 1"),
                                   QStringLiteral("firmware upgrade state: Upgrading"),
                                   QStringLiteral("UpgradeFirmwareCallBack: progress: 100, status: 4"),
                                   QStringLiteral("firmware upgrade state: UpgradeSuccess")}),
              "")
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("failed its md5 check")));
    EXPECT_FALSE(log.contains(QStringLiteral("firmware upgrade state: UpgradeFailed")));
    // The camera list takes the camera back on its new firmware once it has written the
    // image, and its new task finds that firmware current.
    EXPECT_EQ(MissingInOrder(log, {QStringLiteral("firmware upgrade state: Upgrading"),
                                   QStringLiteral("GET firmware version: ") + kVersionAfter,
                                   QStringLiteral("firmware upgrade state: Checking"), noNew}),
              "");
    EXPECT_EQ(log.count(QStringLiteral("being fireware upgrade!")), 1);

    int downloads = 0;
    for (const UpgradeServer::Received& request : server.received()) downloads += request.path == "/fw.bin";
    EXPECT_EQ(downloads, 1);
    // A successful flash leaves neither the image with its version marker nor a partial download.
    // The task removes them right after it has logged its success.
    const QDir dataDir(env.FilePath(QStringLiteral("data/Zentavix/Zentavix Orlo Controller")));
    const auto stored = [&] { return QDir(dataDir.filePath(QStringLiteral("download"))).entryList(QDir::Files); };
    for (QDeadlineTimer deadline(10000 * kSlowBuildFactor); !deadline.hasExpired() && !stored().isEmpty();
         QThread::msleep(50)) {
    }
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(dataDir.entryList({QStringLiteral("*.part")}, QDir::Files), QStringList());

    EXPECT_TRUE(program.Terminate());
}

}  // namespace
