import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/modules/guide" as Guide

// The gesture guide on the X display, each row rested on with the real pointer until its
// clip plays: no text of the window is cut or lies over another, and nothing of the clip
// shows under the captions' band but the captions themselves. A screenshot of each row is
// left for people to look at.
TestCase {
    id: testCase
    name: "GestureGuideDisplay"
    when: windowShown

    Component {
        id: guideComponent
        Guide.GestureGuide {
            x: 100
            y: 100
            visible: true
        }
    }

    SignalSpy {
        id: frames
        signalName: "updateImage"
    }

    property string startLanguage: ""

    function initTestCase() {
        startLanguage = Webcam.Settings.curLanguage
        // The English catalogue mends the source texts; a language it already has changes
        // nothing, so go through another one.
        Webcam.Settings.curLanguage = "de"
        Webcam.Settings.curLanguage = "English"
        TestSupport.retranslateEngine()
    }

    function cleanupTestCase() {
        TestSupport.realMouseMove(0, 0)
        Webcam.Settings.curLanguage = startLanguage
    }

    // The painted text of a caption in the window, a little wider for its antialiased edge.
    function captionBox(guide, caption) {
        var origin = caption.mapToItem(guide.contentItem, 0, 0)
        return Qt.rect(origin.x + caption.leftPadding - 2, origin.y + caption.topPadding - 2,
                       caption.contentWidth + 4, caption.contentHeight + 4)
    }

    function inside(box, x, y) {
        return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height
    }

    // Light pixels of the band at the foot of the video, outside the captions: the band is
    // a dark gradient over the clip's dark ground, so anything light there is the clip's.
    function lightUnderCaptions(image, guide, player) {
        var captions = []
        var names = ["note1", "note2"]
        for (var n = 0; n < names.length; ++n) {
            var caption = findChild(player, names[n])
            if (caption.visible)
                captions.push(captionBox(guide, caption))
        }
        var origin = player.mapToItem(guide.contentItem, 0, 0)
        var found = []
        for (var y = origin.y + player.height - 64; y < origin.y + player.height; y += 2) {
            for (var x = origin.x; x < origin.x + player.width; x += 2) {
                var covered = false
                for (var c = 0; c < captions.length; ++c)
                    covered = covered || inside(captions[c], x, y)
                var pixel = image.pixel(x, y)
                if (!covered && Math.max(pixel.r, pixel.g, pixel.b) > 0.35)
                    found.push(x + "," + y)
            }
        }
        return found
    }

    function test_rows_data() {
        return [{ tag: "Palm", index: 0 }, { tag: "L", index: 1 }, { tag: "V", index: 2 }]
    }

    function test_rows(data) {
        var guide = createTemporaryObject(guideComponent, testCase)
        var row = null
        tryVerify(function() {
            row = findChild(guide.contentItem, "gestureRow" + data.index)
            return row !== null && guide.visible
        })
        waitForRendering(guide.contentItem)
        var player = findChild(guide.contentItem, "player")
        frames.clear()
        frames.target = player

        var centre = row.mapToGlobal(row.width / 2, row.height / 2)
        verify(TestSupport.realMouseMove(Math.round(centre.x), Math.round(centre.y)), "no XTest on the display")
        tryCompare(player, "visible", true, 5000)
        tryVerify(function() { return frames.count > 0 }, 5000, "the clip never played")

        // Pictures from across the clip's three seconds: a label or a hand may pass the band.
        for (var shot = 0; shot < 6; ++shot) {
            var seen = frames.count
            tryVerify(function() { return frames.count >= seen + 12 }, 5000, "the clip stopped")
            waitForRendering(guide.contentItem)
            var image = grabImage(guide.contentItem)
            if (shot === 0)
                image.save(TestSupport.outputFile("qml_gesture_guide_" + data.tag + ".png"))
            var light = lightUnderCaptions(image, guide, player)
            verify(light.length === 0, "the clip shows under the captions at " + light.slice(0, 8).join(" "))
            compare(LayoutProbe.textFaults(guide.contentItem, true), [])
        }
        TestSupport.realMouseMove(0, 0)
        tryCompare(player, "visible", false, 5000)
    }
}
