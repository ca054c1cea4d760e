// The offered preview formats over the simulated camera: the list per camera, the entry a
// reported resolution adds, the user's choice, and the list as QML receives it.
#include "previewer_test_support.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSequentialIterable>
#include <QSignalSpy>
#include <QTest>

namespace {

using orlo_test::LogCapture;
using Webcam::CameraPreviewer;
using Webcam::FormatType;
using Webcam::PreviewFormat;
using Webcam::TestSurface;

class PreviewFormatsTest : public orlo_test::PreviewerTest {};

// Each row sets a camera, rebuilds the list from either a reported format or a type, and compares
// the whole result: names, current index, frame rates and one signal of each kind. The rows are
// checked against a list sorted by falling width, with a size of equal width placed behind the row
// it shares the width with, as 1280x960 behind 1280x720.
TEST_F(PreviewFormatsTest, ListPerCameraAndTheEntryOfAReportedResolution) {
    // Landscape and VerticalSmart use the default firmware of CameraSetup. The other two camera
    // shapes need an older version string, because the list depends on the firmware as well as on
    // the orientation.
    enum class Shape { None, Landscape, OldLandscape, VerticalSmart, VerticalPlain };
    struct Case {
        const char* what;
        Shape camera;
        int width, height;  // a reported format, or 0 to ask for type
        FormatType type;
        QStringList names;
        int index;
        // Expected rate of the first entry, which is 3840x2160 in every row. The last entry is
        // expected at 30 whatever the camera.
        int uhd_rate;
    };
    const QStringList landscape = {"3840x2160", "1920x1080", "1280x720"};
    const Case cases[] = {
        {"no camera", Shape::None, 0, 0, Webcam::Format1920x1080, landscape, 1, 30},
        {"no 4K at 30 fps", Shape::OldLandscape, 0, 0, Webcam::Format1920x1080, landscape, 1, 25},
        {"vertical with smart adjustment", Shape::VerticalSmart, 0, 0, Webcam::Format1080x1920,
         {"3840x2160", "1920x1080", "1280x720", "1080x1920", "736x1280"}, 3, 30},
        {"vertical without smart adjustment", Shape::VerticalPlain, 0, 0, Webcam::Format736x1280,
         {"3840x2160", "1920x1080", "1280x720", "1088x1920", "736x1280"}, 4, 30},
        {"detected 2560x1440", Shape::Landscape, 2560, 1440, Webcam::FormatOther,
         {"3840x2160", "2560x1440", "1920x1080", "1280x720"}, 1, 30},
        {"detected 1280x960 after the row of its width", Shape::Landscape, 1280, 960, Webcam::FormatOther,
         {"3840x2160", "1920x1080", "1280x720", "1280x960"}, 3, 30},
        {"a listed size adds nothing", Shape::Landscape, 1920, 1080, Webcam::FormatOther, landscape, 1, 30},
        {"portrait size on a landscape camera", Shape::Landscape, 0, 0, Webcam::Format1080x1920,
         {"3840x2160", "1920x1080", "1280x720", "1080x1920"}, 3, 30},
        {"the other portrait size", Shape::VerticalSmart, 0, 0, Webcam::Format1088x1920,
         {"3840x2160", "1920x1080", "1280x720", "1088x1920", "1080x1920", "736x1280"}, 3, 30},
        {"an unknown type", Shape::Landscape, 0, 0, Webcam::FormatOther, landscape, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The camera of the row before is dropped first, so the "no camera" row really has none
        // and the other rows do not inherit its firmware or orientation.
        Webcam::CameraController::Instance()->setCamera(nullptr);
        if (c.camera != Shape::None) {
            CameraSetup setup;
            if (c.camera == Shape::OldLandscape) setup.firmware = "v1.1.3.5_build14";
            if (c.camera == Shape::VerticalPlain) setup.firmware = "v1.2.0.0_build3";
            setup.vertical = c.camera == Shape::VerticalSmart || c.camera == Shape::VerticalPlain;
            NewCamera(setup);
        }
        // The spies start after the camera is in place, so signals caused by the change of camera
        // are not counted as those of the rebuild.
        QSignalSpy list(previewer_, &CameraPreviewer::supportFormatChanged);
        QSignalSpy index(previewer_, &CameraPreviewer::curFormatIndexChanged);
        // A width of 0 leaves the reported format null, and the rebuild then goes by the type
        // alone.
        auto reported = c.width ? CameraPreviewer::MakePreviewFormat(c.width, c.height) : nullptr;
        Peer::Rebuild(*previewer_, reported, c.type);

        EXPECT_EQ(FormatNames(*previewer_), c.names);
        EXPECT_EQ(previewer_->curFormatIndex(), c.index);
        EXPECT_EQ(previewer_->supportFormat().front()->frameRate(), c.uhd_rate);
        EXPECT_EQ(previewer_->supportFormat().back()->frameRate(), 30);
        EXPECT_EQ(list.count(), 1);
        EXPECT_EQ(index.count(), 1);
        // A reported size that is already a standard row adds no object, so identity is checked
        // just for the inserted ones. Comparing pointers shows that the list holds the reported
        // format itself and not an equal copy.
        if (reported && !landscape.contains(reported->name())) {
            EXPECT_EQ(previewer_->supportFormat()[c.index], reported.get()) << "the reported object itself";
        }
    }
}

// The list starts as 3840x2160, 2560x1440, 1920x1080, 1280x720 with the detected entry current at
// index 1. Choosing another entry removes the detected one, so indices behind it move up by one.
TEST_F(PreviewFormatsTest, ChoosingAnEntryDropsTheDetectedOneAndTellsIf4K) {
    NewCamera();
    Peer::Rebuild(*previewer_, CameraPreviewer::MakePreviewFormat(2560, 1440), Webcam::FormatOther);
    ASSERT_EQ(previewer_->curFormatIndex(), 1);
    QSignalSpy list(previewer_, &CameraPreviewer::supportFormatChanged);
    QSignalSpy index(previewer_, &CameraPreviewer::curFormatIndexChanged);
    QSignalSpy resolution(previewer_, &CameraPreviewer::resolutionChanged);

    // Index 3 is 1280x720 in the list of four. Once 2560x1440 at index 1 is gone, the same entry
    // sits at index 2, which is why the index read back differs from the one passed in.
    previewer_->setCurFormatIndex(3);
    EXPECT_EQ(FormatNames(*previewer_), (QStringList{"3840x2160", "1920x1080", "1280x720"}));
    EXPECT_EQ(previewer_->curFormatIndex(), 2) << "still the entry the user picked";
    EXPECT_EQ(previewer_->GetCurFormatName(), "1280x720");
    EXPECT_EQ(list.count(), 1);
    ASSERT_EQ(resolution.count(), 1);
    EXPECT_FALSE(resolution.at(0).at(0).toBool());

    LogCapture log;
    // Two calls that must change nothing: 2 is already current, and 7 lies past the three entries
    // left. Both leave a log line, so the test can tell that they were handled and not lost.
    previewer_->setCurFormatIndex(2);
    previewer_->setCurFormatIndex(7);
    EXPECT_TRUE(log.contains("setCurFormatIndex: 2, format_index_: 2"));
    EXPECT_TRUE(log.contains("assert failed!"));
    EXPECT_EQ(index.count(), 1) << "the same or an invalid index changes nothing";

    // The signal at position 1 is the second one in all, which also shows that the two calls
    // before sent no resolutionChanged.
    previewer_->setCurFormatIndex(0);
    EXPECT_TRUE(resolution.at(1).at(0).toBool());
    EXPECT_TRUE(previewer_->Is4K());

    // A detected entry behind the new one leaves the index alone.
    Peer::Rebuild(*previewer_, CameraPreviewer::MakePreviewFormat(1280, 960), Webcam::FormatOther);
    // Here the detected 1280x960 is at index 3, behind the chosen 0. Removing it shifts nothing in
    // front, so the index stays 0 and three rows remain.
    previewer_->setCurFormatIndex(0);
    EXPECT_EQ(previewer_->curFormatIndex(), 0);
    EXPECT_EQ(FormatNames(*previewer_).size(), 3);
}

// This camera has five rows of its own: index 3 is 1080x1920 and index 4 is 736x1280. Leaving
// index 3 must not remove it as a detected entry, unlike on a landscape camera, where a portrait
// size is an extra row.
TEST_F(PreviewFormatsTest, PortraitEntriesCountAsStandardOnlyOnAVerticalCamera) {
    NewCamera({"v1.3.1.5_build14", true});
    previewer_->setCurFormatIndex(3);
    EXPECT_TRUE(previewer_->isVerticalResolution());
    previewer_->setCurFormatIndex(4);
    EXPECT_EQ(FormatNames(*previewer_).size(), 5) << "1080x1920 is a row of this camera";
    EXPECT_TRUE(previewer_->isVerticalResolution());
    previewer_->setCurFormatIndex(1);
    EXPECT_FALSE(previewer_->isVerticalResolution());
    EXPECT_FALSE(previewer_->Is4K());
}

TEST_F(PreviewFormatsTest, PickingAnEntryRestartsTheRunOnceWithoutClosing) {
    NewCamera();
    TestSurface surface;
    previewer_->setVideoSurface(&surface);
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return previewer_->state() == CameraPreviewer::Previewing; }));
    // The first preview_on report has to be in before the switch. Otherwise it could arrive later
    // and be taken for one caused by the new format.
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return PreviewReports() == QStringList{":on"}; }));
    QSignalSpy states(previewer_, &CameraPreviewer::stateChanged);

    LogCapture log;
    previewer_->setCurFormatIndex(2);
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return log.contains("OPEN DEVICE finished"); }));
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return surface.LastSize() == QSize(1280, 720); }));
    QTest::qWait(20);  // a second preview_on would be due by now

    // The log gives the requested index first and then the one still current, so 1 shows that the
    // run started at 1920x1080. The capture began after that first start, which makes the single
    // "previewer start" the restart.
    EXPECT_TRUE(log.contains("setCurFormatIndex: 2, format_index_: 1"));
    EXPECT_TRUE(log.contains("resolution: 1280x720"));
    EXPECT_EQ(log.text().count("previewer start"), 1);
    EXPECT_EQ(previewer_->state(), CameraPreviewer::Previewing);
    EXPECT_EQ(states.count(), 0) << "no closing in between";
    EXPECT_EQ(PreviewReports(), QStringList{":on"}) << "no preview_off, no second preview_on";
    EXPECT_FALSE(Peer::FormatSwitching(*previewer_));
}

TEST_F(PreviewFormatsTest, QmlReadsTheListAndNeverCollectsAFormat) {
    NewCamera();
    const QVariant list = previewer_->property("supportFormat");
    ASSERT_TRUE(list.canConvert<QVariantList>());
    QStringList names;
    for (const QVariant& item : list.value<QSequentialIterable>()) names << item.value<PreviewFormat*>()->name();
    EXPECT_EQ(names, (QStringList{"3840x2160", "1920x1080", "1280x720"}));

    // A QPointer turns null when its object is destroyed, so it reveals a format deleted behind
    // the list's back.
    QPointer<PreviewFormat> format = previewer_->supportFormat()[1];
    {
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("previewer", previewer_);
        QQmlExpression expression(engine.rootContext(), nullptr,
                                  "previewer.supportFormat.length + ':' + previewer.supportFormat[1].name");
        EXPECT_EQ(expression.evaluate().toString(), "3:1920x1080");
        // Reading the entry from script gives the engine a wrapper for it. With script ownership
        // the collector could delete the object while the previewer still lists it.
        EXPECT_EQ(QQmlEngine::objectOwnership(format), QQmlEngine::CppOwnership);
        engine.collectGarbage();
        orlo_test::ProcessEvents();
    }
    // The engine is gone by now. Events are handled once more so that deletions it deferred while
    // being destroyed would show in the check below.
    orlo_test::ProcessEvents();
    ASSERT_FALSE(format.isNull());
    EXPECT_EQ(format->name(), "1920x1080");
}

TEST(PreviewFormatHelpers, TypesAndSameResolution) {
    EXPECT_EQ(Webcam::GetFormatType(3840, 2160), Webcam::Format3840x2160);
    EXPECT_EQ(Webcam::GetFormatType(1088, 1920), Webcam::Format1088x1920);
    EXPECT_EQ(Webcam::GetFormatType(736, 1280), Webcam::Format736x1280);
    // Sharing the width of a known size is not enough, both dimensions must match.
    EXPECT_EQ(Webcam::GetFormatType(1920, 1200), Webcam::FormatOther);
    auto a = CameraPreviewer::MakePreviewFormat(1920, 1080);
    // Name and rate differ from the first format on purpose: the comparison looks at width and
    // height alone. A null on either side, or on both, counts as not the same.
    auto b = std::make_shared<PreviewFormat>("other", 1920, 1080, 60);
    EXPECT_EQ(a->name(), "1920x1080");
    EXPECT_EQ(a->frameRate(), 30);
    EXPECT_TRUE(Webcam::IsSameResolution(a, b));
    EXPECT_FALSE(Webcam::IsSameResolution(a, nullptr));
    EXPECT_FALSE(Webcam::IsSameResolution(nullptr, nullptr));

    std::shared_ptr<PreviewFormat> detected;
    // A QObject belongs by default to the thread that creates it, and that thread ends here. The
    // format must therefore be moved to the application's thread by the time it is returned. The
    // join comes before detected is read, so the two threads do not race for it.
    std::thread render([&] { detected = CameraPreviewer::MakePreviewFormat(2560, 1440); });
    render.join();
    EXPECT_EQ(detected->thread(), QCoreApplication::instance()->thread()) << "outlives the thread that made it";
}

}  // namespace
