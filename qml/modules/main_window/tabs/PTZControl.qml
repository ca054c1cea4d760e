import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../../../custom" as Custom
import "../../../def" as Def
import "../../../theme"

// The main window's gimbal tab: direction pad, reset and zoom on a card, then the saved
// preset positions. Everything follows the current camera; without one the controls are
// disabled and the grid is empty.
Flickable {
    id: root

    readonly property var camera: Webcam.Controller.camera
    readonly property alias pad: pad
    readonly property alias zoomSlider: zoomSlider
    readonly property alias presetGrid: grid
    readonly property alias presetItems: presets

    function zoomOfCamera() {
        return camera ? camera.zoom : 0
    }

    // Pad speeds become motion, unless the main window first teaches the drag gesture.
    function sendSpeeds() {
        if (!Webcam.Controller)
            return
        if (Webcam.Settings.enableDragGuide() && Webcam.Controller.curUIMode === Webcam.Controller.MainWindow) {
            Webcam.Controller.showDragGuideToUser()
            return
        }
        if (camera)
            camera.movePanTilt(pad.speedPan, pad.speedTilt)
    }

    function finishEditsExcept(row) {
        for (var i = 0; i < presets.count; ++i) {
            var item = presets.itemAt(i)
            if (item && i !== row)
                item.finishEdit()
        }
    }

    boundsBehavior: Flickable.StopAtBounds
    interactive: !pad.dragging
    clip: true
    contentWidth: width
    contentHeight: column.height + 40

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40

        Rectangle {
            id: card
            width: parent.width
            height: 220
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: "#FAFBFC" }
                GradientStop { position: 1; color: "#F7F8FA" }
            }

            Def.DefControlPanel {
                id: pad
                objectName: "pad"
                width: 200
                height: 200
                panelY: 20
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: root.camera ? root.camera.enablePanTilt : false
                onSpeedPanChanged: root.sendSpeeds()
                onSpeedTiltChanged: root.sendSpeeds()
            }

            RoundButton {
                id: resetButton
                objectName: "resetButton"
                width: 28
                height: 28
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: 20
                anchors.rightMargin: 20
                padding: 0
                enabled: root.camera !== null && !root.camera.whiteBoardMode
                opacity: enabled ? 1 : 0.6
                icon.source: "qrc:/image/reset"
                icon.width: 16
                icon.height: 16
                icon.color: "transparent"
                background: Rectangle {
                    radius: 14
                    color: resetButton.hovered ? Theme.fillPressed : Theme.white
                }
                onClicked: if (root.camera) root.camera.resetPTZ()
            }

            Def.DefSlider {
                id: zoomSlider
                objectName: "zoomSlider"
                width: 160
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 22
                from: 0
                to: 1
                stepSize: 0.01
                reducePic: "/image/slider_reduce1"
                addPic: "/image/slider_add1"
                isActive: root.camera ? root.camera.enableZoom : false
                value: root.zoomOfCamera()
                onMoved: if (root.camera) root.camera.zoom = value
                onReducePressAndHold: if (root.camera) root.camera.reduceZoom(0.03)
                onAddPressAndHold: if (root.camera) root.camera.addZoom(0.03)
            }
        }

        Item {
            width: parent.width
            height: 32
        }

        Item {
            width: parent.width
            height: 24

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Preset Position")
                color: Theme.textPrimary
                font.pixelSize: 16
                font.weight: Font.DemiBold
                font.family: Theme.bodyFamily
            }

            MouseArea {
                id: addIcon
                objectName: "addPreset"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                enabled: root.camera !== null
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: if (root.camera) root.camera.savePTZ(root.camera.savedPTZCount)
                // A 16 px plus on a hover disc: at half scale it was too small to find.
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: addIcon.pressed ? Theme.fillPressed : addIcon.containsMouse ? Theme.fillLight : "transparent"
                }
                Image {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    sourceSize: Qt.size(16, 16)
                    opacity: addIcon.enabled ? 1 : 0.4
                    source: "qrc:/image/slider_add"
                }
            }
        }

        Item {
            width: parent.width
            height: 16
        }

        Grid {
            id: grid
            objectName: "presetGrid"
            width: parent.width
            columns: 2
            columnSpacing: 8
            rowSpacing: 12

            Repeater {
                id: presets
                model: root.camera ? root.camera.ptzPosition() : null

                delegate: Custom.CustomContextMenuButton {
                    width: (root.width - 40 - 8) / 2
                    mindex: index
                    showPic: false
                    name: dataName !== undefined ? dataName : qsTr("Position ") + (index + 1)
                    visible: dataVisible === true
                    selected: dataSelected === true
                    defaultColor: selected ? Theme.textPrimary : Theme.fillLight
                    onClicked: {
                        root.finishEditsExcept(index)
                        if (root.camera)
                            root.camera.usePTZ(index)
                    }
                    onDelItem: if (root.camera) root.camera.delPTZ(index)
                }
            }
        }
    }

    // The slider is moved by the user too; each camera change puts it back on the camera.
    Connections {
        target: root.camera
        ignoreUnknownSignals: true
        function onZoomChanged() { zoomSlider.value = Qt.binding(root.zoomOfCamera) }
    }
}
