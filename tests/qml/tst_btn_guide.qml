import QtQuick 2.14
import QtQuick.Window 2.14
import QtTest 1.14
import "../../qml/modules/guide" as Guide

// The mode guide panel: which clip each state plays, and that hiding it stops the video.
TestCase {
    name: "BtnGuide"
    when: windowShown

    Component {
        id: hostComponent
        Window {
            property alias guide: shown
            width: 480
            height: 300
            visible: true
            Guide.BtnGuide { id: shown }
        }
    }

    Component {
        id: guideComponent
        Guide.BtnGuide {}
    }

    function player(guide) {
        return findChild(guide, "player")
    }

    function test_states_pick_their_clips_data() {
        return [
            { tag: "whiteboard", state: "whiteboard", file: "whiteboard.mp4" },
            { tag: "overheadShot", state: "overheadShot", file: "overhead.mp4" },
            { tag: "verticalScreen", state: "verticalScreen", file: "verticalScreen.mp4" },
            { tag: "deskview", state: "deskview", file: "verticalScreen.mp4" }
        ]
    }

    function test_states_pick_their_clips(data) {
        var guide = createTemporaryObject(guideComponent, this)
        compare(guide.state, "null")
        compare(guide.source, "")
        compare(guide.width, 480)
        compare(guide.height, 300)
        guide.state = data.state
        compare(guide.source, appDir + "/guide/" + data.file)
        compare(player(guide).width, 474)
        compare(player(guide).y, 6)
        verify(player(guide).loopPlayback)
    }

    SignalSpy {
        id: frames
        signalName: "updateImage"
    }

    // The clip made at build time plays; hiding the panel stops it where it is.
    function test_plays_and_hiding_stops() {
        var guide = createTemporaryObject(hostComponent, this).guide
        frames.clear()
        frames.target = player(guide)
        guide.state = "deskview"
        guide.setSource()
        tryVerify(function() { return frames.count > 2 }, 5000)
        verify(guide.visible)
        guide.visible = false
        wait(300)
        var count = frames.count
        wait(300)
        compare(frames.count, count)
    }
}
