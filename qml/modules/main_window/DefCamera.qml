import QtQuick 2.14
import QtQuick.Controls 2.14
import QtQuick.Window 2.14
import QtMultimedia 5.15
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../../def" as Def
import "../../theme"
import "../guide" as Guide
import "../others" as Others
import "../../others/qml/helper.js" as Helper

// The main window's preview area: the live picture with the gimbal drag and wheel zoom,
// the camera's boxes, the mask that explains a missing picture, and the preview, mode,
// screenshot and record controls. Everything follows the previewer, the controller and
// the current camera; the area keeps only the drag state, the mask and the balloon.
Rectangle {
    id: root
    objectName: "defCamera"

    property alias guideBtnVisible: modeRow.visible
    property string previewClosedStr: qsTr("Preview is closed!")
    property string previewOccupiedStr: qsTr("Preview is occupied by other application!")

    readonly property var camera: Webcam.Controller ? Webcam.Controller.camera : null
    readonly property bool cameraPresent: camera !== null && camera !== undefined
    readonly property int previewState: Webcam.Previewer ? Webcam.Previewer.state : 0
    readonly property bool previewing: previewState === Webcam.Previewer.Previewing
    // The drag snaps to an axis within 15 degrees of it.
    readonly property real snapSlope: Math.tan(15 * Math.PI / 180)
    readonly property real wheelStep: 0.05

    // Under a shown picture only the bars beside it are filled.
    color: output.pictureShown ? "transparent" : "#333333"

    // Gimbal speeds of one drag tick: nearly horizontal or vertical moves lose their other
    // axis; a move across the whole area in one tick is speed 50.
    function dragSpeeds(dx, dy) {
        if (Math.abs(dx / dy) < snapSlope)
            dx = 0
        else if (Math.abs(dy / dx) < snapSlope)
            dy = 0
        return { pan: dx * 50 / width, tilt: dy * 50 / height }
    }

    function wheelZoom(angleY) {
        if (!cameraPresent)
            return
        if (angleY > 0)
            camera.addZoom(wheelStep)
        else if (angleY < 0)
            camera.reduceZoom(wheelStep)
    }

    // Hidden over moving video, and over an occupied camera while the user picks a person
    // outside auto tracking, so the boxes can be clicked; shown otherwise.
    function updateMask() {
        if (!cameraPresent) {
            mask.visible = true
            return
        }
        var occupiedPicking = previewState === Webcam.Previewer.PreviewOccupied
                              && !camera.autoTrackingMode && camera.selectingPerson
        mask.visible = !(previewing || occupiedPicking)
    }

    function previewText() {
        if (previewState === Webcam.Previewer.PreviewOccupied)
            return previewOccupiedStr
        if (previewState === Webcam.Previewer.PreviewClosed)
            return previewClosedStr
        return ""
    }

    function togglePreview() {
        if (previewState === Webcam.Previewer.PreviewClosed || previewState === Webcam.Previewer.PreviewOccupied)
            Webcam.Previewer.openPreviewByUser()
        else
            Webcam.Previewer.closePreviewByUser()
    }

    // The mode's guide video plays on the first use of the mode only.
    function playGuideOnce(guideName, guideEnabled, disableGuide, alreadyInMode) {
        if (!guideEnabled || alreadyInMode)
            return
        if (typeof btnGuide !== "undefined" && btnGuide) {
            btnGuide.setPosition(guideName)
            btnGuide.play()
        }
        disableGuide()
    }

    function videoModeName(mode) {
        switch (mode) {
        case 0: return "Normal"
        case 1: return "Auto Compostion"
        case 2: return "Track"
        case 4: return "White Board"
        case 5: return "Overhead Shot"
        default: return "UnKnown"
        }
    }

    // The area is laid out one side at a time; a size with a zero side is not a size yet.
    onWidthChanged: if (Webcam.BeginnerGuide && width > 0 && height > 0) Webcam.BeginnerGuide.setPreviewerSize(width, height)
    onHeightChanged: if (Webcam.BeginnerGuide && width > 0 && height > 0) Webcam.BeginnerGuide.setPreviewerSize(width, height)

    Component.onCompleted: {
        // Bound again so the texts follow a change of language.
        previewClosedStr = Qt.binding(function() { return qsTr("Preview is closed!") })
        previewOccupiedStr = Qt.binding(function() { return qsTr("Preview is occupied by other application!") })
        if (Webcam.BeginnerGuide) {
            var steps = [trackButton, whiteboardButton, overheadButton, deskviewButton]
            for (var i = 0; i < steps.length; ++i)
                Webcam.BeginnerGuide.addFocusItem(steps[i])
        }
        updateMask()
    }

    Connections {
        target: Webcam.Previewer
        function onStateChanged() {
            root.updateMask()
            if (Helper.isMacOS())
                return
            balloon.visible = root.previewing && balloon.show
        }
        function onCurFormatIndexChanged() {
            formatCombo.currentIndex = Webcam.Previewer.curFormatIndex
        }
        // A rebuilt list keeps showing the chosen format; it never chooses one itself.
        function onSupportFormatChanged() {
            formatCombo.currentIndex = Webcam.Previewer.curFormatIndex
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
        function onShowDragGuide() {
            dragGuide.visible = true
        }
    }

    Repeater {
        model: output.pictureShown ? [
            Qt.rect(0, 0, root.width, output.contentRect.y),
            Qt.rect(0, output.contentRect.y + output.contentRect.height, root.width,
                    root.height - output.contentRect.y - output.contentRect.height),
            Qt.rect(0, output.contentRect.y, output.contentRect.x, output.contentRect.height),
            Qt.rect(output.contentRect.x + output.contentRect.width, output.contentRect.y,
                    root.width - output.contentRect.x - output.contentRect.width, output.contentRect.height)
        ] : []
        Rectangle {
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            visible: width > 0 && height > 0
            color: "#333333"
        }
    }

    // 1. The picture: the previewer feeds this output only while the main window is the mode.
    PreviewOutput {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        source: Webcam.Controller && Webcam.Controller.curUIMode === Webcam.Controller.MainWindow
                ? Webcam.Previewer : Webcam.Controller
    }

    // 2. Drag to steer the gimbal, wheel to zoom.
    MouseArea {
        id: dragLayer
        objectName: "dragLayer"

        readonly property bool active: root.cameraPresent && !root.camera.whiteBoardMode
        property var lastPoint: null

        function tick() {
            if (lastPoint === null)
                return
            var point = Qt.point(Math.round(mouseX * 10) / 10, Math.round(mouseY * 10) / 10)
            var speeds = root.dragSpeeds(point.x - lastPoint.x, point.y - lastPoint.y)
            lastPoint = point
            if (root.cameraPresent)
                root.camera.dragMovePanTilt(speeds.pan, speeds.tilt)
        }

        // Also on every interruption of the drag; once per press, so one stop.
        function finish() {
            if (lastPoint === null)
                return
            dragTimer.stop()
            lastPoint = null
            if (root.cameraPresent)
                root.camera.dragDropTransition()
        }

        anchors.fill: parent
        visible: root.previewing || root.previewState === Webcam.Previewer.PreviewOccupied
        enabled: !dragGuide.visible && active
        onPressed: {
            lastPoint = Qt.point(Math.round(mouse.x), Math.round(mouse.y))
            dragTimer.start()
        }
        onReleased: finish()
        onCanceled: finish()
        onEnabledChanged: if (!enabled) finish()
        onVisibleChanged: if (!visible) finish()
        onWheel: root.wheelZoom(wheel.angleDelta.y)

        // A lost activation or the modal popup takes the release away.
        readonly property bool windowActive: Window.active
        onWindowActiveChanged: if (!windowActive) finish()

        Connections {
            target: typeof popup !== "undefined" ? popup : null
            ignoreUnknownSignals: true
            function onShowPopup() { dragLayer.finish() }
        }

        Timer {
            id: dragTimer
            objectName: "dragTimer"
            interval: 50
            repeat: true
            onTriggered: dragLayer.tick()
        }
    }

    // 3. and 4. The developer's boxes and the persons the camera sees.
    DetectedBoxes {
        objectName: "developerBoxes"
        anchors.fill: parent
        developer: true
        boxes: root.cameraPresent ? root.camera.drawRects : []
        contentRect: output.contentRect
    }

    DetectedBoxes {
        objectName: "personBoxes"
        anchors.fill: parent
        boxes: root.cameraPresent ? root.camera.rects : []
        contentRect: output.contentRect
    }

    // 5. HDR badge.
    Image {
        objectName: "hdrBadge"
        x: 19
        y: 19
        visible: root.cameraPresent && root.camera.hdrChecked
        source: Webcam.Previewer.enableHDR ? Theme.image("/image/open_hdr") : Theme.image("/image/close_hdr")
    }

    // 6. The mask over a missing picture.
    Rectangle {
        id: mask
        objectName: "mask"
        anchors.fill: parent
        color: "#232428"

        AnimatedImage {
            id: noCameraImage
            objectName: "noCameraImage"
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height / 2 - 120
            width: 180
            height: 180
            source: Theme.image("/image/no_orlo_detected")
            visible: !root.cameraPresent
        }

        Text {
            id: noCameraText
            objectName: "noCameraText"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: noCameraImage.bottom
            text: qsTr("Not detected Zentavix orlo")
            color: "#8D9099"
            font.pixelSize: 14
            visible: !root.cameraPresent
        }

        Text {
            objectName: "previewText"
            anchors.centerIn: parent
            text: root.previewText()
            color: "white"
            font.pixelSize: 18
            font.bold: true
            visible: !noCameraText.visible && !root.previewing
        }
    }

    // 7. The hint that the preview should be off while another program uses the camera.
    Others.BalloonToolTips {
        id: balloon
        objectName: "balloon"
        x: leftRow.x
        y: leftRow.y - height - 5
        bottomTriangleX: 13
        visible: false
    }

    component PreviewButton: Custom.CustomPreviewButton {
        id: button
        property string tipText: ""
        property bool hovered: false
        onEntered: hovered = true
        onExited: hovered = false
        ToolTip.visible: hovered && tipText !== ""
        ToolTip.delay: 750
        ToolTip.text: tipText
        // The soft shadow below, drawn beforehand (images/make_shadows.py): a
        // blur shader per button cost llvmpipe seconds before the first camera picture.
        Image {
            z: -1
            x: -30
            y: -20
            width: 104
            height: 104
            source: "qrc:/image/images/preview/button_shadow.png"
        }
    }

    component ModeButton: PreviewButton {
        property string picName: ""
        disablePic: "/image/" + picName + "_dis"
        workingPic: "/image/" + picName + "_h"
        normalPic: "/image/" + picName + "_n"
        hoverPic: isWorking ? normalPic : workingPic
    }

    // 8. Preview switch and format combo; not while recording.
    Row {
        id: leftRow
        objectName: "leftRow"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 20
        height: 40
        spacing: 12
        visible: root.cameraPresent
        enabled: recordButton.visible

        PreviewButton {
            id: switchPreview
            objectName: "switchPreview"
            anchors.verticalCenter: parent.verticalCenter
            imageW: 20
            imageH: 18
            enabled: root.cameraPresent
            isWorking: root.previewing
            disablePic: "/image/openPreview_dis"
            workingPic: "/image/openPreview_h"
            normalPic: "/image/openPreview_n"
            hoverPic: isWorking ? "/image/openPreview_hover" : "/image/openPreview_n"
            tipText: root.previewState === Webcam.Previewer.PreviewClosed
                     || root.previewState === Webcam.Previewer.PreviewOccupied ? qsTr("Preview On") : qsTr("Preview Off")
            onClicked: root.togglePreview()
        }

        Def.DefFormatCombo {
            id: formatCombo
            objectName: "formatCombo"
            anchors.verticalCenter: parent.verticalCenter
            width: 120
            height: 44
            enabled: root.cameraPresent && !root.camera.whiteBoardMode && root.previewing
            model: Webcam.Previewer.supportFormat
            textRole: "name"
            Component.onCompleted: currentIndex = Webcam.Previewer.curFormatIndex
            // Only the user's pick switches formats: a rebuilt list or a synchronised index
            // must not.
            onActivated: Webcam.Previewer.setCurFormatIndex(currentIndex)
        }
    }

    // 9. The camera's modes, and their guide videos on first use.
    Row {
        id: modeRow
        objectName: "modeRow"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        height: 40
        spacing: 12
        layoutDirection: Qt.RightToLeft
        visible: root.cameraPresent

        ModeButton {
            id: deskviewButton
            objectName: "deskview"
            anchors.verticalCenter: parent.verticalCenter
            picName: "deskview"
            tipText: qsTr("DeskView")
            enabled: root.cameraPresent && !root.camera.whiteBoardMode && !root.camera.overheadShotMode
                     && !Webcam.Previewer.isVerticalResolution
            isWorking: root.cameraPresent && root.camera.deskViewMode
            onClicked: {
                root.playGuideOnce("deskview", Webcam.Settings.enableDeskViewGuide(), function() {
                    Webcam.Settings.setDeskViewGuideEnabled(false)
                }, root.camera.deskViewMode)
                root.camera.deskViewClicked(Webcam.CameraZenta.App)
            }
        }

        ModeButton {
            id: overheadButton
            objectName: "overheadShot"
            anchors.verticalCenter: parent.verticalCenter
            picName: "overheadShot"
            tipText: qsTr("Overhead Shot")
            enabled: root.cameraPresent && !root.camera.whiteBoardMode
            isWorking: root.cameraPresent && root.camera.overheadShotMode
            onClicked: {
                root.playGuideOnce("overheadShot", Webcam.Settings.enableOverheadGuide(), function() {
                    Webcam.Settings.setOverheadGuideEnabled(false)
                }, root.camera.overheadShotMode)
                root.camera.overheadShotClicked(Webcam.CameraZenta.App)
            }
        }

        ModeButton {
            id: whiteboardButton
            objectName: "whiteboard"
            anchors.verticalCenter: parent.verticalCenter
            picName: "whiteboard"
            tipText: qsTr("Whiteboard")
            enabled: root.cameraPresent && !root.camera.overheadShotMode
            isWorking: root.cameraPresent && root.camera.whiteBoardMode
            onClicked: {
                root.playGuideOnce("whiteboard", Webcam.Settings.enableWhiteboardGuide(), function() {
                    Webcam.Settings.setWhiteboardGuideEnabled(false)
                }, root.camera.whiteBoardMode)
                Webcam.Settings.setWhiteboardGuideEnabled(false)
                root.camera.whiteBoardClicked(Webcam.CameraZenta.App)
            }
        }

        ModeButton {
            id: trackButton
            objectName: "track"
            anchors.verticalCenter: parent.verticalCenter
            picName: "tracking"
            tipText: qsTr("Tracking")
            enabled: root.cameraPresent && !root.camera.whiteBoardMode && !root.camera.overheadShotMode
            isWorking: root.cameraPresent && root.camera.autoTrackingMode
            onClicked: root.camera.autoTrackClicked(Webcam.CameraZenta.App)
        }
    }

    // 10. Screenshot and recording.
    Row {
        id: rightRow
        objectName: "rightRow"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        height: 40
        spacing: 12
        visible: root.cameraPresent

        PreviewButton {
            id: screenshotButton
            objectName: "screenshot"
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.cameraPresent && root.previewing
            disablePic: "/image/capture_dis"
            workingPic: "/image/capture_h"
            hoverPic: "/image/capture_h"
            normalPic: "/image/capture_n"
            tipText: qsTr("Screenshot")
            onClicked: {
                isWorking = true
                Webcam.Previewer.capturePic()
                isWorking = false
            }
        }

        PreviewButton {
            id: recordButton
            objectName: "recordButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: !Webcam.Previewer.onRecording
            enabled: root.cameraPresent && root.previewing
            disablePic: "/image/recording_dis"
            workingPic: "/image/recording_h"
            hoverPic: "/image/recording_h"
            normalPic: "/image/recording_n"
            tipText: qsTr("record")
            onClicked: Webcam.Previewer.record()
        }

        Rectangle {
            id: recordingPill
            objectName: "recordingPill"
            anchors.verticalCenter: parent.verticalCenter
            width: 110
            height: 44
            radius: 30
            color: "white"
            visible: Webcam.Previewer.onRecording

            Image {
                id: recordingMark
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                sourceSize.width: 24
                sourceSize.height: 24
                source: Theme.image("/image/recording_w")
            }

            Text {
                objectName: "recordingTime"
                anchors.left: recordingMark.right
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: Webcam.Previewer.recordingTime
                font.pixelSize: 14
                color: Theme.textPrimary
            }

            MouseArea {
                id: pillArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: Webcam.Previewer.record()
            }

            ToolTip.visible: pillArea.containsMouse
            ToolTip.delay: 750
            ToolTip.text: qsTr("record")
        }
    }

    // 11. Developer read-outs (not translated).
    Column {
        objectName: "developerReadouts"
        x: leftRow.x
        anchors.bottom: leftRow.top
        anchors.bottomMargin: 10
        spacing: 10
        // The switch first: the developer setting is constant and gives no change signal.
        visible: !!Webcam.Controller && !!Webcam.Controller.develop && Webcam.Controller.develop.showUI
                 && Webcam.Controller.enableDev

        Repeater {
            model: [
                Math.round(Webcam.Previewer.realFrameRate) + " FPS",
                root.videoModeName(root.cameraPresent ? root.camera.videoMode : -1)
            ]
            Rectangle {
                width: 120
                height: 36
                radius: 10
                color: "black"
                Text {
                    objectName: "readout" + index
                    anchors.centerIn: parent
                    text: modelData
                    color: "white"
                    font.pixelSize: 14
                }
            }
        }
    }

    // 12. How to drag and zoom, shown when the gimbal controls ask for it.
    Guide.DragGuide {
        id: dragGuide
        objectName: "dragGuide"
        anchors.fill: parent
        onGotItClicked: visible = false
    }
}
