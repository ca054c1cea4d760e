// The QML helper's quit bookkeeping, its menu words and report forwarders, folder URLs and
// the support page, and the toast notifier's silent setter.
#include "utilities/helper/qml_helper.h"

#include "camera/camera_previewer.h"
#include "modules/ThinkingData/data_reporter.h"
#include "posted_reports.h"
#include "settings/app_settings.h"
#include "utilities/helper/toast_notifier.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>

#include <functional>

// Stands in for the user's browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Kept in call order, so a test can tell the first opening from the second.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name "open" passed to setUrlHandler, so it must stay a
    // slot taking one QUrl, and a new name has to be changed there too.
    void open(const QUrl& url) { opened << url; }
};

namespace {

using Webcam::AppSettings;
using Webcam::CameraPreviewer;
using Webcam::DataReporter;
using Webcam::QmlHelper;

// Each accepted report as "Operation(arg, arg)".
QStringList Reports() { return orlo_test::PostedReportLines(QStringLiteral(", ")); }

// The settings, the reporter and the previewer are shared by the whole process, so what one test
// leaves in them is still there for the next. The fixture brings consent, the report list, the
// preview state and the language back to known values.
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

// Reports() is compared as an ordered list, so the preview report has to come before the closing
// one. PreviewOccupied counts as not previewing and gives the closing report alone.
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
        // Without this the second case would still find the first one's closing report in the
        // list.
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

    // Each handler reads the getter while its signal is being delivered, so a signal sent before
    // its word was replaced would record the English word and fail the comparison.
    QStringList seen;
    QObject::connect(helper, &QmlHelper::renameStrChanged, [&] { seen << "rename " + helper->renameStr(); });
    QObject::connect(helper, &QmlHelper::deleteStrChanged, [&] { seen << "delete " + helper->deleteStr(); });
    QObject::connect(helper, &QmlHelper::updateStrChanged, [&] { seen << "update " + helper->updateStr(); });
    helper->translate();
    EXPECT_EQ(seen, QStringList({"rename Umbenennen", "delete Löschen", "update Aktualisieren"}));
    // The lambdas hold seen by reference and the helper outlives this test, so a connection left
    // behind would write to a dead local on a later translate(). The check above is an EXPECT, so
    // a mismatch still reaches this line.
    QObject::disconnect(helper, nullptr, nullptr, nullptr);

    // TearDown resets the language but does not call translate(), so the shared helper's words are
    // brought back to English here.
    AppSettings::Instance()->setCurLanguage("English");
    helper->translate();
    EXPECT_EQ(helper->deleteStr(), "Delete");
}

TEST_F(QmlHelperTest, ForwardersHonourConsentExceptTheConsentAnswer) {
    // The same three calls run under both settings. quitApp joins only the second pass, as the
    // quit test covers its reports with consent given.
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

TEST(QmlHelperUrlTest, FolderUrlsBecomeDecodedLocalPaths) {
    const struct {
        const char* url;
        QString path;
    } cases[] = {
        {"file:///home/u/My%20Videos", QStringLiteral("/home/u/My Videos")},
        // A folder on a network share keeps its host in the network form.
        {"file://srv/share/v", QStringLiteral("//srv/share/v")},
        {"file:///home/u/Vid%C3%A9os/%E5%BD%95%E5%83%8F", QStringLiteral("/home/u/Vidéos/录像")},
        {"file:///home/u/100%25", QStringLiteral("/home/u/100%")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Escapes are decoded exactly once: "100%25" must end as "100%", and %C3%A9 as the single
        // letter é.
        EXPECT_EQ(QmlHelper::Instance()->urlToLocalPath(QUrl(QString::fromUtf8(c.url))), c.path);
    }
    // The dialog starts where the stored path is, whatever characters it holds.
    for (const QString& path : {QStringLiteral("/home/u/My Videos"), QStringLiteral("/home/u/Vidéos/录像"),
                                QStringLiteral("/home/u/a#b?c"), QStringLiteral("//srv/share/v")}) {
        SCOPED_TRACE(path.toStdString());
        // Pasted unescaped into a URL, "a#b?c" would lose everything from the '#' on as a
        // fragment, so the round trip holds only if such characters are escaped.
        const QUrl url = QmlHelper::Instance()->localPathToUrl(path);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(QmlHelper::Instance()->urlToLocalPath(url), path);
    }
}

TEST(QmlHelperUrlTest, SupportPageOpensTheConfiguredAddress) {
    UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    // A value inherited from the environment would hide the default address that the first call is
    // meant to open.
    qunsetenv("ORLO_SUPPORT_PAGE_URL");
    QmlHelper::Instance()->openSupportPage();
    qputenv("ORLO_SUPPORT_PAGE_URL", "https://help.example.invalid/orlo");
    QmlHelper::Instance()->openSupportPage();
    qunsetenv("ORLO_SUPPORT_PAGE_URL");
    // Removed before the ASSERT below, which leaves the function on failure and would skip any
    // cleanup after it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_TRUE(browser.opened.at(0).host().endsWith(QStringLiteral(".invalid")));
    EXPECT_EQ(browser.opened.at(1), QUrl(QStringLiteral("https://help.example.invalid/orlo")));
}

TEST(ToastNotifierTest, SettingTheTextEmitsNothing) {
    Webcam::ToastNotifier* notifier = Webcam::ToastNotifier::Instance();
    QSignalSpy changed(notifier, &Webcam::ToastNotifier::toastDescChanged);
    notifier->setToastDesc("Screenshot failed!");
    // The second call repeats the text, so neither a change nor a repeat may emit the signal.
    notifier->setToastDesc("Screenshot failed!");
    EXPECT_EQ(notifier->toastDesc(), "Screenshot failed!");
    EXPECT_EQ(changed.count(), 0);
}

}  // namespace

#include "tst_qml_helper.moc"
