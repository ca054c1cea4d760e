import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// The toolbar's tracking pop-up over a simulated camera: the AI-zoom switch, the three
// composition tiles and the small preview's mask. The window mode is the tray's.
Item {
    id: scene
    width: 320
    height: 290

    PreviewHarness {
        id: host
        anchors.fill: parent
        source: "../../qml/modules/toolbar/TrackingPreviewer.qml"
    }

    TestCase {
        name: "TrackingPreviewer"
        when: windowShown

        function item(name) {
            var found = findChild(host.area, name)
            verify(found, "no item " + name)
            return found
        }

        function tileOpacities() {
            return [0, 1, 2].map(function(i) { return item("compositionTile" + i).opacity })
        }

        function initTestCase() {
            Webcam.Controller.setCurUIMode(Webcam.Controller.SystemTray)
        }

        function cleanupTestCase() {
            Webcam.Controller.setCurUIMode(Webcam.Controller.MainWindow)
        }

        function init() {
            TestSupport.plugCamera()
        }

        function cleanup() {
            TestSupport.setPreviewState(Webcam.Previewer.PreviewNull)
            TestSupport.unplugCamera()
        }

        function test_layout() {
            var preview = item("smallPreview")
            compare(preview.width, 280)
            compare(preview.y, 20)
            compare(preview.y + preview.height + 14, item("aiZoom").y)
            compare(item("compositionRow").y + 45 + 20, 290)
        }

        function test_aiZoomAndCompositions() {
            var camera = Webcam.Controller.camera
            camera.aiZoomChecked = true
            camera.compostionType = 2
            var aiZoom = item("aiZoom")
            verify(aiZoom.enabled)
            verify(aiZoom.checked)
            compare(tileOpacities(), [0.4, 1, 0.4])
            compare(item("compositionTile1").border.width, 2)

            mouseClick(item("compositionTile2"))
            compare(camera.compostionType, 3)
            compare(tileOpacities(), [0.4, 0.4, 1])

            camera.aiZoomChecked = false
            verify(!aiZoom.checked)
            verify(!item("compositionRow").enabled)
            compare(tileOpacities(), [0.4, 0.4, 0.4])

            // The user's flip writes the camera's switch.
            mouseClick(findChild(aiZoom, "track"))
            verify(camera.aiZoomChecked)
        }

        function test_withoutCamera() {
            TestSupport.unplugCamera()
            verify(!item("aiZoom").enabled)
            verify(!item("aiZoom").checked)
            compare(tileOpacities(), [0.4, 0.4, 0.4])
        }

        // Without a camera the small preview's mask keeps what it showed.
        function test_mask() {
            var mask = item("mask")
            TestSupport.setPreviewState(Webcam.Previewer.PreviewClosed)
            verify(mask.visible)
            compare(item("previewText").text, "Preview is closed!")
            TestSupport.setPreviewState(Webcam.Previewer.PreviewOccupied)
            compare(item("previewText").text, "Preview is occupied by other application!")
            TestSupport.setPreviewState(Webcam.Previewer.Previewing)
            verify(!mask.visible)
            TestSupport.unplugCamera()
            TestSupport.setPreviewState(Webcam.Previewer.PreviewClosed)
            verify(!mask.visible)
        }
    }
}
