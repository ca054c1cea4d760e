import QtQuick 2.14
import Webcam 1.0 as Webcam

// The hint over the preview that dragging steers the gimbal and the wheel zooms; shown
// until "I know it" has been clicked once.
Rectangle {
    id: root

    signal gotItClicked()

    width: 800
    height: 600
    color: "black"
    opacity: 0.8
    visible: false
    focus: visible

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    Column {
        anchors.centerIn: parent
        spacing: 0

        Item {
            id: pictures
            width: 1000
            height: 240

            Image {
                objectName: "dragImage"
                x: 130
                width: 240
                height: 240
                source: "qrc:/image/drag1"
            }
            Rectangle {
                x: parent.width / 2
                width: 1
                height: parent.height
                color: "white"
                opacity: 0.4
            }
            Image {
                objectName: "wheelImage"
                x: parent.width - 130 - width
                width: 240
                height: 240
                source: "qrc:/image/wheel1"
            }
        }

        Item { width: 1; height: 8 }

        Row {
            width: pictures.width
            Repeater {
                model: [
                    { title: qsTr("PTZ Control"), description: qsTr("Drag preview to control the gimbal") },
                    { title: qsTr("Zoom"), description: qsTr("scroll mouse wheel to zoom") }
                ]
                Column {
                    width: pictures.width / 2
                    spacing: 4
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.title
                        color: "white"
                        font.pixelSize: 16
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.description
                        color: "white"
                        font.pixelSize: 16
                    }
                }
            }
        }

        Item { width: 1; height: 60 }

        Rectangle {
            objectName: "gotItButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 300
            height: 32
            radius: 6
            color: "transparent"
            border.color: "white"
            border.width: 1

            Text {
                anchors.centerIn: parent
                text: qsTr("I know it")
                color: "white"
                font.pixelSize: 16
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (Webcam.Settings) Webcam.Settings.setDragGuideDisabled()
                    root.gotItClicked()
                }
            }
        }
    }
}
