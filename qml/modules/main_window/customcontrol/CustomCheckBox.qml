import QtQuick 2.14
import QtQuick.Controls 2.14
import "../../../theme"

CheckBox {
    id: root

    property color bgColor: Theme.accent
    property color borderColor: bgColor
    property real bgRadius: 3
    property real bgBorderWidth: 0

    text: qsTr("CheckBox")
    checked: true
    hoverEnabled: true
    spacing: 8
    font.pixelSize: 14
    font.family: Theme.latinFamily

    indicator: Rectangle {
        x: root.leftPadding
        y: (root.height - height) / 2
        width: 16
        height: 16
        radius: root.bgRadius
        color: root.checked ? root.bgColor : Theme.white
        border.width: root.hovered || root.checked ? 2 : 1
        border.color: root.hovered || root.checked ? root.borderColor : Theme.separator
        Image {
            anchors.centerIn: parent
            width: 12
            height: 12
            visible: root.checked
            source: "qrc:/image/check"
            sourceSize.width: 12
            sourceSize.height: 12
        }
    }

    contentItem: CustomText {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        font: root.font
        verticalAlignment: Text.AlignVCenter
    }
}
