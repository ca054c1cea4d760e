// The firmware windows on a real X display over the simulated camera and a loopback upgrade
// service, clicked through XTest: download and update from the More Settings row with the
// progress window following the flash to its end, and a download the service refuses,
// started from the firmware update window, that ends in a window "Done" can close. Then the
// program's root file: an important update downloaded from its More Settings row puts the
// progress window on screen before the flash touches the camera.
#include "firmware_flow_fixture.h"

#include "app/webcam_application.h"
#include "app_settings_test_peer.h"
#include "xtest_click.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include <atomic>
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

// A real click of the first button in the middle of the item, its window on top. A window
// just shown may still grow to its content and move the item, so the click waits until
// the item stays put.
void Click(QQuickItem* item) {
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

    // Connections that capture this test's locals end with it.
    QObject scope;
    UploadWaitsForTheListToLetGo(task.data(), &scope);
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

// The program's own root file over the same camera and service: its main window with the
// More Settings tab, and its firmware windows.
class FirmwareRootDisplayTest : public orlo_test::FirmwareFlowTest {
protected:
    void SetUp() override {
        FirmwareFlowTest::SetUp();
        if (HasFatalFailure()) return;
        // A returning user who answered the consent question, finished the beginner guide,
        // and a moment ago put the important update off: it is not announced again today.
        Webcam::AppSettingsTestPeer::SetValue(QStringLiteral("update/cur_client_version"), QStringLiteral("v0.0.0"));
        Webcam::AppSettingsTestPeer::SetValue(QStringLiteral("enable_beginner_guide"), false);
        Webcam::AppSettings::Instance()->setFirmwareIgnoreUpdateTime();
        // The screens' fonts, as the program registers them.
        Webcam::WebcamApplication::SetFont();
        engine_ = std::make_unique<QQmlApplicationEngine>();
        engine_->rootContext()->setContextProperty(QStringLiteral("appDir"), QCoreApplication::applicationDirPath());
        engine_->rootContext()->setContextProperty(QStringLiteral("framelessMainWindow"), false);
        controller_->SetEngine(engine_.get());
        Webcam::AppSettings::Instance()->SetEngine(engine_.get());
        engine_->load(QUrl(QStringLiteral("qrc:/qml/qml/webcam.qml")));
        ASSERT_EQ(engine_->rootObjects().size(), 1);
        root_ = engine_->rootObjects().first();
        mainWin_ = Window("mainWin");
        ASSERT_TRUE(mainWin_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWin_));
    }

    void TearDown() override {
        controller_->SetEngine(nullptr);
        Webcam::AppSettings::Instance()->SetEngine(nullptr);
        engine_.reset();
        FirmwareFlowTest::TearDown();
    }

    QQuickWindow* Window(const char* name) const { return root_->findChild<QQuickWindow*>(QLatin1String(name)); }
    QQuickItem* Item(const char* name) const { return Find(mainWin_->contentItem(), QLatin1String(name)); }
    // Through the visual tree: an item's QObject parent need not be its parent item.
    static QQuickItem* Find(QQuickItem* item, const QString& name) {
        if (item->objectName() == name) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = Find(child, name)) return found;
        return nullptr;
    }

    // Turns the mouse wheel over the flickable until the item lies whole inside its view.
    static void ScrollTo(QQuickItem* flickable, QQuickItem* item) {
        const auto inView = [&] {
            const QPointF at = item->mapToItem(flickable, QPointF(0, 0));
            return at.y() >= 0 && at.y() + item->height() <= flickable->height();
        };
        const QPointF centre = flickable->mapToGlobal(QPointF(flickable->width() / 2, flickable->height() / 2));
        for (int notch = 0; notch < 40 && !inView(); ++notch) {
            ASSERT_TRUE(orlo_test::XTestWheel(qRound(centre.x()), qRound(centre.y()), true));
            // The view glides after a notch: the next one waits until it rests.
            qreal contentY = -1;
            ASSERT_TRUE(WaitUntil([&] {
                QTest::qWait(30);
                const qreal now = flickable->property("contentY").toReal();
                const bool resting = now == contentY && !flickable->property("moving").toBool();
                contentY = now;
                return resting;
            }));
        }
        ASSERT_TRUE(inView()) << "the wheel never brought the item into view";
    }

    std::unique_ptr<QQmlApplicationEngine> engine_;
    QObject* root_ = nullptr;
    QQuickWindow* mainWin_ = nullptr;
};

// The order of the progress window's first drawn frame and the flash's first step, the
// camera's switch to its update mode, on one clock; the camera is held at that step until
// the test lets it go. The state is shared with the camera's observer, which may still be
// running on a camera thread when the test ends.
class FirstFlashStepHold {
public:
    explicit FirstFlashStepHold(sim::SimCamera& camera) : camera_(camera), order_(std::make_shared<Order>()) {
        camera_.SetRequestObserver([order = order_](const sim::SimRequest& request) {
            if (request.channel != sim::SimChannel::ExtensionUnit || request.op != sim::SimOp::Set ||
                request.id != kSwitchToUpdateMode || order->flash != 0)
                return;
            order->flash = ++order->clock;
            std::unique_lock<std::mutex> lock(order->mutex);
            order->released_cv.wait_for(lock, std::chrono::seconds(30), [&] { return order->released; });
        });
    }
    ~FirstFlashStepHold() {
        Release();
        camera_.SetRequestObserver(nullptr);
    }
    void Release() {
        std::lock_guard<std::mutex> lock(order_->mutex);
        order_->released = true;
        order_->released_cv.notify_all();
    }
    // Notes a frame of the window; only its first counts.
    void FrameDrawn() {
        int none = 0;
        order_->drawn.compare_exchange_strong(none, ++order_->clock);
    }
    // When each came; 0 while it has not.
    int drawn() const { return order_->drawn; }
    int flash() const { return order_->flash; }

private:
    static constexpr std::uint32_t kSwitchToUpdateMode = 17;
    struct Order {
        std::atomic<int> clock{0};
        std::atomic<int> drawn{0};
        std::atomic<int> flash{0};
        std::mutex mutex;
        std::condition_variable released_cv;
        bool released = false;
    };
    sim::SimCamera& camera_;
    std::shared_ptr<Order> order_;
};

// An important update that the user downloads from the firmware row of More Settings (the
// update window stays away: it was put off) is flashed as soon as it is there, and the
// progress window that tells the user to keep the camera plugged in is on screen first.
TEST_F(FirmwareRootDisplayTest, ImportantUpdateFromTheRowShowsTheProgressWindowBeforeTheFlash) {
    Offer(FirmwareImage(kImagePayload), orlo_test::kOfferedVersion, true);
    QPointer<FirmwareUpgradeTask> task = CheckedTask();
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::FoundNew));
    ASSERT_TRUE(task->importantUpdate());
    QQuickWindow* updateWin = Window("firmwareUpdateWin");
    QQuickWindow* progressWin = Window("firmwareDownloadProgress");
    ASSERT_TRUE(updateWin && progressWin);
    EXPECT_FALSE(updateWin->isVisible());

    FirstFlashStepHold hold(*device_);
    QObject scope;
    QObject::connect(progressWin, &QQuickWindow::frameSwapped, &scope, [&hold] { hold.FrameDrawn(); },
                     Qt::DirectConnection);

    // More Settings, then down to the firmware row, and its download button.
    Click(Item("tab2"));
    QQuickItem* panel = Item("moreSettingsPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(WaitUntil([&] { return panel->isVisible(); }));
    QQuickItem* download = Item("otaDownload");
    ASSERT_TRUE(download);
    ASSERT_TRUE(WaitUntil([&] { return download->isVisible(); })) << "the row offers no download";
    ScrollTo(panel, download);
    if (HasFatalFailure()) return;
    Click(download);
    ASSERT_TRUE(WaitState(task, FirmwareUpgradeTask::Downloading));
    ASSERT_TRUE(WaitUntil([&] { return hold.flash() != 0; }, 20000)) << "the flash never started";

    EXPECT_NE(hold.drawn(), 0) << "the progress window was never drawn";
    EXPECT_LT(hold.drawn(), hold.flash()) << "the flash started before the progress window was on screen";
    EXPECT_TRUE(progressWin->isVisible());
    EXPECT_EQ(progressWin->property("upgradeTask").value<QObject*>(), task.data());
    // At the first step nothing of the image has gone to the camera yet.
    EXPECT_TRUE(device_->Requests({sim::SimChannel::UsbControl, std::nullopt, std::nullopt}).empty());
    EXPECT_TRUE(device_->Requests({sim::SimChannel::UsbBulk, std::nullopt, std::nullopt}).empty());
    QQuickItem* title = qvariant_cast<QQuickItem*>(progressWin->property("titleText"));
    QQuickItem* description = qvariant_cast<QQuickItem*>(progressWin->property("description"));
    ASSERT_TRUE(WaitUntil([&] { return title->property("text").toString() == "Prepare for firmware uploading..."; }));
    EXPECT_EQ(description->property("text").toString(), QStringLiteral("Please keep the webcam connected."));
    // What the user sees at that moment.
    const QRect frame = progressWin->frameGeometry();
    const QImage screen = progressWin->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    screen.save(QStringLiteral(ORLO_OUTPUT_DIR "/firmware_progress_before_flash.png"));
    EXPECT_GT(screen.size().width(), 0);

    // The flash goes on once the camera list has let the camera go, as in the program.
    UploadWaitsForTheListToLetGo(task.data(), &scope);
    hold.Release();
    ASSERT_TRUE(WaitUntil([&] { return task.isNull(); }, 20000)) << "the task ends itself after the upgrade";
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Firmware upgrade successfully"));
}

}  // namespace
