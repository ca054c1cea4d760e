// The firmware windows on a real X display over the simulated camera and a loopback upgrade
// service, clicked through XTest: download and update from the More Settings row with the
// progress window following the flash to its end, and a download the service refuses,
// started from the firmware update window, that ends in a window "Done" can close.
#include "firmware_flow_fixture.h"

#include "xtest_click.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// X11's macro would replace the task's state of that name.
#undef None

namespace {

using orlo_test::FirmwareImage;
using orlo_test::WaitUntil;
using Webcam::FirmwareUpgradeTask;

// A little over two upload pieces: the upload reports 33, 66 and 100 %.
constexpr int kImagePayload = 1048577 - 16;

class FirmwareWindowsDisplayTest : public orlo_test::FirmwareFlowTest {
protected:
    void SetUp() override {
        FirmwareFlowTest::SetUp();
        if (HasFatalFailure()) return;
        QQmlComponent component(&engine_, QUrl::fromLocalFile(QStringLiteral(ORLO_SCENE)));
        scene_.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(scene_) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scene_.get()));
    }

    void TearDown() override {
        scene_.reset();
        FirmwareFlowTest::TearDown();
    }

    QObject* Object(const char* property) const { return qvariant_cast<QObject*>(scene_->property(property)); }
    QQuickItem* Item(QObject* parent, const char* property) const {
        return qvariant_cast<QQuickItem*>(parent->property(property));
    }
    static QString Text(QQuickItem* item) { return item->property("text").toString(); }

    // A real click of the first button in the middle of the item, its window on top. A window
    // just shown may still grow to its content and move the item, so the click waits until
    // the item stays put.
    static void Click(QQuickItem* item) {
        ASSERT_TRUE(item && item->isVisible());
        item->window()->raise();
        const auto centreOf = [item] { return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)); };
        QPointF centre = centreOf();
        ASSERT_TRUE(WaitUntil([&] {
            QTest::qWait(50);
            const QPointF now = centreOf();
            const bool settled = now == centre;
            centre = now;
            return settled;
        }));
        ASSERT_TRUE(orlo_test::XTestClick(qRound(centre.x()), qRound(centre.y()))) << "no XTest on the display";
    }

    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> scene_;
};

TEST_F(FirmwareWindowsDisplayTest, RowDownloadsAndUpdatesAndTheWindowFollowsTheFlashToDone) {
    Offer(FirmwareImage(kImagePayload));
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::FoundNew));
    QObject* row = Object("row");
    ASSERT_TRUE(WaitUntil([&] { return row->property("state").toString() == QLatin1String("canDownload"); }));

    Click(Item(row, "downloadButton"));
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloaded));
    ASSERT_TRUE(WaitUntil([&] { return row->property("state").toString() == QLatin1String("canUpgrade"); }));

    // As in the program, the upload goes on only once the camera list has let the camera go
    // (virtual time would otherwise be quicker than the list).
    std::mutex mutex;
    std::condition_variable gone_cv;
    bool gone = false;
    // Connections that capture this test's locals end with it.
    QObject scope;
    QObject::connect(
        task.data(), &FirmwareUpgradeTask::upgradeStateChanged, &scope,
        [&](long progress, FirmwareUpgradeStatus status) {
            if (status != FirmwareUpgradeStatus::Uploading || progress != 0) return;
            std::unique_lock<std::mutex> lock(mutex);
            gone_cv.wait_for(lock, std::chrono::seconds(10), [&] { return gone; });
        },
        Qt::DirectConnection);
    QObject::connect(controller_, &Webcam::CameraController::cameraListChanged, &scope, [&] {
        std::lock_guard<std::mutex> lock(mutex);
        gone = gone || Published() == nullptr;
        gone_cv.notify_all();
    });
    std::vector<long> progress;
    QObject::connect(task.data(), &FirmwareUpgradeTask::upgradeProgressChanged, &scope,
                     [&] { progress.push_back(task->upgradeProgress()); });
    std::vector<QString> titles;
    auto* window = qobject_cast<QQuickWindow*>(Object("row")->property("progressWindow").value<QObject*>());
    ASSERT_TRUE(window);
    QQuickItem* title = Item(window, "titleText");
    QObject::connect(task.data(), &FirmwareUpgradeTask::stateChanged, &scope,
                     [&] { titles.push_back(Text(title)); });

    Click(Item(row, "updateButton"));
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    ASSERT_TRUE(WaitUntil([&] { return task.isNull(); }, 20000)) << "the task ends itself after the upgrade";

    EXPECT_EQ(Text(title), QStringLiteral("Firmware upgrade successfully"));
    EXPECT_TRUE(std::find(titles.begin(), titles.end(), QStringLiteral("Uploading firmware...")) != titles.end());
    EXPECT_TRUE(std::find(titles.begin(), titles.end(), QStringLiteral("Upgrading...")) != titles.end());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 50) << "the upload fills the bar to half";
    ASSERT_TRUE(WaitUntil([&] { return Item(window, "bar")->property("value").toDouble() == 1.0; }));
    EXPECT_EQ(Text(Item(window, "percent")), QStringLiteral("100%"));
    QQuickItem* done = Item(window, "doneButton");
    EXPECT_TRUE(done->isEnabled());
    QTest::qWait(100);
    Click(done);
    EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
}

TEST_F(FirmwareWindowsDisplayTest, RefusedDownloadShowsTheFailureAndClosesOnDone) {
    // Newer than what the camera may already carry from an earlier test's flash.
    Offer(FirmwareImage(4096), "1.3.1.5_build16");
    server_.setReplyFor("/fw.bin", {404, "not here", "text/plain"});
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::FoundNew));

    auto* updateWin = qobject_cast<QQuickWindow*>(Object("firmwareUpdateWin"));
    auto* progressWin = qobject_cast<QQuickWindow*>(Object("firmwareDownloadProgress"));
    ASSERT_TRUE(updateWin && progressWin);
    updateWin->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(updateWin));
    Click(Item(updateWin, "downloadButton"));
    ASSERT_TRUE(WaitUntil([&] { return progressWin->isVisible(); }));
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::DownloadFailed));

    EXPECT_EQ(Text(Item(progressWin, "titleText")), QStringLiteral("Download failed"));
    EXPECT_TRUE(Item(progressWin, "warning")->isVisible());
    QQuickItem* done = Item(progressWin, "doneButton");
    ASSERT_TRUE(done->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(progressWin));
    Click(done);
    EXPECT_TRUE(WaitUntil([&] { return !progressWin->isVisible(); }));
    EXPECT_TRUE(Published()) << "nothing was flashed";
}

}  // namespace
