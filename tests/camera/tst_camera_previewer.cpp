// The previewer as the camera model and the language code reach it.
#include "camera/camera_previewer.h"

#include "controller/camera_controller.h"
#include "log_capture.h"
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Webcam::AppSettings;
using Webcam::CameraPreviewer;

TEST(CameraPreviewerTest, OneObjectStartingClosedAndLandscape) {
    CameraPreviewer* previewer = CameraPreviewer::Instance();
    EXPECT_EQ(previewer, CameraPreviewer::Instance());
    EXPECT_EQ(previewer->state(), CameraPreviewer::PreviewNull);
    EXPECT_FALSE(previewer->isVerticalResolution());
    EXPECT_FALSE(previewer->onRecording());
    EXPECT_EQ(previewer->property("state").value<CameraPreviewer::PreviewState>(), CameraPreviewer::PreviewNull);
}

TEST(CameraPreviewerTest, TranslateTakesTheInstalledCatalogue) {
    QTemporaryDir folder;
    AppSettings settings(folder.path());
    auto owner = std::make_unique<QObject>();
    settings.InstallTranslators("de", owner.get());
    CameraPreviewer::Instance()->translate();
    EXPECT_EQ(CameraPreviewer::texts().recordingFailed, QString::fromUtf8("Aufnahme fehlgeschlagen!"));
    EXPECT_EQ(CameraPreviewer::texts().screenshotSaved, QString::fromUtf8("Screenshot gespeichert unter "));

    owner.reset();  // removes the translators
    EXPECT_EQ(CameraPreviewer::texts().recordingFailed, QString::fromUtf8("Aufnahme fehlgeschlagen!"))
        << "kept until the next translate";
    CameraPreviewer::Instance()->translate();
    EXPECT_EQ(CameraPreviewer::texts().recordingFailed, "Recording failed!");
    EXPECT_EQ(CameraPreviewer::texts().videoSaved, "Video has been saved to ");
}

TEST(CameraPreviewerTest, CloseAndResetWithoutAPreviewOnlyLog) {
    orlo_test::LogCapture log;
    CameraPreviewer::Instance()->closePreview();
    CameraPreviewer::Instance()->resetPreviewer();
    EXPECT_TRUE(log.contains("closePreview: 0"));
    EXPECT_FALSE(log.contains("close Preview"));
    EXPECT_TRUE(log.contains("reset previewer"));
    EXPECT_EQ(CameraPreviewer::Instance()->state(), CameraPreviewer::PreviewNull);
}

}  // namespace
