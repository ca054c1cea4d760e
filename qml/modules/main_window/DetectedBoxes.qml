import QtQuick 2.14
import Webcam 1.0 as Webcam
import "../../theme"

// The camera's boxes over the part of a video output that shows the picture. A box's
// x, y, w and h are fractions of the picture. Person boxes take a click, which asks the
// camera to track the person at the box's centre; developer boxes only outline.
Item {
    id: root

    // A list of Webcam::DetectedRect.
    property var boxes: []
    // The output's contentRect: where the picture is drawn inside the output.
    property rect contentRect: Qt.rect(0, 0, width, height)
    property bool developer: false

    readonly property var camera: Webcam.Controller ? Webcam.Controller.camera : null

    // The pixel rectangle of a box given in fractions of the picture.
    function boxRect(box) {
        return Qt.rect(contentRect.x + contentRect.width * box.x, contentRect.y + contentRect.height * box.y,
                       contentRect.width * box.w, contentRect.height * box.h)
    }

    // The developer boxes go from white to ever greener.
    function developerColor(index) {
        var fade = 1 - index * 25 / 255
        return Qt.rgba(fade, 1, fade, 1)
    }

    Repeater {
        model: root.boxes ? root.boxes : []

        Rectangle {
            objectName: "box" + index
            readonly property rect area: root.boxRect(modelData)
            x: area.x
            y: area.y
            width: area.width
            height: area.height
            radius: 10
            color: "transparent"
            border.width: root.developer ? 1 : 4
            border.color: root.developer ? root.developerColor(index)
                        : (root.camera && root.camera.videoMode === 0) ? "white" : "#FFDD00"

            Image {
                anchors.fill: parent
                anchors.margins: 5
                fillMode: Image.PreserveAspectFit
                source: Theme.image("/image/person")
                visible: Webcam.Previewer.state !== Webcam.Previewer.Previewing
            }

            MouseArea {
                anchors.fill: parent
                enabled: !root.developer
                onClicked: {
                    if (root.camera)
                        root.camera.selectRect(modelData.x + modelData.w / 2, modelData.y + modelData.h / 2)
                }
            }
        }
    }
}
