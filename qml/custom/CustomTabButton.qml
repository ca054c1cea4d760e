import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// A tab of a tab bar: the active look wins over pressed and hovered; an active tab is
// underlined in its active text colour.
TabButton {
    id: root

    property bool isActive: false
    property color bgColor: "transparent"
    property color bgColorHover: bgColor
    property color bgColorPress: bgColorHover
    property color bgColorActive: bgColorPress
    property color bgColorDisable: Qt.lighter(bgColor, 2)
    property color txtColor: Theme.textCaption
    property color txtColorHover: txtColor
    property color txtColorPress: txtColorHover
    property color txtColorActive: txtColorPress
    property color txtColorDisable: Qt.lighter(txtColor, 2)
    property string pic: ""
    property string picHover: pic
    property string picPress: picHover
    property string picActive: picPress
    property string picDisable: pic
    property alias txt: label

    signal entered()
    signal exited()

    function pick(normal, hover, press, active, disable) {
        if (!enabled)
            return disable
        if (isActive)
            return active
        if (pressed)
            return press
        return hovered ? hover : normal
    }

    hoverEnabled: true
    font.pixelSize: 14
    font.weight: Font.DemiBold
    font.family: Theme.latinFamily

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 4
            Image {
                anchors.verticalCenter: parent.verticalCenter
                visible: source != ""
                source: Theme.image(root.pick(root.pic, root.picHover, root.picPress, root.picActive, root.picDisable))
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.availableWidth)
                text: root.text
                font: root.font
                elide: Text.ElideRight
                color: root.pick(root.txtColor, root.txtColorHover, root.txtColorPress, root.txtColorActive,
                                 root.txtColorDisable)
                Behavior on color { ColorAnimation { duration: 100 } }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.width / 5
            height: 2
            visible: root.isActive
            color: root.txtColorActive
        }
    }

    background: Rectangle {
        radius: 15
        color: root.pick(root.bgColor, root.bgColorHover, root.bgColorPress, root.bgColorActive, root.bgColorDisable)
        Behavior on color { ColorAnimation { duration: 100 } }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: root.entered()
        onExited: root.exited()
    }
}
