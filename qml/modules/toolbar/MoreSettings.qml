import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../../theme"

// The toolbar window's row of mode buttons. The window places it and answers its signals.
Row {
    id: row

    readonly property var camera: Webcam.Controller.camera
    readonly property bool cameraPresent: camera !== null && camera !== undefined
    readonly property color highlightColor: "#E9E9EB"
    readonly property color plainColor: "#FFFFFF"

    signal trackingClicked(bool enter_tracking)
    signal whiteBoardClicked()
    signal overheadShotClicked()
    signal deskViewClicked()
    signal moreSettingsClicked()

    spacing: 8

    // These read the controller itself: a camera switch may reach them before the row's
    // own camera binding follows it.
    function deskViewAllowed() {
        var current = Webcam.Controller.camera
        return !!current && !current.whiteBoardMode && !current.overheadShotMode
               && Webcam.Previewer !== null && !Webcam.Previewer.isVerticalResolution
    }

    // Enabled states and highlight per video mode, set directly when the mode changes. This
    // replaces the buttons' enable bindings, so a camera switch or unplug comes here too.
    function applyVideoMode() {
        var current = Webcam.Controller.camera
        var highlighted = null
        var enabledButtons = [tracking, whiteBoard, overhead, deskView]
        if (!current) {
            enabledButtons = []
        } else if (current.whiteBoardMode) {
            enabledButtons = [whiteBoard]
            highlighted = whiteBoard
        } else if (current.overheadShotMode) {
            enabledButtons = [overhead]
            highlighted = overhead
        } else if (current.autoTrackingMode) {
            enabledButtons = [tracking, overhead, whiteBoard]
            highlighted = tracking
        } else if (current.deskViewMode) {
            enabledButtons = [tracking, overhead, whiteBoard]
            highlighted = deskView
        }
        var buttons = [tracking, whiteBoard, overhead, deskView]
        for (var i = 0; i < buttons.length; ++i) {
            buttons[i].enabled = enabledButtons.indexOf(buttons[i]) >= 0
            buttons[i].defaultColor = buttons[i] === highlighted ? highlightColor : plainColor
        }
        deskView.enabled = deskViewAllowed()
    }

    Connections {
        target: row.camera
        ignoreUnknownSignals: true
        function onVideoModeChanged() {
            row.applyVideoMode()
        }
    }

    Connections {
        target: Webcam.Controller
        function onCameraChanged() {
            row.applyVideoMode()
        }
    }

    Connections {
        target: Webcam.Previewer
        function onIsVerticalResolutionChanged() {
            deskView.enabled = row.deskViewAllowed()
        }
    }

    // The camera's person poll needs a moment to count who is in view before the window
    // decides whether to show the person picker.
    Timer {
        id: trackingTimer
        objectName: "trackingTimer"
        interval: 1000
        repeat: false
        onTriggered: row.trackingClicked(true)
    }

    component ModeButton: CustomButton {
        property string tipText: ""
        defaultColor: row.plainColor
        onEntered: row.showTip(this, tipText)
        onExited: tip.close()
    }

    ToolTip {
        id: tip
        delay: 750
    }

    function showTip(button, text) {
        tip.parent = button
        tip.y = button.height + 5
        tip.text = text
        tip.open()
    }

    ModeButton {
        id: tracking
        objectName: "trackingButton"
        image: "/image/tracking_h"
        picScale: 0.5
        tipText: qsTr("Tracking")
        enabled: row.cameraPresent && !row.camera.whiteBoardMode && !row.camera.overheadShotMode
        onClicked: {
            if (!row.cameraPresent)
                return
            if (row.camera.autoTrackingMode || row.camera.selectingPerson || row.camera.gettingTrackObjs()) {
                row.camera.exitTrackingMode()
                row.trackingClicked(false)
            } else {
                row.camera.autoTrackClicked(Webcam.CameraZenta.App)
                if (!trackingTimer.running)
                    trackingTimer.start()
            }
        }
    }

    ModeButton {
        id: whiteBoard
        objectName: "whiteBoardButton"
        image: "/image/whiteboard_h"
        picScale: 0.5
        tipText: qsTr("Whiteboard")
        enabled: row.cameraPresent && !row.camera.overheadShotMode
        onClicked: {
            if (row.cameraPresent)
                row.camera.whiteBoardClicked(Webcam.CameraZenta.App)
            row.whiteBoardClicked()
        }
    }

    ModeButton {
        id: overhead
        objectName: "overheadButton"
        image: "/image/overheadShot_h"
        picScale: 0.5
        tipText: qsTr("Overhead Shot")
        enabled: row.cameraPresent && !row.camera.whiteBoardMode
        onClicked: {
            if (row.cameraPresent)
                row.camera.overheadShotClicked(Webcam.CameraZenta.App)
            row.overheadShotClicked()
        }
    }

    ModeButton {
        id: deskView
        objectName: "deskViewButton"
        image: "/image/deskview_h"
        picScale: 0.4
        tipText: qsTr("DeskView")
        enabled: row.deskViewAllowed()
        onClicked: {
            if (row.cameraPresent)
                row.camera.deskViewClicked(Webcam.CameraZenta.App)
            row.deskViewClicked()
        }
    }

    ModeButton {
        id: moreSettings
        objectName: "moreSettingsButton"
        image: "/image/moreSettings"
        picScale: 0.5
        tipText: qsTr("more settings")
        enabled: row.cameraPresent
        onClicked: row.moreSettingsClicked()
    }
}
