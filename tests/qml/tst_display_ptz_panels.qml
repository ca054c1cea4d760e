import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// The gimbal and image tabs on the X display with a camera: both are drawn, and the real
// pointer (XTest) dragging the pad's dot moves the simulated gimbal until it lets go.
Rectangle {
    id: scene
    width: 960
    height: 760
    color: "white"

    PanelHarness {
        id: ptzHost
        width: 480
        height: 760
        source: "../../qml/modules/main_window/tabs/PTZControl.qml"
    }

    PanelHarness {
        id: imageHost
        x: 480
        width: 480
        height: 760
        source: "../../qml/modules/main_window/tabs/ImageAdjust.qml"
    }

    TestCase {
        name: "PtzPanelsDisplay"
        when: windowShown

        function initTestCase() {
            TestSupport.plugCamera()
            TestSupport.setSetting("enable_drag_guide", false)
            var camera = Webcam.Controller.camera
            camera.savePTZ(0, "Desk")
            camera.autoExposure = false
        }

        function cleanupTestCase() {
            TestSupport.realMouseButton(false)
            TestSupport.setSetting("enable_drag_guide", true)
            TestSupport.unplugCamera()
        }

        function grabbedColours(item, name) {
            waitForRendering(item)
            wait(300)
            var image = grabImage(item)
            var path = TestSupport.outputFile(name)
            image.save(path)
            return TestSupport.colourCount(path)
        }

        function test_tabsAreDrawn() {
            var ptzColours = grabbedColours(ptzHost, "qml_ptz_tab.png")
            verify(ptzColours > 20, "the PTZ tab has " + ptzColours + " colours")
            var imageColours = grabbedColours(imageHost, "qml_image_tab.png")
            verify(imageColours > 20, "the image tab has " + imageColours + " colours")
        }

        function moveReal(point) {
            verify(TestSupport.realMouseMove(Math.round(point.x), Math.round(point.y)))
            wait(30)
        }

        function test_realDragMovesTheGimbal() {
            var pad = ptzHost.panel.pad
            verify(pad.enabled)
            var centre = pad.mapToGlobal(100, 90)
            moveReal(centre)
            TestSupport.clearJournal()
            verify(TestSupport.realMouseButton(true))
            tryVerify(function() { return pad.dragging }, 3000)
            for (var dx = 5; dx <= 45; dx += 5)
                moveReal(pad.mapToGlobal(100 + dx, 90))
            tryCompare(pad, "speedPan", -1, 3000)
            tryVerify(function() {
                var m = TestSupport.gimbalMotion()
                return m.panDirection === 1 && m.panSpeed === 8
            }, 3000)

            verify(TestSupport.realMouseButton(false))
            tryVerify(function() { return !pad.dragging }, 3000)
            tryVerify(function() { return TestSupport.gimbalMotion().panDirection === 0 }, 3000)
            compare(pad.dotX, 100)
        }
    }
}
