import QtQuick 2.14
import QtQuick.Controls 2.14
import QtQuick.Window 2.14
import GuidePlayer 1.0
import "../../theme"

// The hand gestures the camera understands; resting the pointer on one plays its video
// beside the list.
Window {
    id: root

    property int xMouse: 0
    property int yMouse: 0
    readonly property int radius: 16

    function play(index, show) {
        if (!show) {
            player.stop()
            player.visible = false
            return
        }
        player.visible = true
        // Every clip sits at one place beside the list, whichever row asked for it.
        player.y = root.height - 360
        switch (index) {
        case 0:
            player.setVideoFile("Palm")
            break
        case 1:
            player.setVideoFile("L")
            break
        case 2:
            player.setVideoFile("V")
            break
        case 3:
            player.setVideoFile("OK")
            break
        default:
            player.setVideoFile("")
        }
    }

    width: player.visible ? 270 + 432 : 280
    height: 380
    minimumWidth: width
    minimumHeight: height
    color: "transparent"
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint

    // Drags the window wherever nothing else takes the press.
    MouseArea {
        anchors.fill: parent
        onPressed: {
            root.xMouse = mouse.x
            root.yMouse = mouse.y
        }
        onPositionChanged: {
            root.x += mouse.x - root.xMouse
            root.y += mouse.y - root.yMouse
        }
        onExited: player.visible = false
    }

    Rectangle {
        id: panel
        objectName: "panel"
        x: 0
        y: 10
        width: 270
        height: root.height - 10
        radius: root.radius
        clip: true
        color: "white"

        Rectangle {
            id: header
            width: panel.width + 1
            height: 100
            anchors.horizontalCenter: parent.horizontalCenter
            radius: root.radius
            color: "white"

            Image {
                anchors.fill: parent
                source: Theme.image("/image/gesture_bg")
            }
        }

        Text {
            id: title
            x: 20
            y: 32
            text: qsTr("Gesture controls")
            font.family: Theme.latinFamily
            font.pixelSize: 20
            font.bold: true
        }

        Text {
            id: description
            x: 20
            anchors.top: title.bottom
            anchors.topMargin: 8
            width: panel.width - 40
            text: qsTr("Using gestures to control the gimbal is more convenient, try it out.")
            font.family: Theme.bodyFamily
            font.pixelSize: 12
            color: "#8D9099"
            wrapMode: Text.WordWrap
        }

        ScrollView {
            id: list
            anchors.top: description.bottom
            anchors.topMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.radius
            anchors.horizontalCenter: parent.horizontalCenter
            width: panel.width - 16
            clip: true
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            Column {
                width: list.width
                Repeater {
                    model: [
                        { pic: "/image/palm_guide", title: qsTr("Auto Tracking"), func: "Palm" },
                        { pic: "/image/l_guide", title: qsTr("Zoom"), func: "L" },
                        { pic: "/image/v_guide", title: qsTr("Whiteboard"), func: "V" }
                    ]
                    delegate: CustomDescriptionItem {
                        objectName: "gestureRow" + index
                        width: list.width
                        height: 56
                        radius: 8
                        pic: Theme.image(modelData.pic)
                        title: modelData.title
                        func: modelData.func
                        onStartPlay: root.play(index, true)
                        onStopPlay: hideVideoTimer.start()
                    }
                }
            }
        }

        // Wraps within the panel: longer languages would run out of it and over the video.
        Text {
            objectName: "hoverHint"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            width: panel.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Move mouse to view the tutorial")
            font.family: Theme.bodyFamily
            font.pixelSize: 12
            color: "#CED0D6"
        }
    }

    Image {
        objectName: "closeIcon"
        x: 255
        y: 0
        width: 25
        height: 25
        source: Theme.image("/image/close1")

        MouseArea {
            anchors.fill: parent
            onClicked: {
                player.visible = false
                root.visible = false
                root.close()
            }
        }
    }

    GuidePlayer {
        id: player
        objectName: "player"

        property bool hovered: false
        property bool showZoomNote: false

        function setVideoFile(src) {
            var files = { "Palm": "Palm.mp4", "L": "L.mp4", "V": "V.mp4" }
            player.showZoomNote = src === "L"
            // A gesture without a clip ("OK") stops the player instead of asking for a file.
            if (files[src] === undefined)
                player.stop()
            else
                player.setSource(appDir + "/guide/" + files[src])
        }

        x: panel.width - 4
        width: 433
        height: 270
        visible: false
        loopPlayback: true
        onVisibleChanged: hovered = false

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: player.hovered = true
            onExited: {
                root.play(0, false)
                player.hovered = false
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 64
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.6) }
            }
        }

        Text {
            objectName: "note1"
            x: 16
            anchors.bottom: note2.visible ? note2.top : parent.bottom
            anchors.bottomMargin: note2.visible ? 2 : 16
            text: "1." + qsTr("Please note hand should not cover your face.")
            font.family: Theme.bodyFamily
            font.pixelSize: 12
            color: "white"
        }

        Text {
            id: note2
            objectName: "note2"
            x: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            width: player.width - 26
            visible: player.showZoomNote
            text: "2." + qsTr("zoom will stop when hand or face is moving out of the frame") + "."
            font.family: Theme.bodyFamily
            font.pixelSize: 12
            color: "white"
            wrapMode: Text.WordWrap
        }
    }

    Timer {
        id: hideVideoTimer
        objectName: "hideVideoTimer"
        interval: 50
        onTriggered: {
            if (!player.hovered)
                root.play(0, false)
        }
    }
}
