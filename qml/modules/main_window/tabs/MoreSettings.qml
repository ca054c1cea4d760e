import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../../../custom" as Custom
import "../../../def" as Def
import "../../../theme"

// The "More Settings" tab: gestures, tracking, AI zoom, image options, firmware and the
// factory reset of the current camera. `popup` and `gestureGuide` are the main window's.
Flickable {
    id: page

    readonly property var camera: Webcam.Controller.camera
    readonly property bool cameraPresent: camera !== null && camera !== undefined
    readonly property bool whiteBoard: cameraPresent && camera.whiteBoardMode
    readonly property bool overhead: cameraPresent && camera.overheadShotMode
    readonly property bool previewerFree: cameraPresent && Webcam.Previewer !== null && !Webcam.Previewer.onRecording

    contentWidth: width
    contentHeight: column.height + 52
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    ScrollBar.vertical: ScrollBar {
        active: hover.containsMouse
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    // The combos show the camera's values and write only the user's own pick; a re-read or a
    // rebuilt model is no user change. These paths read the controller itself: they may run
    // before the page's own camera binding follows it.
    function readCombos() {
        var current = Webcam.Controller.camera
        speedCombo.combo.currentIndex = current ? current.trackingSpeed : 1
        flickerCombo.combo.currentIndex = current ? current.antiFlash : 0
    }

    function bindTrackingSwitches() {
        autoTracking.checked = Qt.binding(function() { return page.cameraPresent && page.camera.enableAutoTracking })
        singleTap.checked = Qt.binding(function() { return page.cameraPresent && page.camera.enableSingleTapTracking })
    }

    // Turning a tracking switch on needs firmware that starts tracking by itself.
    function toggleTracking(row, write) {
        if (!cameraPresent)
            return
        if (row.checked && !camera.supportAutoTrackingTriggeredByCamera())
            popup.winState = "autoTrackingByCamera"
        else
            write(row.checked)
    }

    Component.onCompleted: readCombos()

    Connections {
        target: Webcam.Controller
        function onCameraChanged() {
            page.readCombos()
        }
    }

    Connections {
        target: page.camera
        ignoreUnknownSignals: true
        function onTrackingSpeedChanged() {
            speedCombo.combo.currentIndex = page.camera.trackingSpeed
        }
        function onAntiFlashChanged() {
            flickerCombo.combo.currentIndex = page.camera.antiFlash
        }
    }

    Connections {
        target: popup
        function onTrackingByCameraConfirmed() {
            if (!page.cameraPresent)
                return
            page.camera.enableSingleTapTracking = false
            page.camera.enableAutoTracking = false
            page.bindTrackingSwitches()
        }
        function onVerticalChanged(okClicked) {
            if (!page.cameraPresent)
                return
            page.camera.enableVerticalMode = okClicked
            streamer.checked = Qt.binding(function() { return page.cameraPresent && page.camera.enableVerticalMode })
        }
        function onSmartAdjustmentConfirmed() {
            if (!page.cameraPresent)
                return
            page.camera.smartAdjustmentChecked = false
            smartAdjustment.checked = Qt.binding(function() {
                return page.cameraPresent && page.camera.smartAdjustmentChecked
            })
        }
    }

    Column {
        id: column
        x: 20
        y: 20
        width: page.width - 40
        spacing: 16

        Def.DefGestureControl {
            id: gestureMaster
            objectName: "gestureMaster"
            labelName: qsTr("Gesture Settings")
            labelPic2: "/image/help"
            toolTipStr: qsTr("Gesture Guide")
            toolTipEnabled: true
            enabled: page.cameraPresent && !page.whiteBoard
            checked: page.cameraPresent && page.camera.enableAllGestures
            onToggle: page.camera.enableGestures(checked)
            onHelpClicked: gestureGuide.visible = true
        }

        Def.DefGestureControl {
            objectName: "gesturePalm"
            labelPicVisible: true
            labelPic: "/image/palm_guide"
            label1Name: qsTr("Auto Tracking")
            label2Name: qsTr("Palm")
            enabled: gestureMaster.checked && page.cameraPresent && !page.whiteBoard && !page.overhead
            checked: page.cameraPresent && page.camera.useGesturePalm
            onToggle: page.camera.setUseGesturePalm(checked)
        }

        Def.DefGestureControl {
            objectName: "gestureL"
            labelPicVisible: true
            labelPic: "/image/l_guide"
            label1Name: qsTr("Zoom")
            label2Name: qsTr("L")
            enabled: gestureMaster.checked && page.cameraPresent && !page.whiteBoard
            checked: page.cameraPresent && page.camera.useGestureL
            onToggle: page.camera.setUseGestureL(checked)
        }

        Def.DefGestureControl {
            objectName: "gestureV"
            labelPicVisible: true
            labelPic: "/image/v_guide"
            label1Name: qsTr("Whiteboard")
            label2Name: qsTr("V")
            enabled: gestureMaster.checked && page.cameraPresent && !page.overhead
            checked: page.cameraPresent && page.camera.useGestureV
            onToggle: page.camera.setUseGestureV(checked)
        }

        Custom.CustomLabel {
            text: qsTr("Tracking Settings")
            font.weight: Font.Medium
        }

        Def.DefCombox {
            id: speedCombo
            objectName: "trackingSpeed"
            width: 280
            labelName: qsTr("Tracking Speed")
            combo.model: [qsTr("Fast"), qsTr("Normal"), qsTr("Slow")]
            enabled: page.cameraPresent
            onActivated: {
                var current = Webcam.Controller.camera
                if (current && index !== current.trackingSpeed)
                    current.trackingSpeed = index
                page.readCombos()
            }
            onModelChanged: page.readCombos()
        }

        Def.DefGestureControl {
            id: autoTracking
            objectName: "autoTracking"
            nameVisible: true
            label1Name: qsTr("Enable auto-tracking")
            label2Name: qsTr("Orlo will start tracking when you manual adjust the gimbal towards someone.")
            enabled: page.cameraPresent
            checked: page.cameraPresent && page.camera.enableAutoTracking
            onToggle: page.toggleTracking(autoTracking, function(on) { page.camera.enableAutoTracking = on })
        }

        Def.DefGestureControl {
            id: singleTap
            objectName: "singleTap"
            nameVisible: true
            label1Name: qsTr("Enable single-tap tracking")
            label2Name: qsTr("Single tap orlo to start tracking")
            enabled: page.cameraPresent
            checked: page.cameraPresent && page.camera.enableSingleTapTracking
            onToggle: page.toggleTracking(singleTap, function(on) { page.camera.enableSingleTapTracking = on })
        }

        Def.DefSwitch {
            id: aiZoom
            objectName: "aiZoom"
            width: 280
            labelName: qsTr("AI Zoom")
            enabled: page.cameraPresent
            checked: page.cameraPresent && page.camera.aiZoomChecked
            onToggle: page.camera.aiZoomChecked = checked
        }

        Row {
            id: tiles
            objectName: "compositionTiles"
            spacing: 14
            enabled: aiZoom.checked

            Repeater {
                model: [
                    { pic: "/image/head", text: qsTr("Head") },
                    { pic: "/image/half_body", text: qsTr("Half body") },
                    { pic: "/image/whole_body", text: qsTr("Whole body") }
                ]

                Rectangle {
                    readonly property int number: index + 1
                    readonly property bool current: tiles.enabled && page.cameraPresent
                                                    && page.camera.compostionType === number
                    objectName: "compositionTile" + number
                    width: 84
                    height: 91
                    radius: 8
                    color: Theme.white
                    border.width: current ? 2 : 0
                    border.color: Theme.textLabel
                    opacity: current ? 1 : 0.4

                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 6
                        height: 59
                        fillMode: Image.PreserveAspectFit
                        source: Theme.image(modelData.pic)
                        sourceSize.height: 59
                    }

                    Text {
                        objectName: "tileText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 6
                        text: modelData.text
                        color: parent.current ? Theme.textLabel : Theme.textCaption
                        font.pixelSize: 12
                        font.family: Theme.latinFamily
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            if (page.cameraPresent)
                                page.camera.compostionType = parent.number
                        }
                    }
                }
            }
        }

        Custom.CustomLabel {
            text: qsTr("Other Settings")
            font.weight: Font.Medium
        }

        Def.DefCombox {
            id: flickerCombo
            objectName: "antiFlicker"
            width: 280
            labelName: qsTr("Anti-Flicker")
            combo.model: [qsTr("Auto"), "50Hz", "60Hz"]
            enabled: page.cameraPresent
            onActivated: {
                var current = Webcam.Controller.camera
                if (current && index !== current.antiFlash)
                    current.setAntiFlash(index)
                page.readCombos()
            }
            onModelChanged: page.readCombos()
        }

        Custom.CustomLabel {
            text: qsTr("Camera Focus")
            font.weight: Font.Medium
        }

        // Both choices on one line where they fit; a longer language puts the second below.
        Flow {
            width: parent.width
            spacing: 12
            Custom.CustomRadioButton {
                id: autoFocus
                objectName: "autoFocus"
                text: qsTr("Auto Focus") + " (AF)"
                enabled: page.cameraPresent
                checked: page.cameraPresent && page.camera.autoFocusChecked
                onToggled: if (page.cameraPresent && checked) page.camera.autoFocusChecked = true
            }
            Custom.CustomRadioButton {
                id: manualFocus
                objectName: "manualFocus"
                text: qsTr("Manual Focus") + " (MF)"
                enabled: page.cameraPresent
                checked: page.cameraPresent && !page.camera.autoFocusChecked
                onToggled: if (page.cameraPresent && checked) page.camera.autoFocusChecked = false
            }
        }

        Custom.CustomSlider {
            objectName: "focusSlider"
            width: 280
            height: 14
            stepSize: 1
            from: page.cameraPresent ? page.camera.minManualFocusValue : 0
            to: page.cameraPresent ? page.camera.maxManualFocusValue : 0
            value: page.cameraPresent ? page.camera.manualFocusValue : 0
            visible: manualFocus.checked
            enabled: page.cameraPresent && !page.camera.autoFocusChecked
            onMoved: page.camera.setManualFocusValue(value)
        }

        Def.DefGestureControl {
            id: streamer
            objectName: "streamerMode"
            labelName: qsTr("Streamer Mode")
            labelPic2: "/image/help"
            toolTipStr: qsTr("Enables Portrait Mode (9:16) and 50/60fps in streaming software.")
            toolTipEnabled: switchEnabled
            switchEnabled: page.previewerFree
            checked: page.cameraPresent && page.camera.enableVerticalMode
            onToggle: {
                if (!page.cameraPresent)
                    return
                if (checked)
                    popup.winState = "vertical mode"
                else
                    page.camera.enableVerticalMode = false
            }
        }

        Def.DefGestureControl {
            id: smartAdjustment
            objectName: "smartAdjustment"
            labelName: qsTr("Smart Adjustment")
            labelPic2: "/image/help"
            toolTipStr: qsTr("After the video is turned on, the camera will search for faces in a small area and adjust for the best viewing angle")
            toolTipEnabled: switchEnabled
            switchEnabled: page.previewerFree
            checked: page.cameraPresent && page.camera.smartAdjustmentChecked
            onToggle: {
                if (!page.cameraPresent)
                    return
                if (!checked)
                    page.camera.smartAdjustmentChecked = false
                else if (page.camera.supportSmartAdjustment())
                    page.camera.smartAdjustmentChecked = true
                else
                    popup.winState = "smartAdjustment"
            }
        }

        Def.DefGestureControl {
            objectName: "hdr"
            nameVisible: true
            label1Name: qsTr("HDR")
            label2Name: qsTr("HDR is not supported in 4K or 50/60fps mode.")
            enabled: page.cameraPresent
            checked: page.cameraPresent && page.camera.hdrChecked
            onToggle: page.camera.hdrChecked = checked
        }

        Def.DefSwitch {
            objectName: "mirror"
            width: 280
            labelName: qsTr("Mirror Image")
            enabled: page.cameraPresent
            checked: page.cameraPresent && page.camera.mirrorChecked
            onToggle: page.camera.mirrorChecked = checked
        }

        Def.DefOtaItem {
            objectName: "otaItem"
            upgradeTask: page.cameraPresent ? page.camera.upgradeTask : null
        }

        Item {
            width: 280
            height: 20
            Custom.CustomLabel {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Serial Number")
            }
            Custom.CustomLabel {
                objectName: "serialNumber"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: page.cameraPresent ? page.camera.serialNum : "---"
                color: Theme.textDescription
            }
        }

        Custom.CustomImageButton {
            objectName: "factoryReset"
            height: 32
            bgRadius: 16
            pic: "/image/reset"
            picW: 20
            picH: 20
            text: qsTr("Factory reset")
            bgColor: Theme.fillLight
            txtColor: Theme.textLabel
            visible: page.cameraPresent
            onClicked: popup.winState = "factory settings"
        }
    }
}
