import QtQuick 2.14
import QtQuick.Window 2.14
import QtQuick.Controls 2.14
import QtGraphicalEffects 1.14
import Webcam 1.0 as Webcam
import "../../theme"
import "../../def" as Def
import "../../custom" as Custom
import "../guide" as Guide
import "../main_window" as MainWindow
import "popup_geometry.js" as Geometry

// The compact form of the program: a small bar at the bottom of the screen that stays on
// top while the main window is hidden, and one popup above (or below) it for the joystick,
// the sliders, the tracking preview, the mode guides and the settings tabs.
Item {
    id: root

    readonly property int barWindowWidth: 736
    readonly property int barWindowHeight: 88
    readonly property var camera: Webcam.Controller ? Webcam.Controller.camera : null
    readonly property alias barWindow: bar
    readonly property alias popupWindow: popupWin

    signal showMainWin()

    function showToolbar(value) {
        if (value) {
            bar.show()
            bar.raise()
        } else {
            bar.hide()
        }
    }

    // Presets below the saved count are recalled, the next free one saves the current
    // position; the others only close the popup.
    function presetPressed(index) {
        popupWin.setState("hideState")
        if (!camera)
            return
        if (index < camera.savedPTZCount)
            camera.usePTZ(index)
        else if (index === camera.savedPTZCount)
            camera.savePTZ(index)
    }

    function togglePopup(name) {
        popupWin.setState(popupWin.state() === name ? "hideState" : name)
    }

    Window {
        id: bar
        objectName: "bar"

        // Until the user first drags it the bar is bound to the bottom centre of the primary
        // screen and follows a change of the screens; the drag ends these bindings.
        function bottomCentre() {
            // Read so that the bindings follow screens that come, go or change size.
            var screens = Qt.application.screens.length
            var desktop = Screen.desktopAvailableWidth + Screen.desktopAvailableHeight + Screen.width + Screen.height
            var w = Webcam.Controller ? Webcam.Controller.primaryScreenW() : Screen.desktopAvailableWidth
            var h = Webcam.Controller ? Webcam.Controller.primaryScreenH() : Screen.desktopAvailableHeight
            return Qt.point((w - root.barWindowWidth) / 2, h - root.barWindowHeight)
        }

        function keepWhereDragged() {
            x = x
            y = y
        }

        x: bottomCentre().x
        y: bottomCentre().y

        width: root.barWindowWidth
        height: root.barWindowHeight
        minimumWidth: root.barWindowWidth
        minimumHeight: root.barWindowHeight
        flags: Qt.FramelessWindowHint | Qt.Dialog | Qt.WindowStaysOnTopHint
        color: "transparent"
        visible: true

        // A new scale factor makes the system resize the window: the bar keeps its size.
        onWidthChanged: if (width !== root.barWindowWidth) width = root.barWindowWidth
        onHeightChanged: if (height !== root.barWindowHeight) height = root.barWindowHeight

        onVisibleChanged: {
            if (!visible)
                popupWin.setState("hideState")
            else if (typeof collectUserDataTimer !== "undefined")
                collectUserDataTimer.start()
        }

        Rectangle {
            id: shadowSource
            anchors.fill: barPanel
            radius: barPanel.radius
            color: Theme.white
            visible: false
        }
        DropShadow {
            anchors.fill: barPanel
            source: shadowSource
            verticalOffset: 4
            radius: 10
            samples: 21
            color: Theme.shadow
        }
        DropShadow {
            anchors.fill: barPanel
            source: shadowSource
            verticalOffset: -2
            radius: 10
            samples: 21
            color: Theme.shadow
        }

        Rectangle {
            id: barPanel
            objectName: "barPanel"
            anchors.centerIn: parent
            width: 716
            height: 68
            radius: 8
            color: Theme.white

            // Under the controls: a press closes the popup, pressing and moving drags the
            // bar (by the window manager when it can, else by hand).
            MouseArea {
                id: dragArea
                objectName: "dragArea"
                property point pressedAt
                property bool movedByHand: false
                property bool moving: false
                anchors.fill: parent
                onPressed: {
                    popupWin.setState("hideState")
                    pressedAt = Qt.point(mouse.x, mouse.y)
                    moving = false
                    movedByHand = false
                }
                onPositionChanged: {
                    if (!pressed)
                        return
                    if (!moving) {
                        moving = true
                        bar.keepWhereDragged()
                        movedByHand = !bar.startSystemMove()
                    }
                    if (movedByHand) {
                        bar.x += mouse.x - pressedAt.x
                        bar.y += mouse.y - pressedAt.y
                    }
                }
            }

            CustomButton {
                objectName: "hideToolbarButton"
                x: 6
                y: 6
                width: 20
                height: 20
                image: ":/image/hideToolbar"
                imageW: 12
                imageH: 12
                onClicked: {
                    popupWin.setState("hideState")
                    bar.hide()
                    if (Webcam.Controller)
                        Webcam.Controller.setCurUIMode(Webcam.Controller.SystemTray)
                }
            }

            CustomButton {
                objectName: "showMainWinButton"
                x: 6
                y: 30
                width: 20
                height: 20
                image: ":/image/showMainWin"
                imageW: 12
                imageH: 12
                onClicked: {
                    popupWin.setState("hideState")
                    root.showMainWin()
                }
            }

            Rectangle {
                id: separator1
                x: 29
                width: 1
                height: parent.height
                color: Theme.separator
            }

            PTZController {
                id: gimbalGroup
                objectName: "gimbalGroup"
                x: separator1.x + 1 + 20
                width: 184
                anchors.verticalCenter: parent.verticalCenter
                onShowPtzPanel: popupWin.setState("ptzControlState")
                onShowManualFocusPanel: popupWin.setState(show ? "mfControlState" : "hideState")
                onShowZoomPanel: root.togglePopup("zoomControlState")
                onResetClicked: popupWin.setState("hideState")
            }

            Rectangle {
                id: separator2
                x: gimbalGroup.x + gimbalGroup.width + 20
                width: 1
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.separator
            }

            Row {
                id: presetRow
                objectName: "presetRow"
                x: separator2.x + 1 + 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Repeater {
                    id: presets
                    model: root.camera ? root.camera.ptzPosition() : 6
                    delegate: CustomButton {
                        id: presetButton
                        readonly property bool valid: root.camera !== null && model.dataValid === true
                        readonly property bool selected: root.camera !== null && model.dataSelected === true
                        objectName: "preset" + (index + 1)
                        name: index + 1
                        enabled: root.camera !== null
                        opacity: valid ? 1 : 0.6
                        defaultColor: selected ? Theme.textPrimary : Theme.fillLight
                        hoverColor: selected ? Theme.textSecondary : Theme.fillPressed
                        nameColor: selected ? Theme.white : "black"
                        onClicked: root.presetPressed(index)
                        onEntered: {
                            if (valid)
                                presetTip.show(root.camera.ptzPosition().name(index))
                        }
                        onExited: presetTip.hide()

                        ToolTip {
                            id: presetTip
                            delay: 750
                            y: presetButton.height + 20
                        }
                    }
                }
            }

            Rectangle {
                id: separator3
                x: presetRow.x + presetRow.width + 20
                width: 1
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.separator
            }

            MoreSettings {
                id: modeGroup
                objectName: "modeGroup"
                x: separator3.x + 1 + 24
                anchors.verticalCenter: parent.verticalCenter
                onTrackingClicked: {
                    if (root.camera && (!enter_tracking || root.camera.autoTrackingMode))
                        popupWin.setState("hideState")
                    else
                        root.togglePopup("previewState")
                }
                onWhiteBoardClicked: root.togglePopup("whiteboardState")
                onOverheadShotClicked: root.togglePopup("overheadShot")
                onDeskViewClicked: root.togglePopup("deskViewState")
                onMoreSettingsClicked: root.togglePopup("moreSettingsState")
            }
        }
    }

    // The popup: one content item at a time, with a pointer towards the button that opened it.
    Window {
        id: popupWin
        objectName: "toolbarPopup"

        property string popupState: "hideState"
        property bool placing: false
        property bool guideShown: false
        readonly property var guideNames: ({
            "whiteboardState": "whiteboard",
            "overheadShot": "overheadShot",
            "deskViewState": "deskview"
        })
        readonly property alias upperTriangle: upperTriangle
        readonly property alias lowerTriangle: lowerTriangle
        readonly property alias content: content

        function state() {
            return popupState
        }

        function setState(name) {
            if (name === popupState)
                return
            popupState = name
            if (guideNames[name] !== undefined)
                prepareGuide(guideNames[name])
            else
                guideShown = false
            place()
        }

        // Each guide video plays once per settings file; without a camera it always plays.
        function prepareGuide(guideName) {
            var settings = Webcam.Settings
            guideShown = true
            if (settings && root.camera) {
                var flags = {
                    "whiteboard": [settings.enableWhiteboardGuide, settings.setWhiteboardGuideEnabled],
                    "overheadShot": [settings.enableOverheadGuide, settings.setOverheadGuideEnabled],
                    "deskview": [settings.enableDeskViewGuide, settings.setDeskViewGuideEnabled]
                }[guideName]
                guideShown = flags[0]()
                if (guideShown)
                    flags[1](false)
            }
            guide.state = guideName
            if (guideShown)
                guide.setSource()
        }

        function place() {
            if (placing)
                return
            placing = true
            var g = Geometry.compute(popupState, { x: bar.x, y: bar.y }, root.availableArea(bar),
                                     { width: settingsTabs.width, height: settingsTabs.height })
            width = g.width
            height = g.height
            if (g.x !== null) {
                x = g.x
                y = g.y
            }
            if (g.radius !== null) {
                content.radius = g.radius
                upperTriangle.visible = g.upperTriangle
                lowerTriangle.visible = g.lowerTriangle
                upperTriangle.x = g.triangleX
                lowerTriangle.x = g.triangleX
                content.color = g.transparent ? "transparent" : Theme.white
            }
            var shown = g.visible && (guideNames[popupState] === undefined || guideShown)
            if (shown) {
                show()
                raise()
            } else {
                hide()
            }
            placing = false
        }

        flags: Qt.FramelessWindowHint | Qt.Dialog | Qt.WindowStaysOnTopHint
        color: "transparent"
        visible: false
        width: 0
        height: 0

        onHeightChanged: place()

        Image {
            id: upperTriangle
            objectName: "upperTriangle"
            y: 0
            width: 16
            height: 8
            rotation: 180
            source: "qrc:/image/triangle"
            visible: false
        }

        Rectangle {
            id: content
            objectName: "popupContent"
            y: 8
            width: popupWin.width
            height: Math.max(0, popupWin.height - 16)
            color: Theme.white
            clip: true

            Def.DefControlPanel {
                id: joystick
                objectName: "joystick"
                visible: popupWin.popupState === "ptzControlState"
                width: 140
                height: 140
                radius: 70
                hideEnabled: true
                panelY: 0
                enabled: root.camera !== null && root.camera.enablePanTilt
                onSpeedPanChanged: if (root.camera) root.camera.movePanTilt(speedPan, speedTilt)
                onSpeedTiltChanged: if (root.camera) root.camera.movePanTilt(speedPan, speedTilt)
                onHidePanel: popupWin.setState("hideState")
            }

            Item {
                objectName: "focusSliderArea"
                visible: popupWin.popupState === "mfControlState"
                width: 304
                height: 44
                Custom.CustomSlider {
                    id: focusSlider
                    objectName: "focusSlider"
                    anchors.centerIn: parent
                    width: 280
                    height: 14
                    from: root.camera ? root.camera.minManualFocusValue : 0
                    to: root.camera ? root.camera.maxManualFocusValue : 1
                    stepSize: 1
                    value: root.camera ? root.camera.manualFocusValue : 0
                    enabled: root.camera !== null && !root.camera.autoFocusChecked
                    barColor: Theme.fillLight
                    barEnableColor: Theme.fillLight
                    handleBorderColor: Theme.textSecondary
                    handleBorderWidth: 2
                    hoverChangeSize: true
                    onMoved: if (root.camera) root.camera.setManualFocusValue(value)
                }
            }

            Item {
                objectName: "zoomSliderArea"
                visible: popupWin.popupState === "zoomControlState"
                width: 184
                height: 44
                Def.DefSlider {
                    id: zoomSlider
                    objectName: "zoomSlider"
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    height: 14
                    from: 0
                    to: 1
                    stepSize: 0.01
                    value: root.camera ? root.camera.zoom : 0
                    isActive: root.camera !== null && root.camera.enableZoom
                    onMoved: if (root.camera) root.camera.setZoom(value)
                    onReducePressAndHold: if (root.camera) root.camera.reduceZoom(0.03)
                    onAddPressAndHold: if (root.camera) root.camera.addZoom(0.03)
                }
            }

            TrackingPreviewer {
                id: trackingPreview
                objectName: "trackingPreview"
                visible: popupWin.popupState === "previewState"
                width: 320
                height: 290
                onVisibleChanged: {
                    if (!visible && root.camera && !root.camera.autoTrackingMode)
                        root.camera.exitTrackingMode()
                }
            }

            Guide.BtnGuide {
                id: guide
                objectName: "toolbarGuide"
                visible: popupWin.guideNames[popupWin.popupState] !== undefined && popupWin.guideShown
                width: parent.width
                height: 276
                showCloseIcon: false
            }

            MainWindow.Settings {
                id: settingsTabs
                objectName: "toolbarSettings"
                visible: popupWin.popupState === "moreSettingsState"
                curIndex: 1
                width: 320
                height: 554
                color: "transparent"
            }
        }

        Image {
            id: lowerTriangle
            objectName: "lowerTriangle"
            y: popupWin.height - 8
            width: 16
            height: 8
            source: "qrc:/image/triangle"
            visible: false
        }
    }

    // The available area of the bar's own screen (a moved bar may sit on another one).
    function availableArea(window) {
        if (Webcam.QmlHelper) {
            var r = Webcam.QmlHelper.availableScreenArea(window)
            if (r.width > 0 && r.height > 0)
                return { x: r.x, y: r.y, width: r.width, height: r.height }
        }
        return { x: 0, y: 0, width: Screen.desktopAvailableWidth, height: Screen.desktopAvailableHeight }
    }
}
