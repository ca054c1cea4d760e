import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/modules/guide" as Guide

Item {
    id: scene
    width: 1000
    height: 700

    Component {
        id: overlay
        Guide.BeginnerGuide {
            width: scene.width
            height: scene.height
            focusItem: Qt.rect(400, 500, 70, 70)
            // The root sets it once the guide has its first step.
            started: true
        }
    }

    Component {
        id: dragGuide
        Guide.DragGuide {
            width: scene.width
            height: scene.height
            visible: true
        }
    }

    Component {
        id: descriptionRow
        Guide.CustomDescriptionItem {
            x: 10
            y: 10
            width: 300
            height: 64
            title: "Palm"
            func: "Start or stop tracking"
        }
    }

    // The preview area's four mode buttons, as it registers them.
    Component {
        id: modeButton
        Item { width: 70; height: 70 }
    }

    SignalSpy { id: spy }
    SignalSpy { id: spy2 }

    TestCase {
        name: "GuideOverlays"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name) return item
            var parts = item.data || []
            for (var i = 0; i < parts.length; ++i) {
                var found = findNamed(parts[i], name)
                if (found) return found
            }
            return null
        }

        function inside(r, x, y) {
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height
        }

        function cleanup() {
            ;[spy, spy2].forEach(function(s) {
                s.clear()
                s.target = null
                s.signalName = ""
            })
            mouseMove(scene, 999, 699)
        }

        function test_dimmingLeavesOnlyTheFocusOpen() {
            var guide = createTemporaryObject(overlay, scene)
            var dims = ["dimLeft", "dimRight", "dimTop", "dimBottom"].map(function(n) { return findNamed(guide, n) })
            dims.forEach(function(d) {
                verify(d !== null)
                compare(d.opacity, 0.7)
                compare(String(d.color), "#000000")
            })
            // Every point is covered by exactly one dimming rectangle, except in the focus.
            for (var x = 0; x < scene.width; x += 5) {
                for (var y = 0; y < scene.height; y += 5) {
                    var covering = dims.filter(function(d) { return inside(d, x, y) }).length
                    compare(covering, inside(guide.focusItem, x, y) ? 0 : 1, "at " + x + "," + y)
                }
            }
        }

        function test_bubbleSitsAboveAndLeftOfTheFocus() {
            var guide = createTemporaryObject(overlay, scene)
            var bubble = findNamed(guide, "bubble")
            var text = findNamed(guide, "bubbleText")
            var button = findNamed(guide, "nextButton")
            compare(bubble.width, 280)
            compare(bubble.height, text.height + button.height + 48)
            compare(bubble.x, 400 - 200)
            compare(bubble.y, 500 - 36 - bubble.height)
            guide.focusItem = Qt.rect(520, 600, 70, 70)
            compare(bubble.x, 320)
            compare(bubble.y, 600 - 36 - bubble.height)
            // The button sits in the bubble's bottom right corner.
            compare(button.x + button.width, 280 - 16)
            compare(button.y + button.height, bubble.height - 16)
        }

        function test_buttonReadsNextThenDone() {
            var guide = createTemporaryObject(overlay, scene)
            var names = ["track", "whiteboard", "overheadShot", "deskview"]
            for (var i = 0; i < names.length; ++i)
                Webcam.BeginnerGuide.addFocusItem(createTemporaryObject(modeButton, scene, { objectName: names[i] }))
            verify(Webcam.BeginnerGuide.enableBeginnerGuide())
            Webcam.BeginnerGuide.start()
            compare(TestSupport.setting("enable_beginner_guide"), false)
            var text = findNamed(guide, "bubbleText")
            tryVerify(function() { return text.text !== "" }, 3000)
            compare(text.text, Webcam.BeginnerGuide.text)
            var button = findNamed(guide, "nextButton")
            for (var step = 0; step < 3; ++step) {
                compare(button.name, "Next", "step " + step)
                mouseClick(button)
            }
            compare(button.name, "Done")
            verify(Webcam.BeginnerGuide.text.indexOf("deskview") >= 0)
            mouseClick(button)
            verify(Webcam.BeginnerGuide.isGuideFinished)
            mouseClick(button)
            verify(Webcam.BeginnerGuide.isGuideFinished)
        }

        function test_dragGuideGotIt() {
            var guide = createTemporaryObject(dragGuide, scene)
            verify(Webcam.Settings.enableDragGuide())
            spy.signalName = "gotItClicked"
            spy.target = guide
            var button = findNamed(guide, "gotItButton")
            mouseClick(button)
            compare(spy.count, 1)
            verify(!Webcam.Settings.enableDragGuide())
            compare(TestSupport.setting("enable_drag_guide"), false)
        }

        function test_descriptionRowPlaysAfterAHover() {
            var row = createTemporaryObject(descriptionRow, scene)
            spy.signalName = "startPlay"
            spy.target = row
            spy2.signalName = "stopPlay"
            spy2.target = row
            var timer = findNamed(row, "hoverTimer")
            compare(timer.interval, 500)

            mouseMove(row, 100, 30)
            compare(String(row.color), "#e9e9eb")
            compare(spy.count, 0)
            spy.wait(3000)
            compare(spy.count, 1)

            mouseMove(scene, 999, 699)
            compare(spy2.count, 1)
            compare(String(row.color), "#ffffff")
        }

        function test_descriptionRowLeftEarlyDoesNotPlay() {
            var row = createTemporaryObject(descriptionRow, scene)
            spy.signalName = "startPlay"
            spy.target = row
            var timer = findNamed(row, "hoverTimer")
            mouseMove(row, 100, 30)
            verify(timer.running)
            mouseMove(scene, 999, 699)
            verify(!timer.running)
            wait(0)
            compare(spy.count, 0)
        }
    }
}
