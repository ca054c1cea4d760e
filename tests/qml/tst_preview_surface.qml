import QtQuick 2.14
import QtMultimedia 5.15
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// Which area holds the previewer's video surface in each window mode: the main area in
// the main window, the toolbar's small preview while its pop-up shows, none in the tray.
Item {
    id: scene
    width: 1280
    height: 600

    PreviewHarness {
        id: mainHost
        width: 960
        height: 600
        source: "../../qml/modules/main_window/Previewer.qml"
    }

    PreviewHarness {
        id: toolbarHost
        x: 960
        width: 320
        height: 290
        source: "../../qml/modules/toolbar/TrackingPreviewer.qml"
    }

    TestCase {
        name: "PreviewSurface"
        when: windowShown

        function surfaceOf(host) {
            var output = findChild(host.area, "videoOutput")
            verify(output, "no video output")
            verify(output.videoSurface, "the output has no surface")
            return output.videoSurface
        }

        function holder() {
            var surface = Webcam.Previewer.videoSurface
            if (!surface)
                return "none"
            if (surface === surfaceOf(mainHost))
                return "main"
            if (surface === surfaceOf(toolbarHost))
                return "toolbar"
            return "other"
        }

        function setMode(mode) {
            Webcam.Controller.setCurUIMode(mode)
        }

        // No camera: the hand-over itself starts no preview.
        function init() {
            TestSupport.unplugCamera()
            toolbarHost.visible = true
        }

        function cleanup() {
            setMode(Webcam.Controller.SystemTray)
            setMode(Webcam.Controller.MainWindow)
            toolbarHost.visible = true
        }

        function test_handOver_data() {
            return [
                { tag: "main window", mode: Webcam.Controller.MainWindow, holder: "main" },
                { tag: "toolbar", mode: Webcam.Controller.Toolbar, holder: "toolbar" },
                { tag: "tray", mode: Webcam.Controller.SystemTray, holder: "none" },
                { tag: "toolbar with its pop-up hidden", mode: Webcam.Controller.Toolbar, popupHidden: true,
                  holder: "none" }
            ]
        }

        function test_handOver(data) {
            toolbarHost.visible = !data.popupHidden
            setMode(data.mode)
            compare(holder(), data.holder)
        }

        function test_toolbarAndBack() {
            setMode(Webcam.Controller.MainWindow)
            compare(holder(), "main")
            setMode(Webcam.Controller.Toolbar)
            compare(holder(), "toolbar")
            setMode(Webcam.Controller.MainWindow)
            compare(holder(), "main")
            setMode(Webcam.Controller.SystemTray)
            compare(holder(), "none")
            setMode(Webcam.Controller.Toolbar)
            compare(holder(), "toolbar")
            toolbarHost.visible = false
            compare(holder(), "none")
        }
    }
}
