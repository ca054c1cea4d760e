import QtQuick 2.14
import Webcam 1.0 as Webcam
import "../../def" as Def
import "../../theme"

// The toolbar's tracking pop-up: the small preview, the AI-zoom switch and the three
// compositions the camera frames people in (head, half body, whole body).
Rectangle {
    id: root

    readonly property var camera: Webcam.Controller ? Webcam.Controller.camera : null
    readonly property bool cameraPresent: camera !== null && camera !== undefined
    readonly property var compositionImages: ["/image/head", "/image/half_body", "/image/whole_body"]

    width: 320
    height: 290
    radius: 12
    clip: true
    color: Theme.white

    Previewer2 {
        id: smallPreview
        objectName: "smallPreview"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        width: root.width - 40
        height: aiZoom.y - 14 - y
    }

    Def.DefSwitch {
        id: aiZoom
        objectName: "aiZoom"
        x: 20
        width: root.width - 40
        y: compositionRow.y - 16 - height
        labelName: qsTr("AI Zoom")
        labelFont.pixelSize: 14
        labelColor: Theme.textPrimary
        enabled: root.cameraPresent
        checked: enabled && root.camera.aiZoomChecked
        onToggle: root.camera.aiZoomChecked = checked
    }

    Row {
        id: compositionRow
        objectName: "compositionRow"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        height: 45
        spacing: 12
        enabled: aiZoom.checked

        Repeater {
            model: root.compositionImages

            Rectangle {
                objectName: "compositionTile" + index
                readonly property bool current: aiZoom.checked && root.cameraPresent
                                                && root.camera.compostionType === index + 1
                width: 60
                height: 45
                radius: 6
                color: Theme.white
                opacity: current ? 1 : 0.4
                border.width: current ? 2 : 0
                border.color: Theme.textPrimary

                Image {
                    anchors.fill: parent
                    anchors.margins: 2
                    fillMode: Image.PreserveAspectFit
                    source: Theme.image(modelData)
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (root.cameraPresent) root.camera.compostionType = index + 1
                }
            }
        }
    }
}
