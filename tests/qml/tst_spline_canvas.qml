import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/def" as Def

Item {
    width: 320
    height: 320

    Def.DefSplineCanvas {
        id: canvas
        x: 20
        y: 20
        width: 280
        height: 280
    }

    TestCase {
        name: "DefSplineCanvas"
        when: windowShown

        function init() {
            TestSupport.plugCamera()
            canvas.clearSelectiong()
        }

        function cleanup() {
            mouseRelease(canvas, 0, 0)
            TestSupport.unplugCamera()
        }

        // [r, g, b, a] of one pixel of what the canvas painted.
        function pixel(x, y) {
            var data = canvas.getContext("2d").getImageData(x, y, 1, 1).data
            return [data[0], data[1], data[2], data[3]]
        }

        function points() {
            var list = Webcam.SplineManager.getControlPoint()
            var result = []
            for (var i = 0; i < list.length; ++i)
                result.push({ x: list[i].x, y: list[i].y })
            return result
        }

        function test_neutralCurveIsDrawn() {
            compare(points().length, 2)
            compare(Webcam.SplineManager.getLinePoint().length, 1024)
            // Black left axis, grid lines, empty cells, the curve through the middle and the
            // light end points.
            tryVerify(function() { return pixel(0, 100)[3] > 200 }, 2000)
            verify(pixel(0, 100)[0] < 40)
            compare(pixel(60, 20)[3], 0)
            verify(pixel(28, 20)[3] > 0)
            verify(pixel(28, 20)[0] > 200)
            verify(pixel(140, 140)[3] > 100)
            verify(pixel(140, 140)[0] < 120)
            compare(pixel(279, 1), [233, 233, 235, 255])
        }

        function test_selectedPointIsFilledBlack() {
            mousePress(canvas, 140, 140)
            mouseRelease(canvas, 140, 140)
            var p = points()[1]
            var cx = Math.round(p.x * 280), cy = Math.round(p.y * 280)
            tryVerify(function() { return pixel(cx, cy)[0] < 40 && pixel(cx, cy)[3] === 255 }, 2000)
            canvas.clearSelectiong()
            tryVerify(function() { return pixel(cx, cy)[0] === 233 }, 2000)
        }

        function test_pressOnLineAddsSelectedPointAndDragMovesIt() {
            mousePress(canvas, 140, 140)
            var added = points()
            compare(added.length, 3)
            fuzzyCompare(added[1].x, 0.5, 0.01)
            fuzzyCompare(added[1].y, 0.5, 0.01)
            compare(canvas.selectedIndex(), 1)
            mouseRelease(canvas, 140, 140)
            compare(TestSupport.savedCurve().length, 3)

            // Grab it 2 px off its centre and drag it up and to the left.
            TestSupport.clearJournal()
            mousePress(canvas, 142, 138)
            mouseMove(canvas, 130, 120, -1, Qt.LeftButton)
            verify(canvas.isDragging)
            mouseMove(canvas, 112, 84, -1, Qt.LeftButton)
            mouseRelease(canvas, 112, 84)
            verify(!canvas.isDragging)

            var moved = points()
            compare(moved.length, 3)
            fuzzyCompare(moved[1].x * 280, 110, 0.6)
            fuzzyCompare(moved[1].y * 280, 86, 0.6)
            compare(moved[0].x, 0)
            compare(moved[2].x, 1)
            var saved = TestSupport.savedCurve()
            fuzzyCompare(saved[1].x, moved[1].x, 1e-6)

            // The transfer timer delivers the final curve to the camera.
            tryVerify(function() { return TestSupport.curvesReceived() >= 1 }, 2000)
            tryVerify(function() {
                var sent = TestSupport.cameraCurve()
                var expected = TestSupport.reportedCurve()
                return Math.abs(sent[100] - expected[100]) <= 1 && Math.abs(sent[200] - expected[200]) <= 1
            }, 2000)
            verify(TestSupport.cameraCurve()[100] > 100 * 4 + 100)
        }

        function test_pressNearTheLineAddsAPointOnTheLine() {
            // 14 px off the diagonal: within reach (28.5 px on this canvas).
            mousePress(canvas, 160, 100)
            mouseRelease(canvas, 160, 100)
            var added = points()
            compare(added.length, 3)
            fuzzyCompare(added[1].x + added[1].y, 1, 0.01)
            fuzzyCompare(added[1].x * 280, 170, 2)
            // 40 px off: nothing added.
            mousePress(canvas, 100, 124)
            mouseRelease(canvas, 100, 124)
            compare(points().length, 3)
            compare(canvas.selectedIndex(), -1)
        }

        function test_endPointMovesVerticallyOnly() {
            mousePress(canvas, 0, 280)
            mouseMove(canvas, 60, 230, -1, Qt.LeftButton)
            mouseRelease(canvas, 60, 230)
            var moved = points()
            compare(moved[0].x, 0)
            fuzzyCompare(moved[0].y * 280, 230, 0.6)
        }

        function test_dragStopsShortOfTheNeighbours() {
            mousePress(canvas, 140, 140)
            mouseRelease(canvas, 140, 140)
            var before = points()[1]
            mousePress(canvas, before.x * 280, before.y * 280)
            // Far past the right neighbour (280, 0): held 1 % of the canvas left of and below it.
            mouseMove(canvas, 279, 1, -1, Qt.LeftButton)
            mouseRelease(canvas, 279, 1)
            var moved = points()[1]
            fuzzyCompare(moved.x * 280, 280 - 2.8, 0.6)
            fuzzyCompare(moved.y * 280, 2.8, 0.6)
        }

        function test_movesOutsideTheCanvasAreIgnored() {
            mousePress(canvas, 140, 140)
            mouseRelease(canvas, 140, 140)
            var before = points()[1]
            mousePress(canvas, before.x * 280, before.y * 280)
            mouseMove(canvas, -10, 120, -1, Qt.LeftButton)
            mouseMove(canvas, 150, 300, -1, Qt.LeftButton)
            mouseRelease(canvas, 150, 300)
            var after = points()[1]
            fuzzyCompare(after.x, before.x, 1e-6)
            fuzzyCompare(after.y, before.y, 1e-6)
        }

        function test_pressAwayFromCurveClearsSelectionAndDeleteNeedsOne() {
            mousePress(canvas, 140, 140)
            mouseRelease(canvas, 140, 140)
            compare(canvas.selectedIndex(), 1)
            mousePress(canvas, 40, 40)
            mouseRelease(canvas, 40, 40)
            compare(canvas.selectedIndex(), -1)
            compare(points().length, 3)
            canvas.delPoint()
            compare(points().length, 3)

            mousePress(canvas, 140, 140)
            mouseRelease(canvas, 140, 140)
            compare(canvas.selectedIndex(), 1)
            canvas.delPoint()
            compare(points().length, 2)
            compare(canvas.selectedIndex(), -1)
        }

        function test_resetGivesTheNeutralCurve() {
            mousePress(canvas, 140, 140)
            mouseRelease(canvas, 140, 140)
            Webcam.SplineManager.resetControlPoint()
            compare(points().length, 2)
            compare(TestSupport.cameraCurve()[255], 1023)
            compare(TestSupport.cameraCurve()[254], 1016)
        }
    }
}
