import QtQuick 2.14
import "../../theme"

// The hint above the preview controls that other programs get the camera once the preview
// is off. Once the user closes it, `show` stays false and its owner leaves it hidden for
// the rest of the run.
Item {
    id: root

    property bool show: true
    // Where the pointing triangle sits under the box, from the box's left edge.
    property real bottomTriangleX: 13

    width: box.width
    height: box.height + triangle.height

    Rectangle {
        id: box
        objectName: "balloonBox"
        width: label.implicitWidth + 10
        height: 24
        radius: 4
        color: Theme.white

        Text {
            id: label
            objectName: "balloonText"
            anchors.centerIn: parent
            text: qsTr("please turn off the preview when using other software")
            font.pixelSize: 12
            color: Theme.textPrimary
        }
    }

    Image {
        id: triangle
        x: root.bottomTriangleX
        y: box.height
        width: 16
        height: 8
        source: Theme.image("/image/triangle")
    }

    Image {
        objectName: "balloonClose"
        x: box.width - width / 2
        y: -height / 2
        width: 15
        height: 15
        sourceSize.width: 15
        sourceSize.height: 15
        source: Theme.image("/image/close1")

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                root.visible = false
                root.show = false
            }
        }
    }
}
