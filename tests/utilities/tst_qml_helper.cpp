// The QML helper's quit bookkeeping, its menu words and report forwarders, and the toast
// notifier's silent setter.
#include "utilities/helper/qml_helper.h"

#include "camera/camera_previewer.h"
#include "modules/ThinkingData/data_reporter.h"
#include "posted_reports.h"
#include "settings/app_settings.h"
#include "utilities/helper/toast_notifier.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <functional>

namespace {

using Webcam::AppSettings;
using Webcam::CameraPreviewer;
using Webcam::DataReporter;
using Webcam::QmlHelper;

// Each accepted report as "Operation(arg, arg)".
QStringList Reports() { return orlo_test::PostedReportLines(QStringLiteral(", ")); }

class QmlHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppSettings::Instance()->setEnableReportData(true);
        DataReporter::Instance()->ClearPostedReports();
    }
    void TearDown() override {
        CameraPreviewer::Instance()->setState(CameraPreviewer::PreviewClosed);
        AppSettings::Instance()->setCurLanguage("English");
        AppSettings::Instance()->setEnableReportData(true);
    }
};

TEST_F(QmlHelperTest, QuitReportsPreviewOffFirstOnlyWhilePreviewing) {
    const struct {
        CameraPreviewer::PreviewState state;
        const char* reason;
        QStringList expected;
    } cases[] = {
        {CameraPreviewer::PreviewClosed, "preference", {"ReportCloseAppEvent(preference)"}},
        {CameraPreviewer::PreviewOccupied, "system_tray", {"ReportCloseAppEvent(system_tray)"}},
        {CameraPreviewer::Previewing,
         "preference",
         {"ReportPreviewChangeEvent(app_closed, false)", "ReportCloseAppEvent(preference)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        DataReporter::Instance()->ClearPostedReports();
        CameraPreviewer::Instance()->setState(c.state);
        QmlHelper::Instance()->quitApp(QString::fromLatin1(c.reason));
        EXPECT_EQ(Reports(), c.expected);
    }
}

TEST_F(QmlHelperTest, TranslateEmitsEachWordOnceInTheNewLanguage) {
    QmlHelper* helper = QmlHelper::Instance();
    ASSERT_EQ(helper->renameStr(), "Rename");
    AppSettings::Instance()->setCurLanguage("de");

    QStringList seen;
    QObject::connect(helper, &QmlHelper::renameStrChanged, [&] { seen << "rename " + helper->renameStr(); });
    QObject::connect(helper, &QmlHelper::deleteStrChanged, [&] { seen << "delete " + helper->deleteStr(); });
    QObject::connect(helper, &QmlHelper::updateStrChanged, [&] { seen << "update " + helper->updateStr(); });
    helper->translate();
    EXPECT_EQ(seen, QStringList({"rename Umbenennen", "delete Löschen", "update Aktualisieren"}));
    QObject::disconnect(helper, nullptr, nullptr, nullptr);

    AppSettings::Instance()->setCurLanguage("English");
    helper->translate();
    EXPECT_EQ(helper->deleteStr(), "Delete");
}

TEST_F(QmlHelperTest, ForwardersHonourConsentExceptTheConsentAnswer) {
    const std::function<void()> calls[] = {
        [] { QmlHelper::Instance()->reportGestureGuideVisibleChangeEvent(true); },
        [] { QmlHelper::Instance()->reportShowAboutCollectionWinEvent(false); },
        [] { QmlHelper::Instance()->reportWhetherAllowDataCollectionEvent(true, false); },
    };
    for (auto& call : calls) call();
    EXPECT_EQ(Reports(), QStringList({"ReportGestureTutorialEvent(true)", "ReportShowAboutCollectionWindowEvent(false)",
                                      "ReportAboutCollectionClickEvent(true, false)"}));

    DataReporter::Instance()->ClearPostedReports();
    AppSettings::Instance()->setEnableReportData(false);
    for (auto& call : calls) call();
    QmlHelper::Instance()->quitApp("preference");
    EXPECT_EQ(Reports(), QStringList({"ReportAboutCollectionClickEvent(true, false)"}));
}

TEST(ToastNotifierTest, SettingTheTextEmitsNothing) {
    Webcam::ToastNotifier* notifier = Webcam::ToastNotifier::Instance();
    QSignalSpy changed(notifier, &Webcam::ToastNotifier::toastDescChanged);
    notifier->setToastDesc("Screenshot failed!");
    notifier->setToastDesc("Screenshot failed!");
    EXPECT_EQ(notifier->toastDesc(), "Screenshot failed!");
    EXPECT_EQ(changed.count(), 0);
}

}  // namespace
