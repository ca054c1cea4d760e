import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"
import "../../qml/modules/toolbar" as Toolbar

// The More Settings tab and the toolbar's mode row on the X display, with a simulated camera.
Rectangle {
    id: scene
    width: 760
    height: 720
    color: "#FFFFFF"

    PanelHarness {
        id: harness
        width: 320
        height: 720
        source: "../../qml/modules/main_window/tabs/MoreSettings.qml"
    }

    Toolbar.MoreSettings {
        id: modeRow
        x: 400
        y: 40
    }

    TestCase {
        name: "MoreSettingsDisplay"
        when: windowShown

        function initTestCase() {
            TestSupport.plugCamera()
        }

        function cleanupTestCase() {
            TestSupport.unplugCamera()
        }

        function test_tabIsDrawn() {
            waitForRendering(harness)
            wait(300)
            var image = grabImage(harness)
            var path = TestSupport.outputFile("qml_more_settings_tab.png")
            image.save(path)
            var colours = TestSupport.colourCount(path)
            verify(colours > 30, "the tab has " + colours + " colours")
        }

        function test_whiteboardButtonRealClick() {
            var button = findChild(modeRow, "whiteBoardButton")
            verify(button.enabled)
            var centre = button.mapToGlobal(button.width / 2, button.height / 2)
            verify(TestSupport.xtestClick(Math.round(centre.x), Math.round(centre.y)), "no XTest on the display")
            tryCompare(Webcam.Controller.camera, "videoMode", 4, 5000)
            compare(TestSupport.cameraState().videoMode, 4)
            tryVerify(function() { return Qt.colorEqual(button.defaultColor, "#E9E9EB") }, 2000)
            verify(!findChild(modeRow, "trackingButton").enabled)
        }
    }
}
