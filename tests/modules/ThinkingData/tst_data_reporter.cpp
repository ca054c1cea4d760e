// The usage reporter as the camera model reaches it: consent, the current camera, and
// what an accepted report carries.
#include "modules/ThinkingData/data_reporter.h"

#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "log_capture.h"
#include "port/sim/sim_backend.h"
#include "settled_controller.h"
#include "settings/app_settings.h"

#include <gtest/gtest.h>

namespace {

using Webcam::AppSettings;
using Webcam::CameraController;
using Webcam::CameraZenta;
using Webcam::DataReporter;

// Works on process-wide singletons, so a camera, a consent setting or a posted report left by one
// test would still be there in the next; set-up and tear-down therefore both clear the list.
class DataReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::InstallSimBackend();
        orlo_test::SettledController();
        DataReporter::Instance()->ClearPostedReports();
    }
    void TearDown() override {
        // The tests that withdraw consent don't restore it themselves, so it is given back here,
        // even after a failed assertion.
        AppSettings::Instance()->setEnableReportData(true);
        CameraController::Instance()->setCamera(nullptr);
        // Comes after the camera is dropped, so that a report caused by that doesn't stay in the
        // list either.
        DataReporter::Instance()->ClearPostedReports();
    }

    // A current camera; its connection report is not what the tests look at.
    static void SelectCamera() {
        CameraController::Instance()->setCamera(std::make_shared<CameraZenta>("not-listed"));
        DataReporter::Instance()->ClearPostedReports();
    }
    static std::vector<DataReporter::PostedReport> Posted() { return DataReporter::Instance()->PostedReports(); }
};

TEST_F(DataReporterTest, AcceptedReportsKeepTheirArguments) {
    SelectCamera();
    DataReporter::Instance()->ReportZoomEvent("wheel", 100, 250);
    DataReporter::Instance()->ReportAdjustImageEvent(true);
    const auto posted = Posted();
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].operation, "ReportZoomEvent");
    EXPECT_EQ(posted[0].arguments, (QVariantList{QString("wheel"), 100, 250}));
    EXPECT_EQ(posted[1].operation, "ReportAdjustImageEvent");
    EXPECT_EQ(posted[1].arguments, (QVariantList{true}));
}

TEST_F(DataReporterTest, NothingWithoutConsentOrCamera) {
    orlo_test::LogCapture log;
    // No camera has been selected yet: the report is dropped and the log says so.
    DataReporter::Instance()->ReportAdjustImageEvent(false);
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(log.contains("NULLPTR!!!"));

    SelectCamera();
    // With a camera now present, the missing consent is what keeps the list empty.
    AppSettings::Instance()->setEnableReportData(false);
    DataReporter::Instance()->ReportZoomEvent("wheel", 1, 2);
    DataReporter::Instance()->ReportAdjustImageEvent(false);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(DataReporterTest, PreviewOffNeedsNoCameraPreviewOnDoes) {
    DataReporter::Instance()->ReportPreviewChangeEvent("camera_disconnected", false);
    // Dropped for want of a camera, so the one report left is the "off" one, with false as its
    // second argument.
    DataReporter::Instance()->ReportPreviewChangeEvent("", true);
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0].arguments, (QVariantList{QString("camera_disconnected"), false}));

    SelectCamera();
    DataReporter::Instance()->ReportPreviewChangeEvent("", true);
    // SelectCamera() emptied the list, so this one report is the new "on" one.
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0].arguments, (QVariantList{QString(), true}));
    AppSettings::Instance()->setEnableReportData(false);
    DataReporter::Instance()->ReportPreviewChangeEvent("others", false);
    // Still the one report from before: without consent even "off", which needs no camera, adds
    // nothing.
    EXPECT_EQ(Posted().size(), 1u);
}

}  // namespace
