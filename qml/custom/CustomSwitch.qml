import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// A switch whose track fills the control: yellow when on, grey when off, paler when
// disabled; a white knob slides to the right edge when on.
Switch {
    id: root

    property color color: enabled ? (checked ? Theme.accent : Theme.switchOff)
                                  : (checked ? Theme.accentDisabled : Theme.fillLight)
    property color dotColor: Theme.white

    implicitWidth: 36
    implicitHeight: 20
    padding: 0
    spacing: 0

    indicator: Rectangle {
        objectName: "track"
        width: root.width
        height: root.height
        radius: height / 2
        color: root.color
        Behavior on color { ColorAnimation { duration: 200 } }

        Rectangle {
            readonly property real size: root.height - 4
            x: root.checked ? root.width - size - 2 : 2
            y: 2
            width: size
            height: size
            radius: size / 2
            color: root.dotColor
            Behavior on x { NumberAnimation { duration: 100 } }
        }
    }

    contentItem: Item {}

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }
}
