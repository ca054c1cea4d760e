// The tone-curve editor over the simulated camera: loading the curve file, the edits, the
// 256 camera values and the throttled transfer while a point is dragged.
#include "modules/spline/spline_manager.h"

#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "log_capture.h"
#include "modules/spline/spline.h"
#include "modules/spline/spline_canvas.h"
#include "port/sim/sim_exposure_selectors.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "utilities/helper/json_helper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using orlo_test::LogCapture;
using orlo_test::SimCameraTest;
using sim::SimMatch;
using sim::SimOp;
using Webcam::CameraController;
using Webcam::CameraZenta;
using Webcam::ControlPoint;
using Webcam::JsonHelper;
using Webcam::SplineCanvas;
using Webcam::SplineManager;

// Selector of the Set requests that carry a curve; counting, failure injection and the drag's
// observer all match on it.
constexpr std::uint32_t kCurveSelector = 16;
// Index of the last chunk of a curve on the wire.
constexpr std::uint8_t kLastChunkIndex = 252;
// The canvas of the image panel.
constexpr int kCanvas = 280;

struct Point {
    float x;
    float y;
};

// Copies the coordinates out of the manager's objects, so a later edit or reload cannot change
// what a test has kept.
std::vector<Point> Points(const QList<ControlPoint*>& list) {
    std::vector<Point> points;
    for (const ControlPoint* p : list) points.push_back({p->x(), p->y()});
    return points;
}

// The camera's values for the straight line from (0, 1) to (1, 0). Entry i is 4 * i, so entry 254
// is 1016; entry 255 would be 1020, but a last point on the top edge forces it to 1023.
std::vector<std::uint16_t> NeutralValues() {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < 255; ++i) values.push_back(static_cast<std::uint16_t>(4 * i));
    values.push_back(1023);
    return values;
}

// The colon is part of the key names "x:" and "y:"; ReadCurveFile looks for the same spelling in
// the files the manager saves. The points are written in the order given, so a test can produce an
// unsorted file.
QByteArray CurveJson(const std::vector<Point>& points) {
    QJsonArray array;
    for (const Point& p : points) array.append(QJsonObject{{"x:", double(p.x)}, {"y:", double(p.y)}});
    return QJsonDocument(QJsonObject{{"id", "test"}, {"curve_info", array}}).toJson();
}

// Gives each test a fresh simulated camera, while the manager and the controller are singletons
// that carry their state from one test to the next. The camera is not made current here, so a test
// can first write the curve file that the switch will load.
class SplineManagerTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        device_ = AddCamera();
        camera_ = NewCamera(*device_);
        // The path comes from the camera's display name, so the camera has to exist first. A file
        // left by an earlier test would be loaded in place of the neutral curve.
        QFile::remove(CurveFile(*camera_));
        // A move in an earlier test may have left the shared manager marked dirty.
        manager()->setCurveDirty(false);
    }

    void TearDown() override {
        // The controller outlives the test, so it lets go of the camera, and pending events run,
        // before the base fixture is torn down.
        CameraController::Instance()->setCamera(nullptr);
        QCoreApplication::processEvents();
        SimCameraTest::TearDown();
    }

    static SplineManager* manager() { return SplineManager::Instance(); }

    static std::shared_ptr<CameraZenta> NewCamera(const sim::SimCamera& device) {
        auto camera = std::make_shared<CameraZenta>(device.device_path());
        camera->Init();
        return camera;
    }

    static QString CurveFile(const CameraZenta& camera) {
        return JsonHelper::Instance()->GetCurveFilePath(camera.displayName());
    }

    // The file is closed when the helper returns, so the content is on disk before a camera switch
    // reads it. A failed open ends this helper but not the calling test.
    void WriteCurveFile(const QByteArray& json) {
        QFile file(CurveFile(*camera_));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    // A missing file and a file without points both give an empty list, so tests that care about
    // the difference check for the file itself.
    std::vector<Point> ReadCurveFile() const {
        QFile file(CurveFile(*camera_));
        if (!file.open(QIODevice::ReadOnly)) return {};
        std::vector<Point> points;
        for (const auto& entry : QJsonDocument::fromJson(file.readAll()).object().value("curve_info").toArray())
            points.push_back({float(entry.toObject().value("x:").toDouble()),
                              float(entry.toObject().value("y:").toDouble())});
        return points;
    }

    // Makes the test camera current (which loads its curve) on a 280 x 280 canvas.
    void MakeCurrent() {
        CameraController::Instance()->setCamera(camera_);
        // Edits arrive in canvas pixels and are divided by this size: (140, 70) becomes (0.5,
        // 0.25).
        manager()->updateCoordinateAxisSize(kCanvas, kCanvas);
    }

    // Reads what the simulated camera holds, not what the manager believes it sent. The values are
    // copied inside the callback, so nothing refers to the camera's state afterwards.
    std::vector<std::uint16_t> CameraCurve() const {
        std::vector<std::uint16_t> values;
        device_->WithFamily<sim::SimExposureState>(
            [&](sim::SimExposureState& s) { values.assign(s.curve.begin(), s.curve.end()); });
        return values;
    }

    bool CameraCurveFlagB() const {
        bool flag = false;
        device_->WithFamily<sim::SimExposureState>([&](sim::SimExposureState& s) { flag = s.curve_flag_b; });
        return flag;
    }

    // Complete curves the camera received since its journal was cleared.
    int CurvesReceived() const {
        int count = 0;
        // A curve arrives as several Set requests whose first byte is the chunk index. Counting
        // the last index alone gives one per curve, and a transfer that breaks off earlier is not
        // counted.
        for (const auto& request : device_->Requests(SimMatch::Selector(kCurveSelector, SimOp::Set)))
            if (!request.data.empty() && request.data[0] == kLastChunkIndex) ++count;
        return count;
    }

    // The curve as the manager computes it right now, through a fresh transfer.
    std::vector<std::uint16_t> ResentCurve() {
        // This is a transfer like the others and raises CurvesReceived, so tests count first and
        // call this afterwards.
        manager()->SetCurveToCamera();
        return CameraCurve();
    }

    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<CameraZenta> camera_;
};

// Equal neighbours pass the order check, so flat stretches are allowed. The size is asserted first
// because the maximum of an empty list could not be read. No lower limit is needed for unsigned
// values.
void ExpectCameraCurveShape(const std::vector<std::uint16_t>& values) {
    ASSERT_EQ(values.size(), 256u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_LE(*std::max_element(values.begin(), values.end()), 1023);
}

TEST_F(SplineManagerTest, WithoutCurveFileTheNeutralCurveIsShownAndSentAndNoFileIsWritten) {
    MakeCurrent();

    // y runs down the canvas: y 1 stands for camera value 0 and y 0 for 1023, so the neutral curve
    // goes from (0, 1) to (1, 0). These coordinates are exact in float and can be compared without
    // tolerance.
    const auto points = Points(manager()->controlPoints());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_EQ(points[0].y, 1.0f);
    EXPECT_EQ(points[1].x, 1.0f);
    EXPECT_EQ(points[1].y, 0.0f);
    EXPECT_EQ(manager()->linePoints().size(), 1024);
    EXPECT_EQ(CameraCurve(), NeutralValues());
    // Automatic exposure is on: the curve carries flag_b false.
    EXPECT_TRUE(camera_->autoExposure());
    EXPECT_FALSE(CameraCurveFlagB());
    EXPECT_FALSE(QFile::exists(CurveFile(*camera_)));

    const auto texts = manager()->GetCurveValues();
    ASSERT_EQ(texts.size(), 256u);
    EXPECT_EQ(texts[0], "0");
    EXPECT_EQ(texts[254], "1016");
    EXPECT_EQ(texts[255], "1023");
}

TEST_F(SplineManagerTest, UnusableCurveFilesGiveTheNeutralCurve) {
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"one point", CurveJson({{0.5f, 0.5f}})},
        {"no points", CurveJson({})},
        {"not json", QByteArray("{\"curve_info\": [")},
        {"curve_info not an array", QByteArray(R"({"curve_info": {"x:": 0.5, "y:": 0.5}})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        WriteCurveFile(c.second);
        // Loading happens on a camera switch, so the camera is taken away first to make the next
        // MakeCurrent read the new file.
        CameraController::Instance()->setCamera(nullptr);
        MakeCurrent();
        EXPECT_EQ(manager()->controlPoints().size(), 2);
        EXPECT_EQ(CameraCurve(), NeutralValues());
    }
}

TEST_F(SplineManagerTest, CurveFileIsLoadedOnCameraSwitchAndEachCameraGetsItsOwnCurve) {
    WriteCurveFile(CurveJson({{0.0f, 1.0f}, {0.3f, 0.4f}, {1.0f, 0.0f}}));
    auto otherDevice = AddCamera();
    auto other = NewCamera(*otherDevice);
    // The two cameras have different display names and so different files; removing this one
    // leaves the three points written above in place.
    QFile::remove(CurveFile(*other));

    MakeCurrent();
    ASSERT_EQ(manager()->controlPoints().size(), 3);
    EXPECT_FLOAT_EQ(manager()->controlPoints()[1]->x(), 0.3f);
    EXPECT_NE(CameraCurve(), NeutralValues());

    CameraController::Instance()->setCamera(other);
    EXPECT_EQ(manager()->controlPoints().size(), 2);
    std::vector<std::uint16_t> otherCurve;
    otherDevice->WithFamily<sim::SimExposureState>(
        [&](sim::SimExposureState& s) { otherCurve.assign(s.curve.begin(), s.curve.end()); });
    EXPECT_EQ(otherCurve, NeutralValues());

    // Switching back shows that the neutral curve loaded for the other camera replaced neither
    // this camera's file nor its points.
    CameraController::Instance()->setCamera(camera_);
    EXPECT_EQ(manager()->controlPoints().size(), 3);
}

TEST_F(SplineManagerTest, SwitchingToManualExposureResendsTheCurveMarkedManual) {
    MakeCurrent();
    // MakeCurrent has already sent the curve once. With the journal cleared, the one curve counted
    // below is the resend caused by the exposure change, which alters the flag but not the points.
    device_->ClearJournal();
    camera_->setAutoExposure(false);
    EXPECT_EQ(CurvesReceived(), 1);
    EXPECT_TRUE(CameraCurveFlagB());
}

TEST_F(SplineManagerTest, AddInsertsBetweenNeighboursSelectsItSendsAndSaves) {
    MakeCurrent();
    device_->ClearJournal();
    // 140 / 280 = 0.5 and 70 / 280 = 0.25. x 0.5 lies between the end points at 0 and 1, so the
    // new point takes index 1 and the old last point moves to 2.
    const int index = manager()->addControlPoint(140.0f, 70.0f);
    EXPECT_EQ(index, 1);
    const auto points = Points(manager()->controlPoints());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1].x, 0.5f);
    EXPECT_FLOAT_EQ(points[1].y, 0.25f);
    EXPECT_EQ(CurvesReceived(), 1);
    ExpectCameraCurveShape(CameraCurve());
    const auto saved = ReadCurveFile();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_FLOAT_EQ(saved[1].y, 0.25f);
    // The drawn line bends up through the new point: at x 0.5 it is near the top quarter.
    const auto line = Points(manager()->linePoints());
    // The first sample at or beyond 0.5 need not lie exactly on it, hence the tolerance of 0.02.
    // Without the new point the line would be at 0.5 here, far outside it.
    const auto mid = std::find_if(line.begin(), line.end(), [](const Point& p) { return p.x >= 0.5f; });
    ASSERT_NE(mid, line.end());
    EXPECT_NEAR(mid->y, 0.25f, 0.02f);
}

TEST_F(SplineManagerTest, AddsWithoutNeighbourTooCloseOrWithoutCanvasSizeAreRefused) {
    MakeCurrent();
    ASSERT_EQ(manager()->addControlPoint(140.0f, 140.0f), 1);
    // Positions are in pixels, with the existing points at (0, 280), (140, 140) and (280, 0). The
    // "next to" cases lie less than 2 pixels from a point: (1, 279) is about 1.4 away from the
    // first, and (141.5, 139) about 1.8 from the inner one. A canvas of size 0 gives nothing to
    // divide by.
    const struct {
        const char* name;
        float x, y;
        int w, h;
    } cases[] = {
        {"left of the first point", -3.0f, 200.0f, kCanvas, kCanvas},
        {"on the last point's x", 280.0f, 10.0f, kCanvas, kCanvas},
        {"right of the last point", 300.0f, 10.0f, kCanvas, kCanvas},
        {"next to the first point", 1.0f, 279.0f, kCanvas, kCanvas},
        {"next to the inner point, left", 139.0f, 141.0f, kCanvas, kCanvas},
        {"next to the inner point, right", 141.5f, 139.0f, kCanvas, kCanvas},
        {"canvas without size", 100.0f, 100.0f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every round because the manager keeps the size. The last case leaves it at 0,
        // which the next MakeCurrent replaces.
        manager()->updateCoordinateAxisSize(c.w, c.h);
        device_->ClearJournal();
        const auto before = ReadCurveFile();
        LogCapture log;
        EXPECT_EQ(manager()->addControlPoint(c.x, c.y), -1);
        EXPECT_EQ(manager()->controlPoints().size(), 3);
        EXPECT_EQ(CurvesReceived(), 0);
        EXPECT_EQ(ReadCurveFile().size(), before.size());
        // The missing canvas size has a message of its own, so this also tells which check refused
        // the point.
        EXPECT_TRUE(c.w == 0 ? log.contains("no canvas size") : log.contains("assert failed!"));
    }
}

TEST_F(SplineManagerTest, OnlyInnerPointsAreDeleted) {
    MakeCurrent();
    ASSERT_EQ(manager()->addControlPoint(140.0f, 100.0f), 1);
    // With three points, 0 and 2 are the ends, which must stay because they bound the curve, and
    // -1 and 3 lie outside the list.
    for (int index : {-1, 0, 2, 3}) {
        SCOPED_TRACE(index);
        LogCapture log;
        device_->ClearJournal();
        manager()->delControlPoint(index);
        // The index is logged for refused deletions as well.
        EXPECT_TRUE(log.contains(QStringLiteral("del point: %1").arg(index)));
        EXPECT_TRUE(log.contains("assert failed!"));
        EXPECT_EQ(manager()->controlPoints().size(), 3);
        EXPECT_EQ(CurvesReceived(), 0);
    }
    manager()->delControlPoint(1);
    EXPECT_EQ(manager()->controlPoints().size(), 2);
    EXPECT_EQ(CurvesReceived(), 1);
    EXPECT_EQ(ReadCurveFile().size(), 2u);
    // Two points at (0, 1) and (1, 0) are the neutral curve again.
    EXPECT_EQ(CameraCurve(), NeutralValues());
}

TEST_F(SplineManagerTest, MovesKeepEndsOnTheirEdgeSaveAndMarkTheCurveForTheTimer) {
    MakeCurrent();
    ASSERT_EQ(manager()->addControlPoint(140.0f, 140.0f), 1);
    // Adding the point sent a curve at once; it is cleared so that the count below covers the
    // moves alone.
    device_->ClearJournal();

    // The x of an end point is ignored: 100 and 200 leave the ends at 0 and 1, while their y
    // follows the mouse, 252 / 280 = 0.9 and 28 / 280 = 0.1. The inner point takes both, 112 / 280
    // = 0.4 and 84 / 280 = 0.3.
    manager()->controlPointMoved(0, 100.0f, 252.0f);
    manager()->controlPointMoved(2, 200.0f, 28.0f);
    manager()->controlPointMoved(1, 112.0f, 84.0f);
    const auto points = Points(manager()->controlPoints());
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_FLOAT_EQ(points[0].y, 0.9f);
    EXPECT_EQ(points[2].x, 1.0f);
    EXPECT_FLOAT_EQ(points[2].y, 0.1f);
    EXPECT_FLOAT_EQ(points[1].x, 0.4f);
    EXPECT_FLOAT_EQ(points[1].y, 0.3f);
    // This flag is how a move reaches the camera: the move sets it, and the canvas's next tick
    // sends the curve.
    EXPECT_TRUE(manager()->curveDirty());
    // Moves leave the transfer to the canvas's timer.
    EXPECT_EQ(CurvesReceived(), 0);
    const auto saved = ReadCurveFile();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_FLOAT_EQ(saved[2].y, 0.1f);

    LogCapture log;
    manager()->controlPointMoved(3, 10.0f, 10.0f);
    manager()->controlPointMoved(-1, 10.0f, 10.0f);
    EXPECT_EQ(log.text().count("assert failed!"), 2);
    EXPECT_EQ(manager()->controlPoints().size(), 3);
}

TEST_F(SplineManagerTest, ResetGivesTheNeutralCurveAndSavesIt) {
    MakeCurrent();
    manager()->addControlPoint(140.0f, 60.0f);
    // Moves the last point off the top edge, to y 40 / 280, so the reset has to restore an end
    // point and not just drop the inner one.
    manager()->controlPointMoved(2, 280.0f, 40.0f);
    manager()->resetControlPoint();
    EXPECT_EQ(manager()->controlPoints().size(), 2);
    EXPECT_EQ(CameraCurve(), NeutralValues());
    const auto saved = ReadCurveFile();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].y, 1.0f);
    EXPECT_EQ(saved[1].y, 0.0f);
}

// Whatever the points, the camera gets 256 non-decreasing values in 0..1023.
TEST_F(SplineManagerTest, EveryCustomCurveGivesExactly256NonDecreasingValues) {
    // A falling diagonal of 41 points shifted by 0.08 up and down in turn, so the drawn curve
    // keeps changing direction. Some points leave the range: i = 1 gives y 0.975 + 0.08 = 1.055
    // and i = 40 gives -0.08.
    std::vector<Point> many;
    for (int i = 0; i <= 40; ++i) many.push_back({i / 40.0f, 1.0f - i / 40.0f + ((i % 2) ? 0.08f : -0.08f)});
    // Nearly twelve control points for every one of the camera's 256 entries, so many segments
    // fall within a single entry.
    std::vector<Point> crowd;
    for (int i = 0; i < 3000; ++i) crowd.push_back({i / 2999.0f, 1.0f - i / 2999.0f});
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"s-curve", CurveJson({{0, 1}, {0.25f, 0.85f}, {0.75f, 0.15f}, {1, 0}})},
        {"steep start overshoots", CurveJson({{0, 1}, {0.05f, 0.05f}, {1, 0}})},
        {"dark, ends low", CurveJson({{0, 1}, {1, 0.5f}})},
        {"inverted", CurveJson({{0, 0}, {1, 1}})},
        {"zig-zag of 41 points", CurveJson(many)},
        {"3000 points", CurveJson(crowd)},
        {"out of order", CurveJson({{1, 0}, {0.2f, 0.3f}, {0, 1}, {0.6f, 0.1f}})},
        {"out of range", CurveJson({{-0.5f, 1.5f}, {0.5f, 0.5f}, {2.0f, -1.0f}})},
        {"coincident points", CurveJson({{0, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}})},
        {"all on one x", CurveJson({{0.5f, 0.9f}, {0.5f, 0.1f}})},
        {"ends inside", CurveJson({{0.3f, 0.8f}, {0.6f, 0.3f}})},
        {"not numbers", QByteArray(R"({"curve_info": [{"x:": "a", "y:": null}, {"x:": true}, {}]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        WriteCurveFile(c.second);
        CameraController::Instance()->setCamera(nullptr);
        // Created before MakeCurrent, because loading the file already sends the curve and could
        // log the failure.
        LogCapture log;
        MakeCurrent();
        EXPECT_FALSE(log.contains("failed to set curve data!"));
        ExpectCameraCurveShape(CameraCurve());
        EXPECT_EQ(manager()->GetCurveValues().size(), 256u);
        const auto points = Points(manager()->controlPoints());
        // Points from the file must come out ordered by x and inside the unit square, however they
        // were written. Equal x values pass this check.
        EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                                   [](const Point& a, const Point& b) { return a.x < b.x; }));
        for (const Point& p : points) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 1.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 1.0f);
        }
        // Edits on such a curve keep the guarantee.
        manager()->controlPointMoved(static_cast<int>(points.size()) / 2, 150.0f, 20.0f);
        // A move sends nothing by itself, so the edited curve is transferred explicitly before it
        // is read back.
        ExpectCameraCurveShape(ResentCurve());
    }
}

// The model trusts the canvas to keep the order; a point moved past its neighbours makes
// segments that overlap, and their samples still fit the camera's 256 entries.
TEST_F(SplineManagerTest, PointMovedPastItsNeighbourStillGives256Values) {
    WriteCurveFile(CurveJson({{0, 1}, {0.3f, 0.7f}, {0.6f, 0.4f}, {1, 0}}));
    MakeCurrent();
    // Point 2 goes from x 0.6 to 28 / 280 = 0.1, to the left of point 1 at 0.3. The segment
    // between them then runs backwards, and the next one, from 0.1 to 1, covers the same stretch
    // again.
    manager()->controlPointMoved(2, 28.0f, 140.0f);
    LogCapture log;
    ExpectCameraCurveShape(ResentCurve());
    EXPECT_FALSE(log.contains("failed to set curve data!"));
    EXPECT_EQ(manager()->GetCurveValues().size(), 256u);
}

TEST_F(SplineManagerTest, OnlyALastPointOnTheTopEdgeForcesTheTopValue) {
    MakeCurrent();
    ASSERT_EQ(manager()->addControlPoint(140.0f, 84.0f), 1);
    // Last point at y exactly 0.
    const auto atTop = ResentCurve();
    EXPECT_EQ(atTop.back(), 1023);

    // Dragged down from the top edge: the last value is what the curve computes.
    manager()->controlPointMoved(2, 280.0f, 56.0f);
    // The last point is now at y 56 / 280 = 0.2, so the last value should be near 0.8 * 1023 =
    // 818.4 instead of 1023.
    const auto below = ResentCurve();
    ExpectCameraCurveShape(below);
    EXPECT_LT(below.back(), 1023);
    EXPECT_NEAR(below.back(), (1.0 - 0.2) * 1023, 8);
    EXPECT_NEAR(std::stoi(manager()->GetCurveValues().back()), below.back(), 1);
}

TEST_F(SplineManagerTest, ReportedValuesWriteFilledEntriesWithSixDecimals) {
    // Ends at x 0.5: half of the entries are filled up after the last sample.
    WriteCurveFile(CurveJson({{0.0f, 1.0f}, {0.5f, 0.4f}}));
    // Entries 0 to 127 lie in the sampled half and 128 to 255 in the filled one, so the indexes
    // tested below sit on both sides of that border.
    MakeCurrent();
    const auto camera = CameraCurve();
    const auto texts = manager()->GetCurveValues();
    ASSERT_EQ(texts.size(), 256u);
    // The report compares with the untruncated previous value, so a text may differ by one.
    for (int i : {0, 100, 127}) {
        EXPECT_EQ(texts[i].find('.'), std::string::npos) << texts[i];
        EXPECT_NEAR(std::stoi(texts[i]), camera[i], 1) << i;
    }
    // Filled entries are reported with a decimal part: ".000000" is seven characters long, and
    // stoi stops reading at the dot. A text shorter than that would make substr throw and fail the
    // test.
    for (int i : {128, 200, 255}) {
        EXPECT_EQ(texts[i].substr(texts[i].size() - 7), ".000000") << texts[i];
        EXPECT_NEAR(std::stoi(texts[i]), camera[i], 1) << i;
    }
    // The last point is at y 0.4 and not on the top edge, so the final entry is not forced to
    // 1023.
    EXPECT_LT(camera[255], 1023);
}

TEST_F(SplineManagerTest, CameraThatRefusesTheCurveKeepsTheEditAndTheFile) {
    MakeCurrent();
    // Armed after MakeCurrent, whose own transfer would otherwise use up the single failure. It
    // hits the first request of the curve that the add below sends.
    device_->FailNext(1, E_FAIL, SimMatch::Selector(kCurveSelector, SimOp::Set));
    LogCapture log;
    EXPECT_EQ(manager()->addControlPoint(140.0f, 100.0f), 1);
    EXPECT_TRUE(log.contains("failed to set curve data!"));
    EXPECT_EQ(manager()->controlPoints().size(), 3);
    EXPECT_EQ(ReadCurveFile().size(), 3u);
}

TEST_F(SplineManagerTest, WithoutCurrentCameraLoadingAndSendingAreRefused) {
    // Makes the camera current first, so the manager holds a curve that the refused calls could
    // damage.
    MakeCurrent();
    CameraController::Instance()->setCamera(nullptr);
    device_->ClearJournal();
    LogCapture log;
    manager()->InitSpline();
    manager()->SetCurveToCamera();
    // One message from InitSpline and one from SetCurveToCamera.
    EXPECT_EQ(log.text().count("NULLPTR!!!"), 2);
    EXPECT_EQ(CurvesReceived(), 0);
    // The curve the editor shows stays as it was.
    EXPECT_EQ(manager()->controlPoints().size(), 2);
}

// Each tick sends at most one curve, whatever the number of moves since the last one, and a
// tick without moves stops the timer.
TEST_F(SplineManagerTest, TransferTickSendsOneCurvePerTickAndStopsWhenIdle) {
    MakeCurrent();
    SplineCanvas canvas(manager());
    ASSERT_EQ(canvas.addControlPoint(140.0f, 140.0f), 1);
    // The add sends its curve at once and not through the timer, so it must not count towards the
    // ticks.
    device_->ClearJournal();

    // The moves keep the point well between the ends: x goes from 130 in the first round down to
    // 87 in the last, y from 128 down to 77. No events are processed in this loop, so the real
    // timer cannot fire and the ticks called by hand are the ones counted.
    for (int tick = 1; tick <= 5; ++tick) {
        for (int move = 0; move < 4; ++move)
            canvas.controlPointMoved(1, 140.0f - tick * 10 - move, 140.0f - tick * 12 - move);
        EXPECT_TRUE(canvas.transferRunning());
        // Four moves have been made since the last tick, yet the count is still that of the
        // earlier ticks.
        EXPECT_EQ(CurvesReceived(), tick - 1);
        canvas.OnTransferTick();
        EXPECT_EQ(CurvesReceived(), tick);
    }
    // Kept before ResentCurve overwrites the camera's values. Equality shows that the last tick
    // sent the newest position and not an earlier move of its round.
    const auto sent = CameraCurve();
    EXPECT_EQ(sent, ResentCurve());
    canvas.OnTransferTick();
    EXPECT_FALSE(canvas.transferRunning());
}

// A drag in real time: the camera sees no more than one curve per transfer interval and
// receives the final curve after the last move.
TEST_F(SplineManagerTest, DragSendsAtMostOneCurvePerIntervalAndTheFinalCurveArrives) {
    MakeCurrent();
    SplineCanvas canvas(manager());
    ASSERT_EQ(canvas.addControlPoint(140.0f, 140.0f), 1);

    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> arrivals;
    // Notes the time when the last chunk of a curve arrives. It is installed after the add, whose
    // immediate curve is therefore not among the arrivals.
    device_->SetRequestObserver([&](const sim::SimRequest& request) {
        if (request.id == kCurveSelector && request.op == SimOp::Set && !request.data.empty() &&
            request.data[0] == kLastChunkIndex)
            arrivals.push_back(Clock::now());
    });

    // Taken before the first move, so the timer cannot have started earlier and the limits below
    // hold: the third curve, for example, may come no sooner than 3 * 28 = 84 ms after this
    // moment.
    const auto dragStart = Clock::now();
    QElapsedTimer drag;
    drag.start();
    int step = 0;
    // At least 200 ms and two curves, so a starved machine still shows a spacing.
    while ((drag.elapsed() < 200 || arrivals.size() < 2) && drag.elapsed() < 5000) {
        ++step;
        // Keeps x within 81 to 140 and y within 71 to 140, so the point stays between its
        // neighbours. The different cycle lengths make the pairs repeat only after 420 steps.
        canvas.controlPointMoved(1, 140.0f - (step % 60), 140.0f - (step % 70));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    // No events run between this move and the count below, so its curve is still pending and has
    // to be the single extra arrival.
    canvas.controlPointMoved(1, 90.0f, 60.0f);
    const std::size_t duringDrag = arrivals.size();
    QElapsedTimer settle;
    settle.start();
    // The timer stops on a tick that finds no new move, so this waits for the final curve and one
    // idle tick after it. The 5 seconds keep a timer that does not stop from hanging the test.
    while (canvas.transferRunning() && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The observer refers to the local list of arrivals and must be gone before that list is. It
    // would also record the transfer made by ResentCurve below.
    device_->SetRequestObserver(nullptr);

    EXPECT_FALSE(canvas.transferRunning());
    EXPECT_GE(duringDrag, 1u);
    ASSERT_EQ(arrivals.size(), duringDrag + 1) << "one more curve after the last move";
    // The k-th curve comes no earlier than k intervals after the drag began (a coarse timer
    // may fire up to 5 % early; a late tick does not move the later ones).
    for (std::size_t i = 0; i < arrivals.size(); ++i)
        EXPECT_GE(arrivals[i] - dragStart, std::chrono::microseconds(28000) * (i + 1)) << "curve " << i;
    const auto last = CameraCurve();
    EXPECT_EQ(last, ResentCurve());
}

}  // namespace
