/*
 * Checks how the application object drives the shared AppSettings: its active flag, its font and
 * its single-instance id. main builds one WebcamApplication inside a temporary environment and
 * then runs the tests against it, so they share that object and the settings singleton and have to
 * set their own starting state.
 */
#include "app/webcam_application.h"
#include "log_capture.h"
#include "settings/app_settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

using Webcam::AppSettings;

// The cast holds because main constructs a WebcamApplication before it runs any test.
Webcam::WebcamApplication* App() { return static_cast<Webcam::WebcamApplication*>(QCoreApplication::instance()); }

TEST(WebcamApplicationTest, ActiveFlagFollowsApplicationState) {
    AppSettings* settings = AppSettings::Instance();
    // Starting from false makes the window's activation a real change, and the spy is created
    // afterwards so that this reset is not counted.
    settings->SetApplicationActive(false);
    QSignalSpy changes(settings, &AppSettings::applicationStateChanged);

    // The platform makes the program active when one of its windows gets the focus.
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(settings->GetApplicationActive());
    EXPECT_EQ(changes.count(), 1);

    const struct {
        Qt::ApplicationState state;
        bool active;
    } steps[] = {
        {Qt::ApplicationInactive, false}, {Qt::ApplicationActive, true},    {Qt::ApplicationHidden, false},
        {Qt::ApplicationActive, true},    {Qt::ApplicationSuspended, false}, {Qt::ApplicationInactive, false},
    };
    // The count stands at 1 here. The first five steps each flip the flag and bring it to 6; the
    // last repeats false and emits nothing.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        emit App()->applicationStateChanged(step.state);
        EXPECT_EQ(settings->GetApplicationActive(), step.active);
    }
    // Hidden after suspended and inactive after that change nothing.
    EXPECT_EQ(changes.count(), 6);
}

TEST(WebcamApplicationTest, MissingFontIsLoggedOnceAndGilroyStaysTheFont) {
    EXPECT_EQ(QGuiApplication::font().family(), QStringLiteral("Gilroy")) << "set by the constructor";

    orlo_test::LogCapture log;
    // The constructor's own font setup ran before the capture began, so the log holds only what
    // this second call writes.
    App()->SetFont();
    const QStringList lines = log.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.filter(QStringLiteral("load font")).size(), 1) << log.text().toStdString();
    const QString line = lines.filter(QStringLiteral("load font")).first();
    EXPECT_TRUE(line.endsWith(QStringLiteral("load font NotoSansCJKsc-medium failed!"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(" V webcam_application.cpp:"))) << line.toStdString();
    EXPECT_EQ(QGuiApplication::font().family(), QStringLiteral("Gilroy"));
}

TEST(WebcamApplicationTest, IdIsTheClientVersion) {
    EXPECT_EQ(App()->applicationId(), AppSettings::Instance()->getVersion());
    EXPECT_FALSE(App()->isRunning());
    EXPECT_EQ(App()->RegisteredInstances(), QList<qint64>{QCoreApplication::applicationPid()});
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/orlo-test-XXXXXX"));
    // The environment has to be in place before the application is constructed. The folder is
    // declared first, so it is removed only after the application is destroyed.
    orlo_test::SetUpEnvironment(root.path());
    ::testing::InitGoogleTest(&argc, argv);
    Webcam::WebcamApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
