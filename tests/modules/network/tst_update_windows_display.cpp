// The update and About windows on a real X display, clicked through XTest: an important
// client release offered by a loopback service opens the update window, "Remind me later"
// postpones it by a day, and the About popup's consent box switches usage reporting off.
#include "modules/ThinkingData/data_reporter.h"
#include "modules/network/client_upgrade_task.h"
#include "settings/app_settings.h"
#include "upgrade_server.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// X11's macro would replace the task's state of that name.
#undef None

#include <memory>

namespace {

using orlo_test::UpgradeServer;
using orlo_test::WaitUntil;
using Webcam::AppSettings;
using Webcam::ClientUpgradeTask;

// A real click of the X server's first button in the middle of the item.
void Click(QQuickItem* item) {
    // Other tests may have windows on the same display: ours goes on top first.
    item->window()->raise();
    QCoreApplication::processEvents();
    const QPointF centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2));
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), &XCloseDisplay);
    ASSERT_TRUE(display);
    XTestFakeMotionEvent(display.get(), -1, qRound(centre.x()), qRound(centre.y()), CurrentTime);
    XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
    XFlush(display.get());
}

QQuickItem* Child(QObject* parent, const char* name) {
    return parent->findChild<QQuickItem*>(QString::fromLatin1(name));
}

class UpdateWindowsDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ORLO_UPGRADE_API_BASE", server_.base().toUtf8());
        UpgradeServer::Reply offer;
        offer.body = UpgradeServer::Offer("99.0.0", "https://download.invalid/setup", true,
                                          R"({"en_us":{"note":"Faster start\nFewer bugs"}})");
        server_.setReply(offer);
        ClientUpgradeTask::Instance()->SetFoundNewDelay(10);
        QQmlComponent component(&engine_, QUrl::fromLocalFile(QStringLiteral(ORLO_SCENE)));
        scene_.reset(component.create());
        ASSERT_TRUE(scene_) << component.errorString().toStdString();
    }

    QQuickWindow* Window(const char* property) const {
        return qvariant_cast<QQuickWindow*>(scene_->property(property));
    }

    UpgradeServer server_;
    QQmlEngine engine_;
    std::unique_ptr<QObject> scene_;
};

TEST_F(UpdateWindowsDisplayTest, ImportantReleaseOpensTheWindowAndRemindMeLaterPostponesIt) {
    ClientUpgradeTask* task = ClientUpgradeTask::Instance();
    QQuickWindow* window = Window("appUpdateWin");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());

    task->checkNewVersion();
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(Child(window, "updateTitle")->property("text").toString(),
              QStringLiteral("Zentavix Orlo Controller important update - v99.0.0"));

    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    Click(Child(window, "updateLaterButton"));
    ASSERT_TRUE(WaitUntil([&] { return !window->isVisible(); }, 10000));
    const QString stored = AppSettings::Instance()->GetAppIgnoreTime();
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));

    // The next check within a day finds the release again but opens no window.
    task->setState(ClientUpgradeTask::None);
    task->checkNewVersion();
    ASSERT_TRUE(WaitUntil([&] { return task->state() == ClientUpgradeTask::FoundNew; }, 10000));
    EXPECT_EQ(server_.count(), 2u);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UpdateWindowsDisplayTest, AboutConsentBoxSwitchesUsageReportingOff) {
    AppSettings::Instance()->setEnableReportData(true);
    QQuickWindow* window = Window("aboutWindow");
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QObject* about = qvariant_cast<QObject*>(scene_->property("about"));
    ASSERT_TRUE(about);
    QMetaObject::invokeMethod(about, "open");
    ASSERT_TRUE(WaitUntil([&] { return about->property("opened").toBool(); }));
    auto* box = qvariant_cast<QQuickItem*>(about->property("consentBox"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->property("checked").toBool());

    Webcam::DataReporter::Instance()->ClearPostedReports();
    Click(box);
    ASSERT_TRUE(WaitUntil([&] { return !AppSettings::Instance()->enableReportData(); }, 10000));
    EXPECT_FALSE(box->property("checked").toBool());
    const auto reports = Webcam::DataReporter::Instance()->PostedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].operation, QStringLiteral("ReportAboutCollectionClickEvent"));
    EXPECT_EQ(reports[0].arguments, (QVariantList{true, false}));

    // Reporting is off from now on.
    Webcam::DataReporter::Instance()->ReportCloseAppEvent("preference");
    EXPECT_EQ(Webcam::DataReporter::Instance()->PostedReports().size(), 1u);
}

}  // namespace
