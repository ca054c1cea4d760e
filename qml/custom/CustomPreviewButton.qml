import QtQuick 2.14
import "../theme"

// The round buttons over the preview. Its look is a small state machine: "init" and
// "disable", "enable-normal", "enable-hover" and "working"; it starts in "init".
Rectangle {
    id: root

    property string name: ""
    property string image: ""
    property real imageW: 20
    property real imageH: 20
    property color disableColor: Theme.textDisabled
    property color enableNormalColor: Theme.textSecondary
    property color hoverColor: Theme.textPrimary
    property color workingColor: Theme.white
    property string disablePic: image
    property string workingPic: image
    property string hoverPic: image
    property string normalPic: image
    property bool isWorking: false

    signal clicked()
    signal entered()
    signal exited()

    // The state when the pointer is not over the button.
    function restingState() {
        if (!enabled)
            return "disable"
        return isWorking ? "working" : "enable-normal"
    }

    width: 44
    height: 44
    radius: width / 2
    color: Theme.textSecondary
    state: "init"

    onEnabledChanged: state = restingState()
    onIsWorkingChanged: state = isWorking ? "working" : restingState()

    states: [
        State {
            name: "init"
            PropertyChanges { target: root; color: root.disableColor }
            PropertyChanges { target: picture; source: Theme.image(root.disablePic) }
        },
        State {
            name: "disable"
            PropertyChanges { target: root; color: root.disableColor }
            PropertyChanges { target: picture; source: Theme.image(root.disablePic) }
        },
        State {
            name: "enable-normal"
            PropertyChanges { target: root; color: root.enableNormalColor }
            PropertyChanges { target: picture; source: Theme.image(root.normalPic) }
        },
        State {
            name: "enable-hover"
            PropertyChanges { target: root; color: root.isWorking ? root.enableNormalColor : root.hoverColor }
            PropertyChanges { target: picture; source: Theme.image(root.hoverPic) }
        },
        State {
            name: "working"
            PropertyChanges { target: root; color: root.workingColor }
            PropertyChanges { target: picture; source: Theme.image(root.workingPic) }
        }
    ]

    Text {
        visible: false
        text: root.name
    }

    Image {
        id: picture
        anchors.centerIn: parent
        width: root.imageW
        height: root.imageH
        sourceSize.width: root.imageW
        sourceSize.height: root.imageH
        fillMode: Image.PreserveAspectFit
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            root.state = root.enabled ? "enable-hover" : "disable"
            root.entered()
        }
        onExited: {
            root.state = root.restingState()
            root.exited()
        }
        onClicked: root.clicked()
    }
}
