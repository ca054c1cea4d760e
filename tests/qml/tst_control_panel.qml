import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// The direction pad on its own, hosted like a screen so that it finds the popup.
Item {
    id: scene
    width: 400
    height: 300

    PanelHarness {
        id: harness
        width: 200
        height: 200
        source: "../../qml/def/DefControlPanel.qml"
    }

    SignalSpy {
        id: hideSpy
        target: harness.panel
        signalName: "hidePanel"
    }

    SignalSpy {
        id: guideSpy
        target: Webcam.Controller
        signalName: "showDragGuide"
    }

    TestCase {
        name: "DefControlPanel"
        when: windowShown

        readonly property var pad: harness.panel
        // The pad's centre: half its width, the circle's top (20) plus half the circle.
        readonly property int cx: 100
        readonly property int cy: 90

        function init() {
            TestSupport.plugCamera()
            mouseMove(scene, 390, 290)
            hideSpy.clear()
            guideSpy.clear()
            TestSupport.clearJournal()
            // The dot glides home after a drag; a press must find it there.
            tryCompare(findChild(pad, "dot"), "x", cx - 20)
        }

        function cleanup() {
            mouseRelease(pad, cx, cy)
            harness.popup.winState = "hide"
            Webcam.Controller.curUIMode = Webcam.Controller.MainWindow
            TestSupport.setSetting("enable_drag_guide", true)
            TestSupport.unplugCamera()
        }

        function arrow(name) {
            var item = findChild(pad, "arrow_" + name)
            verify(item, name)
            return item
        }

        function test_padSpeeds_data() {
            return [
                { tag: "20 right, 10 up: inside the dead zone vertically", dx: 20, dy: -10, pan: -0.5, tilt: 0 },
                { tag: "the right edge", dx: 80, dy: 0, pan: -1, tilt: 0 },
                { tag: "25 straight right pans", dx: 25, dy: 0, pan: -0.5, tilt: 0 },
                { tag: "straight up, outer half", dx: 0, dy: -40, pan: 0, tilt: 1 },
                { tag: "down and left", dx: -30, dy: 30, pan: 1, tilt: -1 },
                { tag: "left, inner half", dx: -20, dy: 0, pan: 0.5, tilt: 0 },
                { tag: "near the centre", dx: 10, dy: -10, pan: 0, tilt: 0 }
            ]
        }

        function test_padSpeeds(data) {
            mousePress(pad, cx, cy)
            verify(pad.dragging)
            mouseMove(pad, cx + data.dx / 2, cy + data.dy / 2, -1, Qt.LeftButton)
            mouseMove(pad, cx + data.dx, cy + data.dy, -1, Qt.LeftButton)
            compare(pad.speedPan, data.pan)
            compare(pad.speedTilt, data.tilt)
            mouseRelease(pad, cx + data.dx, cy + data.dy)
            verify(!pad.dragging)
            compare(pad.speedPan, 0)
            compare(pad.speedTilt, 0)
            compare(pad.dotX, cx)
            compare(pad.dotY, cy)
        }

        function test_dotStaysOnItsTravel() {
            mousePress(pad, cx, cy)
            mouseMove(pad, cx + 60, cy + 80, -1, Qt.LeftButton)
            var dx = pad.dotX - cx, dy = pad.dotY - cy
            fuzzyCompare(Math.sqrt(dx * dx + dy * dy), 50, 1)
            fuzzyCompare(dx / dy, 60 / 80, 0.05)
        }

        function test_holdingAnArrowSetsItsAxis_data() {
            return [
                { tag: "up", pan: 0, tilt: 0.5 },
                { tag: "down", pan: 0, tilt: -0.5 },
                { tag: "left", pan: 0.5, tilt: 0 },
                { tag: "right", pan: -0.5, tilt: 0 }
            ]
        }

        function test_holdingAnArrowSetsItsAxis(data) {
            var item = arrow(data.tag)
            mousePress(item, 5, 5)
            tryVerify(function() { return pad.speedPan === data.pan && pad.speedTilt === data.tilt }, 3000)
            mouseRelease(item, 5, 5)
            compare(pad.speedPan, 0)
            compare(pad.speedTilt, 0)
            // A hold is no click: nothing was nudged.
            wait(200)
            compare(TestSupport.gimbalCommands().length, 0)
        }

        function test_holdNeedsACamera() {
            TestSupport.unplugCamera()
            var item = arrow("up")
            mousePress(item, 5, 5)
            wait(1000)
            compare(pad.speedTilt, 0)
            mouseRelease(item, 5, 5)
        }

        function test_arrowClickShowsTheDragGuideInTheMainWindow() {
            TestSupport.setSetting("enable_drag_guide", true)
            mouseClick(arrow("left"), 5, 5)
            compare(guideSpy.count, 1)
            wait(300)
            compare(TestSupport.gimbalCommands().length, 0)
        }

        function test_arrowClickNudgesInTheToolbar() {
            TestSupport.setSetting("enable_drag_guide", true)
            Webcam.Controller.curUIMode = Webcam.Controller.Toolbar
            mouseClick(arrow("left"), 5, 5)
            compare(guideSpy.count, 0)
            // A short move at speed 4 to the left (positive pan), then the stop.
            tryVerify(function() { return TestSupport.gimbalCommands().length >= 2 }, 3000)
            var sent = TestSupport.gimbalCommands()
            compare(sent[0].panDirection, 255)
            compare(sent[0].panSpeed, 4)
            compare(sent[0].tiltDirection, 0)
            compare(sent[sent.length - 1].panDirection, 0)
        }

        function test_leavingHidesUnlessDragging() {
            mouseMove(pad, cx, cy)
            mouseMove(scene, 390, 290)
            compare(hideSpy.count, 1)
            verify(pad.cursorOutOfRoot)

            // While the dot is dragged the pad stays; it asks to hide once the drag ends.
            mouseMove(pad, cx, cy)
            verify(!pad.cursorOutOfRoot)
            mousePress(pad, cx, cy)
            mouseMove(pad, cx + 30, cy, -1, Qt.LeftButton)
            mouseMove(scene, 390, 290, -1, Qt.LeftButton)
            compare(hideSpy.count, 1)
            verify(pad.dragging)
            mouseRelease(scene, 390, 290)
            mouseMove(scene, 395, 295)
            compare(hideSpy.count, 2)
            compare(pad.dotX, cx)
        }

        function test_popupRecentresTheDot() {
            mouseMove(pad, cx, cy)
            mousePress(pad, cx, cy)
            mouseMove(pad, cx + 40, cy, -1, Qt.LeftButton)
            compare(pad.speedPan, -1)
            harness.popup.winState = "smartAdjustment"
            verify(!pad.dragging)
            compare(pad.dotX, cx)
            compare(pad.speedPan, 0)
            // The pointer is over the pad: no hide.
            compare(hideSpy.count, 0)
        }
    }
}
