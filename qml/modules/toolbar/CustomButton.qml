import QtQuick 2.14
import "../../theme"

// A small square button of the toolbar: a picture or a short text. It reacts on press,
// not on release, so the compact window answers at once.
Rectangle {
    id: root

    property string name: ""
    property int fontSize: 16
    property color nameColor: Theme.textPrimary
    property string image: ""
    property real imageW: -1   // natural size when not set
    property real imageH: -1
    property real picScale: 1
    property color defaultColor: Theme.fillLight
    property color hoverColor: Theme.fillLight
    property color clickColor: Theme.fillPressed

    signal clicked()
    signal entered()
    signal exited()

    width: 28
    height: 28
    radius: 4
    color: "#F7F7F7"

    onDefaultColorChanged: color = defaultColor

    Text {
        anchors.centerIn: parent
        visible: text !== ""
        text: root.name
        color: root.nameColor
        font.pixelSize: root.fontSize
        font.weight: Font.Medium
        font.family: Theme.latinFamily
    }

    Item {
        anchors.centerIn: parent
        width: 16
        height: 16
        visible: root.image !== ""
        Image {
            anchors.centerIn: parent
            width: root.imageW > 0 ? root.imageW : implicitWidth
            height: root.imageH > 0 ? root.imageH : implicitHeight
            scale: root.picScale
            source: Theme.image(root.image)
            fillMode: Image.PreserveAspectFit
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: {
            root.color = root.clickColor
            root.clicked()
        }
        onEntered: {
            root.color = root.hoverColor
            root.entered()
        }
        onExited: {
            root.color = root.defaultColor
            root.exited()
        }
    }
}
