import QtQuick 2.14
import QtTest 1.14
import "../../qml/modules/guide" as Guide

// The gesture guide window: resting on a row plays its clip beside the list; leaving
// hides it unless the pointer went onto the video.
TestCase {
    name: "GestureGuide"
    when: windowShown

    Component {
        id: guideComponent
        Guide.GestureGuide { visible: true }
    }

    SignalSpy {
        id: frames
        signalName: "updateImage"
    }

    SignalSpy {
        id: hideTimerFired
        signalName: "triggered"
    }

    function row(guide, index) {
        return findChild(guide.contentItem, "gestureRow" + index)
    }

    function player(guide) {
        return findChild(guide.contentItem, "player")
    }

    function test_hovering_a_row_plays_its_clip_data() {
        return [
            { tag: "Palm", index: 0, y: 20, zoomNote: false },
            { tag: "L", index: 1, y: 20, zoomNote: true },
            { tag: "V", index: 2, y: 20, zoomNote: false }
        ]
    }

    function test_hovering_a_row_plays_its_clip(data) {
        var guide = createTemporaryObject(guideComponent, this)
        tryVerify(function() { return row(guide, data.index) !== null })
        compare(guide.width, 280)
        frames.clear()
        frames.target = player(guide)
        var target = row(guide, data.index)
        mouseMove(target, 30, 20)
        tryCompare(player(guide), "visible", true, 2000)
        compare(guide.width, 702)
        compare(player(guide).y, data.y)
        compare(findChild(player(guide), "note2").visible, data.zoomNote)
        tryVerify(function() { return frames.count > 2 }, 5000)
    }

    function test_moving_onto_the_video_keeps_it() {
        var guide = createTemporaryObject(guideComponent, this)
        tryVerify(function() { return row(guide, 0) !== null })
        mouseMove(row(guide, 0), 30, 20)
        tryCompare(player(guide), "visible", true, 2000)
        hideTimerFired.clear()
        hideTimerFired.target = findChild(guide.contentItem, "hideVideoTimer")
        verify(hideTimerFired.target !== null)
        mouseMove(player(guide), 100, 100)
        // Leaving the row starts the hide timer; once it has fired the video must still be up.
        hideTimerFired.wait(2000)
        verify(player(guide).visible)
        verify(player(guide).hovered)
    }
}
