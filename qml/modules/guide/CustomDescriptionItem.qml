import QtQuick 2.14

// One row of the gesture guide window: a picture, a title and a description. Resting the
// mouse on the row for a moment plays the gesture's video; leaving it stops the video.
Rectangle {
    id: root

    property string pic: ""
    property string title: ""
    property string func: ""

    signal startPlay()
    signal stopPlay()

    color: "white"

    Image {
        id: picture
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        source: root.pic
    }

    Text {
        id: titleText
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.top: picture.top
        text: root.title
        font.pixelSize: 14
        font.weight: Font.Medium
    }

    Text {
        anchors.left: titleText.left
        anchors.top: titleText.bottom
        anchors.topMargin: 3
        text: root.func
        color: "#8D9099"
        font.pixelSize: 12
    }

    Timer {
        id: hoverTimer
        objectName: "hoverTimer"
        interval: 500
        onTriggered: root.startPlay()
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: {
            root.color = "#E9E9EB"
            hoverTimer.start()
        }
        onExited: {
            root.color = "white"
            hoverTimer.stop()
            root.stopPlay()
        }
    }
}
