import QtQuick 2.14
import "../custom" as Custom
import "../theme"

// A label with a switch at its right. toggle() comes from the user only, never from a
// binding that changes checked.
Item {
    id: root

    property alias labelName: label.text
    property alias checked: control.checked
    property alias switchWidth: control.width
    property alias labelFont: label.font
    property alias labelColor: label.color

    signal toggle()

    implicitWidth: 280
    // A label longer than its line goes on to the next; the row grows to hold it.
    implicitHeight: label.lineCount > 1 ? label.implicitHeight : 20

    Custom.CustomLabel {
        id: label
        anchors.left: parent.left
        anchors.right: control.left
        anchors.rightMargin: 8
        height: parent.height
        wrapMode: Text.Wrap
    }

    Custom.CustomSwitch {
        id: control
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 20
        onToggled: root.toggle()
    }
}
