import QtQuick 2.14
import GuidePlayer 1.0
import "../../theme"

// The video of one camera mode, shown when the user first switches the mode on. Its owner
// sets the state and calls setSource(); hiding the panel stops the video.
Rectangle {
    id: root

    property string source: ""
    property bool showCloseIcon: true
    readonly property string guideFolder: appDir + "/guide/"

    // A state without a clip stops the player rather than asking it for a missing file.
    function setSource() {
        if (root.source === "")
            player.stop()
        else
            player.setSource(root.source)
    }

    width: 480
    height: 300
    color: "transparent"
    state: "null"

    onVisibleChanged: {
        if (!visible)
            player.stop()
    }

    GuidePlayer {
        id: player
        objectName: "player"
        x: 0
        y: 6
        width: root.width - 6
        height: root.height - 6
        loopPlayback: true
    }

    Image {
        objectName: "closeIcon"
        anchors.top: parent.top
        anchors.right: parent.right
        width: 20
        height: 20
        source: Theme.image("/image/close1")
        visible: root.showCloseIcon

        MouseArea {
            anchors.fill: parent
            onClicked: root.visible = false
        }
    }

    states: [
        State {
            name: "null"
            StateChangeScript { script: player.stop() }
        },
        State {
            name: "whiteboard"
            PropertyChanges { target: root; source: root.guideFolder + "whiteboard.mp4" }
        },
        State {
            name: "overheadShot"
            PropertyChanges { target: root; source: root.guideFolder + "overhead.mp4" }
        },
        State {
            name: "verticalScreen"
            PropertyChanges { target: root; source: root.guideFolder + "verticalScreen.mp4" }
        },
        State {
            name: "deskview"
            PropertyChanges { target: root; source: root.guideFolder + "verticalScreen.mp4" }
        }
    ]
}
