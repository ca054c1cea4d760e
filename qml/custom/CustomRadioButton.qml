import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

RadioButton {
    id: root

    font.pixelSize: 14
    font.family: Theme.latinFamily
    spacing: 8

    indicator: Rectangle {
        readonly property bool marked: root.checked || root.pressed
        x: root.leftPadding
        y: (root.height - height) / 2
        width: 16
        height: 16
        radius: 8
        color: marked ? Theme.accent : Theme.white
        border.width: marked ? 0 : 1
        border.color: Theme.separator
        Rectangle {
            anchors.centerIn: parent
            width: 6
            height: 6
            radius: 3
            color: Theme.textPrimary
            visible: root.checked
        }
    }

    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        font: root.font
        color: root.enabled ? Theme.textSecondary : Theme.textDisabledGrey
        verticalAlignment: Text.AlignVCenter
    }
}
