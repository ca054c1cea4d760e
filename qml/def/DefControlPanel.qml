import QtQuick 2.14
import QtQuick.Controls 2.14
import QtQuick.Window 2.14
import QtGraphicalEffects 1.14
import Webcam 1.0 as Webcam

// The direction pad: a joystick dot inside a circle with four arrows. Its output is a pair
// of speeds per axis (-1, -0.5, 0, 0.5, 1); the host turns every change into motion.
// Dragging the dot sets both speeds, holding an arrow sets one, clicking an arrow nudges.
Rectangle {
    id: root

    readonly property int circleSize: 140
    readonly property int dotSize: 40
    readonly property int travel: (circleSize - dotSize) / 2
    // Distances below this count as the centre.
    readonly property int deadZone: 15
    readonly property real centreX: width / 2
    readonly property real centreY: panelY + circleSize / 2

    property int panelY: 20
    property int dotX: centreX
    property int dotY: centreY
    property int btnSize: 10
    property bool dragging: false
    property bool cursorOutOfRoot: false
    property double speedPan: 0
    property double speedTilt: 0
    property double offset_each_click: 0.4
    property bool hideEnabled: false

    signal hidePanel()

    function recentre() {
        dotX = centreX
        dotY = centreY
    }

    // The dot follows the pointer, held on the circle of its travel.
    function moveDotTo(x, y) {
        var dx = x - centreX
        var dy = y - centreY
        var distance = Math.sqrt(dx * dx + dy * dy)
        if (distance > travel) {
            dx = dx * travel / distance
            dy = dy * travel / distance
        }
        dotX = Math.round(centreX + dx)
        dotY = Math.round(centreY + dy)
    }

    // 0 near the centre, 0.5 in the inner half of the travel, 1 in the outer half.
    function axisSpeed(distance) {
        var magnitude = Math.abs(distance)
        if (magnitude < deadZone)
            return 0
        return magnitude / travel > 0.5 ? 1 : 0.5
    }

    // Both axes on every move of the dot: a purely horizontal drag pans too.
    function updateSpeeds() {
        var dx = dotX - centreX
        var dy = dotY - centreY
        var pan = axisSpeed(dx)
        var tilt = axisSpeed(dy)
        speedPan = dx > 0 ? -pan : pan
        speedTilt = dy > 0 ? -tilt : tilt
    }

    // Every interruption ends the motion: the dot goes home, a drag ends and held arrows
    // let go until they are pressed again. Each axis changes once, so the host sends one stop.
    function halt() {
        dragging = false
        for (var i = 0; i < arrows.count; ++i) {
            var arrow = arrows.itemAt(i)
            if (arrow)
                arrow.disarm()
        }
        recentre()
        speedPan = 0
        speedTilt = 0
    }

    function leave() {
        cursorOutOfRoot = true
        if (dragging)
            return
        recentre()
        dragging = false
        hidePanel()
    }

    function showDragGuideInstead() {
        return Webcam.Settings.enableDragGuide()
                && Webcam.Controller.curUIMode === Webcam.Controller.MainWindow
    }

    function nudge(pan, tilt) {
        if (showDragGuideInstead()) {
            Webcam.Controller.showDragGuideToUser()
            return
        }
        var camera = Webcam.Controller.camera
        if (camera)
            camera.addPanTilt(pan, tilt)
    }

    color: "transparent"
    clip: true
    radius: height / 2

    onDotXChanged: updateSpeeds()
    onDotYChanged: updateSpeeds()
    onCentreXChanged: if (!dragging) recentre()
    onCentreYChanged: if (!dragging) recentre()
    onEnabledChanged: if (!enabled) halt()
    onVisibleChanged: if (!visible) halt()

    // A press is lost when the window loses its activation: its release never comes.
    readonly property bool windowActive: Window.active
    onWindowActiveChanged: if (!windowActive) halt()

    // Hover only: tells when the pointer leaves the control.
    MouseArea {
        objectName: "hoverArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onEntered: root.cursorOutOfRoot = false
        onExited: root.leave()
    }

    Image {
        id: circle
        objectName: "circle"
        x: (root.width - width) / 2
        y: root.panelY
        width: root.circleSize
        height: root.circleSize
        source: "qrc:/image/ptz_circle"
        sourceSize.width: root.circleSize
        sourceSize.height: root.circleSize
    }

    // The four arrows, 10 px inside the circle's edge: direction, rotation, nudge, axis hold.
    Repeater {
        id: arrows
        model: [
            { name: "up", rotation: 180, x: 0.5, y: 0, pan: 0, tilt: 1 },
            { name: "down", rotation: 0, x: 0.5, y: 1, pan: 0, tilt: -1 },
            { name: "left", rotation: 90, x: 0, y: 0.5, pan: 1, tilt: 0 },
            { name: "right", rotation: 270, x: 1, y: 0.5, pan: -1, tilt: 0 }
        ]

        delegate: MouseArea {
            id: arrow
            objectName: "arrow_" + modelData.name
            readonly property real inset: 10 + root.btnSize / 2
            readonly property real span: root.circleSize - 2 * inset
            width: root.btnSize
            height: root.btnSize
            x: circle.x + inset + modelData.x * span - width / 2
            y: circle.y + inset + modelData.y * span - height / 2
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            property bool holding: false
            // Set by a press, cleared when the pad halts: a hold or click begun before an
            // interruption does nothing afterwards.
            property bool armed: false

            function disarm() {
                armed = false
                holding = false
            }

            function letGo() {
                if (!holding)
                    return
                if (modelData.pan !== 0)
                    root.speedPan = 0
                else
                    root.speedTilt = 0
            }

            onClicked: {
                if (holding || !armed)
                    return
                root.nudge(modelData.pan * root.offset_each_click, modelData.tilt * root.offset_each_click)
            }
            onPressAndHold: {
                if (!armed || !Webcam.Controller.camera)
                    return
                holding = true
                if (modelData.pan !== 0)
                    root.speedPan = modelData.pan * 0.5
                else
                    root.speedTilt = modelData.tilt * 0.5
            }
            onReleased: letGo()
            onCanceled: {
                letGo()
                disarm()
            }
            onPressed: {
                holding = false
                armed = true
            }

            Image {
                id: arrowPicture
                anchors.fill: parent
                rotation: modelData.rotation
                source: "qrc:/image/images/ptz-control/arrow.svg"
                sourceSize.width: root.btnSize
                sourceSize.height: root.btnSize
                visible: !arrow.containsMouse
            }
            ColorOverlay {
                anchors.fill: arrowPicture
                source: arrowPicture
                rotation: modelData.rotation
                color: "black"
                visible: arrow.containsMouse
            }
        }
    }

    // The dot's two soft shadows, drawn beforehand (images/make_shadows.py): blur shaders
    // cost llvmpipe seconds before the first camera picture.
    Image {
        x: dot.x - 24
        y: dot.y - 24
        width: 88
        height: 88
        source: "qrc:/image/images/ptz-control/ball_shadow.png"
    }

    RoundButton {
        id: dot
        objectName: "dot"
        width: root.dotSize
        height: root.dotSize
        x: root.dotX - width / 2
        y: root.dotY - height / 2
        padding: 0
        background: Image {
            source: "qrc:/image/ball"
            sourceSize.width: root.dotSize
            sourceSize.height: root.dotSize
        }
        Behavior on x { NumberAnimation { duration: 80 } }
        Behavior on y { NumberAnimation { duration: 80 } }

        // The pointer is read in the pad's coordinates: the dot itself moves under it.
        MouseArea {
            objectName: "dotArea"
            anchors.fill: parent
            // The arrows lie outside the dot, so a press here never starts on an arrow.
            onPressed: {
                root.dragging = true
                var p = mapToItem(root, mouse.x, mouse.y)
                root.moveDotTo(p.x, p.y)
            }
            onPositionChanged: {
                if (!root.dragging)
                    return
                var p = mapToItem(root, mouse.x, mouse.y)
                root.moveDotTo(p.x, p.y)
            }
            onReleased: {
                root.dragging = false
                root.recentre()
                if (root.cursorOutOfRoot)
                    root.hidePanel()
            }
            onCanceled: root.halt()
        }
    }

    // The modal pop-up takes the pointer and its release: the motion stops now.
    Connections {
        target: typeof popup !== "undefined" ? popup : null
        ignoreUnknownSignals: true
        function onShowPopup() {
            root.halt()
            if (root.cursorOutOfRoot)
                root.hidePanel()
        }
    }
}
