import QtQuick 2.14
import QtMultimedia 5.15
import Webcam 1.0 as Webcam
import "../main_window" as MainWindow

// The small preview of the toolbar's tracking pop-up: the picture and the person boxes,
// masked like the main area. It takes the picture only while the toolbar is the mode and
// the pop-up shows it, so the main area and this one never hold it together.
Rectangle {
    id: root

    readonly property var camera: Webcam.Controller ? Webcam.Controller.camera : null
    readonly property bool cameraPresent: camera !== null && camera !== undefined
    readonly property int previewState: Webcam.Previewer ? Webcam.Previewer.state : 0

    // As in the main area, except that without a camera the mask stays as it is.
    function updateMask() {
        if (!cameraPresent)
            return
        var occupiedPicking = previewState === Webcam.Previewer.PreviewOccupied
                              && !camera.autoTrackingMode && camera.selectingPerson
        mask.visible = !(previewState === Webcam.Previewer.Previewing || occupiedPicking)
    }

    color: "#333333"

    Component.onCompleted: updateMask()

    Connections {
        target: Webcam.Previewer
        function onStateChanged() {
            root.updateMask()
        }
    }

    Connections {
        target: root.camera
        ignoreUnknownSignals: true
        function onSelectingPersonChanged() {
            root.updateMask()
        }
        function onVideoModeChanged() {
            root.updateMask()
        }
    }

    Connections {
        target: Webcam.Controller
        function onCameraChanged() {
            root.updateMask()
        }
    }

    MainWindow.PreviewOutput {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        source: Webcam.Controller && Webcam.Controller.curUIMode === Webcam.Controller.Toolbar && root.visible
                ? Webcam.Previewer : Webcam.Controller
    }

    MainWindow.DetectedBoxes {
        objectName: "personBoxes"
        anchors.fill: parent
        boxes: root.cameraPresent ? root.camera.rects : []
        contentRect: output.contentRect
    }

    Rectangle {
        id: mask
        objectName: "mask"
        anchors.fill: parent
        color: "#232428"

        Text {
            objectName: "previewText"
            anchors.centerIn: parent
            width: parent.width - 10
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.previewState === Webcam.Previewer.PreviewOccupied ? qsTr("Preview is occupied by other application!")
                : root.previewState === Webcam.Previewer.PreviewClosed ? qsTr("Preview is closed!") : ""
            color: "white"
            font.pixelSize: 14
            font.bold: true
        }
    }
}
