/*
 * Checks tone-curve points and the spline through them directly, with no camera or canvas
 * involved. From two points on, the spline stores the given control points between two extra end
 * points, so N control points give N - 1 segments, and the indexes for inserting and deleting
 * count control points while Points() also shows the extra ones. Refused input is recognised by
 * the logged "assert failed!" together with an unchanged list or a result at the origin. A log
 * capture has to exist before the call it watches.
 */
#include "modules/spline/spline.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <cmath>

using Webcam::ControlPoint;
using Webcam::Spline;

namespace {

constexpr int kType = Spline::kCentripetalCatmullRom;

QVector<QPointF> Neutral() { return {QPointF(0, 1), QPointF(1, 0)}; }

// The default tolerance leaves room for the float arithmetic of GetPoint; stored points are
// compared more tightly.
void ExpectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

}  // namespace

TEST(ControlPointTest, QmlPropertiesFollowTheTruncatedSize) {
    struct Case {
        float size;
        int truncated;
        float radius;
    };
    // The size is cut to a whole number before the radius is taken from it: 5.9 becomes 5 with
    // radius 2.5, not 2.95, and 0.4 becomes 0 with radius 0.
    for (const Case& c : {Case{5.0f, 5, 2.5f}, Case{1.0f, 1, 0.5f}, Case{5.9f, 5, 2.5f}, Case{0.4f, 0, 0.0f}}) {
        ControlPoint point(c.size, 0.25f, 0.75f);
        EXPECT_EQ(point.size(), c.truncated) << c.size;
        EXPECT_FLOAT_EQ(point.property("radius").toFloat(), c.radius) << c.size;
        EXPECT_FLOAT_EQ(point.property("width").toFloat(), static_cast<float>(c.truncated));
        EXPECT_FLOAT_EQ(point.property("height").toFloat(), static_cast<float>(c.truncated));
        EXPECT_FLOAT_EQ(point.property("x").toFloat(), 0.25f);
        EXPECT_FLOAT_EQ(point.property("y").toFloat(), 0.75f);
    }
}

TEST(ControlPointTest, SetPositionReplacesBothCoordinates) {
    QObject owner;
    // The owner deletes its child at the end of the scope, so this raw pointer needs no delete.
    auto* point = new ControlPoint(5, 0.1f, 0.2f, &owner);
    EXPECT_EQ(point->parent(), &owner);
    point->SetPosition(0.3f, 0.4f);
    EXPECT_FLOAT_EQ(point->x(), 0.3f);
    EXPECT_FLOAT_EQ(point->y(), 0.4f);
}

TEST(SplineTest, TwoPointsGetExtraEndPointsAndOneSegment) {
    Spline spline(Neutral());
    // The extra points lie 0.1 outside the end points in both directions: (0, 1) gives (-0.1, 1.1)
    // and (1, 0) gives (1.1, -0.1).
    const QVector<QPointF> expected = {QPointF(-0.1, 1.1), QPointF(0, 1), QPointF(1, 0), QPointF(1.1, -0.1)};
    ASSERT_EQ(spline.Points().size(), 4);
    for (int i = 0; i < expected.size(); ++i) ExpectNear(spline.Points()[i], expected[i], 1e-12);
    EXPECT_EQ(spline.SegmentCount(), 1);

    ExpectNear(spline.GetPoint(0.5f, 0, kType), QPointF(0.5, 0.5));
    ExpectNear(spline.GetPoint(0.0f, 0, kType), QPointF(0, 1));
    ExpectNear(spline.GetPoint(1.0f, 0, kType), QPointF(1, 0));
}

TEST(SplineTest, EverySegmentRunsFromItsControlPointToTheNext) {
    const QVector<QPointF> points = {QPointF(0, 1), QPointF(0.2, 0.5), QPointF(0.6, 0.45), QPointF(1, 0)};
    Spline spline(points);
    ASSERT_EQ(spline.SegmentCount(), 3);
    for (int segment = 0; segment < spline.SegmentCount(); ++segment) {
        ExpectNear(spline.GetPoint(0.0f, segment, kType), points[segment], 1e-5);
        ExpectNear(spline.GetPoint(1.0f, segment, kType), points[segment + 1], 1e-5);
        const QPointF mid = spline.GetPoint(0.5f, segment, kType);
        EXPECT_GT(mid.x(), points[segment].x());
        EXPECT_LT(mid.x(), points[segment + 1].x());
    }
}

TEST(SplineTest, TooFewPointsHaveNoSegments) {
    struct Case {
        QVector<QPointF> points;
        int segments;
    };
    // The count is the stored size minus 3, with no lower limit. Below two points no extra points
    // are added, so one point gives 1 - 3 = -2 and none gives -3; a loop up to the count simply
    // does not run.
    for (const Case& c : {Case{{QPointF(0.5, 0.5)}, -2}, Case{{}, -3}}) {
        // The constructor itself logs the refusal, so the capture comes first.
        orlo_test::LogCapture log;
        Spline spline(c.points);
        EXPECT_TRUE(log.contains(QStringLiteral("assert failed!")));
        EXPECT_EQ(spline.Points(), c.points);
        EXPECT_EQ(spline.SegmentCount(), c.segments);
        EXPECT_EQ(spline.GetPoint(0.5f, 0, kType), QPointF(0, 0));
    }
}

TEST(SplineTest, GetPointOutsideTheSegmentsLogsAndGivesOrigin) {
    Spline spline(Neutral());
    for (int segment : {-1, 1, 5}) {
        orlo_test::LogCapture log;
        EXPECT_EQ(spline.GetPoint(0.5f, segment, kType), QPointF(0, 0)) << segment;
        EXPECT_TRUE(log.contains(QStringLiteral("W spline.cpp"))) << segment;
        EXPECT_TRUE(log.contains(QStringLiteral("assert failed!"))) << segment;
    }
}

TEST(SplineTest, DelPointChecksItsIndexAndKeepsTheExtraPoints) {
    const QVector<QPointF> points = {QPointF(0, 1), QPointF(0.5, 0.4), QPointF(1, 0)};
    // Three control points have the indexes 0 to 2, so 3 is the first one past the end.
    for (int index : {-1, 3}) {
        Spline spline(points);
        const QVector<QPointF> before = spline.Points();
        orlo_test::LogCapture log;
        spline.DelPoint(index);
        EXPECT_TRUE(log.contains(QStringLiteral("assert failed!"))) << index;
        EXPECT_EQ(spline.Points(), before) << index;
    }
    Spline spline(points);
    // Index 1 is the middle control point, although it sits at position 2 of Points().
    spline.DelPoint(1);
    EXPECT_EQ(spline.Points(), (QVector<QPointF>{QPointF(-0.1, 1.1), QPointF(0, 1), QPointF(1, 0), QPointF(1.1, -0.1)}));
    spline.DelPoint(0);  // the extra points stay where the constructor put them
    EXPECT_EQ(spline.Points(), (QVector<QPointF>{QPointF(-0.1, 1.1), QPointF(1, 0), QPointF(1.1, -0.1)}));
    EXPECT_EQ(spline.SegmentCount(), 0);
}

TEST(SplineTest, InsertPointChecksItsIndex) {
    // With two control points, 2 would still append, so 3 is the first index refused.
    for (int index : {-1, 3}) {
        Spline spline(Neutral());
        const QVector<QPointF> before = spline.Points();
        orlo_test::LogCapture log;
        spline.InsertPoint(index, QPointF(0.5, 0.5));
        EXPECT_TRUE(log.contains(QStringLiteral("assert failed!"))) << index;
        EXPECT_EQ(spline.Points(), before) << index;
    }
    Spline spline(Neutral());
    spline.InsertPoint(1, QPointF(0.5, 0.4));
    spline.InsertPoint(3, QPointF(1.05, -0.02));  // after the last control point
    spline.InsertPoint(0, QPointF(-0.05, 1.02));
    EXPECT_EQ(spline.Points(),
              (QVector<QPointF>{QPointF(-0.1, 1.1), QPointF(-0.05, 1.02), QPointF(0, 1), QPointF(0.5, 0.4), QPointF(1, 0),
                                QPointF(1.05, -0.02), QPointF(1.1, -0.1)}));
    EXPECT_EQ(spline.SegmentCount(), 4);

    // A spline built from one point has no extra points to insert between, so even index 0 is
    // refused.
    Spline single({QPointF(0.5, 0.5)});
    orlo_test::LogCapture log;
    single.InsertPoint(0, QPointF(0.2, 0.2));
    EXPECT_TRUE(log.contains(QStringLiteral("assert failed!")));
    EXPECT_EQ(single.Points().size(), 1);
}

// Centripetal parameters grow with the distance between neighbours, so two equal points give a
// zero interval to divide by. Segment 1 suffers too, because it uses the first of the equal points
// as its outer neighbour. Callers have to deal with the non-finite result themselves.
TEST(SplineTest, CoincidentNeighboursGiveNonFiniteValuesWithoutThrowing) {
    Spline spline({QPointF(0.3, 0.6), QPointF(0.3, 0.6), QPointF(1, 0)});
    for (int segment : {0, 1}) {
        QPointF p;
        EXPECT_NO_THROW(p = spline.GetPoint(0.5f, segment, kType));
        EXPECT_FALSE(std::isfinite(p.x()) && std::isfinite(p.y())) << segment;
    }
}

TEST(SplineTest, EvaluationIsSinglePrecision) {
    // 0.1 has no exact float; the point at t = 0 is the float-narrowed control point.
    Spline spline({QPointF(0.1, 0.9), QPointF(0.7, 0.3)});
    const QPointF start = spline.GetPoint(0.0f, 0, kType);
    // Compared exactly, because 0.1f is only about 1.5e-9 away from 0.1 and ExpectNear could not
    // tell them apart.
    EXPECT_EQ(start.x(), static_cast<double>(0.1f));
    EXPECT_EQ(start.y(), static_cast<double>(0.9f));
}
