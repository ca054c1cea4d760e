import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../../theme"

// The toolbar window's camera buttons: focus mode, the gimbal pad, zoom and reset. The
// window hosts the pop-ups this row asks for.
Item {
    id: root

    readonly property var camera: Webcam.Controller.camera
    readonly property bool inWhiteboard: camera !== null && camera.whiteBoardMode
    readonly property bool inOverhead: camera !== null && camera.overheadShotMode

    signal showPtzPanel()
    signal showManualFocusPanel(bool show)
    signal showZoomPanel()
    signal resetClicked()

    height: 76
    implicitWidth: row.width

    component Tip: ToolTip {
        delay: 750
        y: parent.height + 4
        font.pixelSize: 12
        font.weight: Font.Normal
        font.family: Theme.latinFamily
    }

    // Manual focus opens its panel a moment later, so a passing pointer does not.
    Timer {
        id: manualFocusTimer
        interval: 600
        onTriggered: root.showManualFocusPanel(true)
    }

    Timer {
        id: ptzHoverTimer
        interval: 300
        onTriggered: root.showPtzPanel()
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        CustomButton {
            id: focusButton
            objectName: "focusButton"
            readonly property bool auto: root.camera !== null && root.camera.autoFocusChecked
            anchors.verticalCenter: parent.verticalCenter
            image: auto ? "/image/af" : "/image/mf"
            enabled: root.camera !== null
            opacity: enabled ? 1 : 0.6
            onClicked: {
                if (!root.camera)
                    return
                root.camera.autoFocusChecked = !root.camera.autoFocusChecked
                if (root.camera.autoFocusChecked)
                    root.showManualFocusPanel(false)
                else
                    manualFocusTimer.restart()
            }
            onEntered: {
                focusTip.open()
                if (!auto && !manualFocusTimer.running)
                    manualFocusTimer.start()
            }
            onExited: focusTip.close()
            Tip {
                id: focusTip
                text: focusButton.auto ? qsTr("Auto Focus") : qsTr("Manual Focus")
            }
        }

        Rectangle {
            id: ptzButton
            objectName: "ptzButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 76
            height: 44
            color: Theme.white
            enabled: root.camera !== null && !root.inWhiteboard && !root.inOverhead
            opacity: enabled ? 1 : 0.6
            Image {
                anchors.centerIn: parent
                width: 44
                height: 44
                source: "qrc:/image/toolbar_rocker"
                sourceSize.width: 44
                sourceSize.height: 44
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: ptzHoverTimer.restart()
                onExited: ptzHoverTimer.stop()
            }
        }

        CustomButton {
            id: zoomButton
            objectName: "zoomButton"
            anchors.verticalCenter: parent.verticalCenter
            image: "/image/zoom"
            enabled: root.camera !== null && !root.inWhiteboard
            opacity: enabled ? 1 : 0.6
            onClicked: root.showZoomPanel()
            onEntered: zoomTip.open()
            onExited: zoomTip.close()
            Tip {
                id: zoomTip
                text: qsTr("zoom")
            }
        }

        CustomButton {
            id: resetButton
            objectName: "resetButton"
            anchors.verticalCenter: parent.verticalCenter
            image: "/image/reset"
            enabled: root.camera !== null && !root.inWhiteboard
            opacity: enabled ? 1 : 0.6
            onClicked: {
                if (root.camera)
                    root.camera.resetPTZ()
                root.resetClicked()
            }
            onEntered: resetTip.open()
            onExited: resetTip.close()
            Tip {
                id: resetTip
                text: qsTr("reset")
            }
        }
    }
}
