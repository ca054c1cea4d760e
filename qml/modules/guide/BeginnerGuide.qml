import QtQuick 2.14
import Webcam 1.0 as Webcam
import "../toolbar"
import "../../theme"

// The beginner guide's overlay: the window dimmed except for the button in focus, and a
// yellow bubble that explains it. The root binds focusItem to the guide's focus rectangle.
Rectangle {
    id: root

    property rect focusItem: Qt.rect(100, 50, 70, 60)
    // Set by the root once the guide has a step: there is no last step to ask about before.
    property bool started: false
    readonly property string stepText: Webcam.BeginnerGuide ? Webcam.BeginnerGuide.text : ""
    readonly property bool lastStep: started && Webcam.BeginnerGuide ? Webcam.BeginnerGuide.isLastItem : false

    color: "transparent"

    // Nothing under the overlay may be reached while it is up.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel.accepted = true
    }

    Rectangle {
        objectName: "dimLeft"
        x: 0
        y: 0
        width: Math.max(0, root.focusItem.x)
        height: root.height
        color: "black"
        opacity: 0.7
    }
    Rectangle {
        objectName: "dimRight"
        x: root.focusItem.x + root.focusItem.width
        y: 0
        width: Math.max(0, root.width - x)
        height: root.height
        color: "black"
        opacity: 0.7
    }
    Rectangle {
        objectName: "dimTop"
        x: root.focusItem.x
        y: 0
        width: root.focusItem.width
        height: Math.max(0, root.focusItem.y)
        color: "black"
        opacity: 0.7
    }
    Rectangle {
        objectName: "dimBottom"
        x: root.focusItem.x
        y: root.focusItem.y + root.focusItem.height
        width: root.focusItem.width
        height: Math.max(0, root.height - y)
        color: "black"
        opacity: 0.7
    }

    Rectangle {
        id: focusFrame
        x: root.focusItem.x
        y: root.focusItem.y
        width: root.focusItem.width
        height: root.focusItem.height
        radius: 8
        color: "transparent"
        visible: false
    }

    Rectangle {
        id: dot
        width: 6
        height: 6
        radius: 3
        color: "#FFD000"
        x: focusFrame.x + (focusFrame.width - width) / 2
        y: focusFrame.y + 5
    }

    Rectangle {
        width: 1
        color: "#FFD000"
        x: dot.x + (dot.width - width) / 2
        y: bubble.y + bubble.height
        height: Math.max(0, dot.y - y)
    }

    Rectangle {
        id: bubble
        objectName: "bubble"
        width: 280
        height: bubbleText.height + nextButton.height + 48
        x: root.focusItem.x - 200
        y: root.focusItem.y - 36 - height
        radius: 8
        color: "#FFD000"

        Text {
            id: bubbleText
            objectName: "bubbleText"
            x: 16
            y: 16
            width: 248
            text: root.stepText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            font.family: Theme.bodyFamily
        }

        CustomButton {
            id: nextButton
            objectName: "nextButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 16
            anchors.bottomMargin: 16
            width: labelMetrics.width + 24
            height: labelMetrics.height + 8
            radius: 4
            name: root.lastStep ? qsTr("Done") : qsTr("Next")
            nameColor: "white"
            fontSize: 12
            defaultColor: "black"
            hoverColor: "black"
            clickColor: Theme.textSecondary
            onClicked: if (Webcam.BeginnerGuide) Webcam.BeginnerGuide.next()
        }

        TextMetrics {
            id: labelMetrics
            text: nextButton.name
            font.pixelSize: 12
            font.family: Theme.latinFamily
        }
    }
}
