import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// The main preview area on the X display with the simulated camera's real stream: the
// picture moves while previewing; closed by the user, the area shows its closed text, and
// a real click (XTest) on the preview switch brings the picture back.
Rectangle {
    id: scene
    width: 960
    height: 600
    color: "black"

    // Made once the language is set: texts are translated when an area is created.
    Component {
        id: hostComponent
        PreviewHarness {
            anchors.fill: parent
            source: "../../qml/modules/main_window/Previewer.qml"
        }
    }

    TestCase {
        name: "PreviewAreaDisplay"
        when: windowShown

        property string startLanguage: ""
        property var host: null

        function area() {
            return host.area.area
        }

        function item(name) {
            var found = findChild(area(), name)
            verify(found, "no item " + name)
            return found
        }

        function initTestCase() {
            startLanguage = Webcam.Settings.curLanguage
            // The runner installs no catalogue at start: go through another language.
            Webcam.Settings.curLanguage = "de"
            Webcam.Settings.curLanguage = "English"
            TestSupport.setSetting("enable_drag_guide", false)
            Webcam.Controller.setCurUIMode(Webcam.Controller.MainWindow)
            host = hostComponent.createObject(scene)
            TestSupport.plugCamera()
        }

        function cleanupTestCase() {
            Webcam.Previewer.openPreviewByUser()
            Webcam.Controller.setCurUIMode(Webcam.Controller.SystemTray)
            tryVerify(function() { return Webcam.Previewer.state !== Webcam.Previewer.Previewing }, 10000)
            TestSupport.unplugCamera()
            host.destroy()
            TestSupport.setSetting("enable_drag_guide", true)
            Webcam.Settings.curLanguage = startLanguage
        }

        function grab(name) {
            waitForRendering(area())
            var image = grabImage(area())
            image.save(TestSupport.outputFile(name))
            return image
        }

        // A later grab of a moving picture differs from an earlier one; a busy machine may
        // take a while to deliver the next picture.
        function verifyMoving(name) {
            tryCompare(Webcam.Previewer, "state", Webcam.Previewer.Previewing, 20000)
            tryVerify(function() { return !item("mask").visible }, 3000)
            var first = grab(name + "_1.png")
            var moved = false
            for (var attempt = 0; attempt < 40 && !moved; ++attempt) {
                wait(250)
                moved = !first.equals(grab(name + "_2.png"))
            }
            verify(moved, "the picture does not move")
        }

        // Bright pixels on the middle line of the area: the text over the mask.
        function brightPixelsOnMiddleLine(image) {
            var count = 0
            var y = Math.round(area().height / 2)
            for (var x = 0; x < image.width; ++x) {
                if (image.red(x, y) > 200 && image.green(x, y) > 200 && image.blue(x, y) > 200)
                    ++count
            }
            return count
        }

        function clickReal(target) {
            var point = target.mapToGlobal(target.width / 2, target.height / 2)
            verify(TestSupport.xtestClick(Math.round(point.x), Math.round(point.y)))
        }

        function test_1_picturePlaysLetterboxed() {
            verifyMoving("qml_preview_playing")
            var rect = item("videoOutput").contentRect
            compare(rect.width, 960)
            compare(rect.height, 540)
            compare(rect.y, 30)
            // Under a shown picture only the bars beside it are filled: they keep their grey.
            var shown = grab("qml_preview_letterbox.png")
            var bars = [Qt.point(480, 15), Qt.point(300, 585)]
            for (var i = 0; i < bars.length; ++i) {
                var colour = shown.pixel(bars[i].x, bars[i].y)
                verify(Qt.colorEqual(colour, "#333333"), "bar at " + bars[i] + ": " + colour)
            }
        }

        function test_2_closedByUserAndBack() {
            tryCompare(Webcam.Previewer, "state", Webcam.Previewer.Previewing, 20000)
            Webcam.Previewer.closePreviewByUser()
            tryCompare(Webcam.Previewer, "state", Webcam.Previewer.PreviewClosed, 10000)
            // The state is stored at once; the area hears of it through the event loop.
            tryCompare(item("mask"), "visible", true, 3000)
            var text = item("previewText")
            verify(text.visible)
            compare(text.text, "Preview off")
            var closed = grab("qml_preview_closed.png")
            var corner = closed.pixel(5, 5)
            verify(Qt.colorEqual(corner, "#232428"), "mask colour " + corner)
            verify(brightPixelsOnMiddleLine(closed) > 10, "no text over the mask")
            compare(item("switchPreview").tipText, "Preview On")

            clickReal(item("switchPreview"))
            verifyMoving("qml_preview_reopened")

            clickReal(item("switchPreview"))
            tryCompare(Webcam.Previewer, "state", Webcam.Previewer.PreviewClosed, 10000)
            tryCompare(item("previewText"), "visible", true, 3000)
        }
    }
}
