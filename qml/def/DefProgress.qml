import QtQuick 2.14

// A rounded progress bar (value 0..1). Until it is full a brighter band sweeps along the
// filled part, so a bar that waits on the camera still looks alive.
Rectangle {
    id: root

    property real value: 0
    property color finishedColor: "#FFD000"
    // Where the sweep is, in widths of the filled part: runs from -1 to 1.
    property real sweep: -1
    readonly property bool full: value === 1
    readonly property color bandColor: full ? finishedColor : "#FFEE00"

    implicitWidth: 298
    implicitHeight: 5
    radius: height
    color: "#E9E9EB"

    Rectangle {
        id: fill
        objectName: "progressFill"
        width: Math.max(0, Math.min(1, root.value)) * root.width
        height: root.height
        radius: root.radius
        clip: true
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: root.sweep - 1; color: root.bandColor }
            GradientStop { position: root.sweep; color: root.finishedColor }
            GradientStop { position: root.sweep + 1; color: root.bandColor }
            GradientStop { position: root.sweep + 2; color: root.finishedColor }
        }
    }

    NumberAnimation on sweep {
        from: -1
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: !root.full && root.visible
    }
}
