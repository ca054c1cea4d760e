import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// A flat button that shows either its picture (showPic) or its text. Colours and picture
// follow the state: disabled, else pressed, else hovered, else normal.
Button {
    id: root

    property color bgColor: "transparent"
    property color bgColorHover: bgColor
    property color bgColorPress: bgColorHover
    property color bgColorDisable: bgColorHover
    property color txtColor: "black"
    property color txtColorHover: txtColor
    property color txtColorPress: txtColorHover
    property color txtColorDisable: Qt.lighter(txtColor, 2)
    property string pic: ""
    property string picHover: pic
    property string picPress: picHover
    property string picDisable: pic
    property bool showPic: false
    property real picW: width
    property real picH: height
    property real bgRadius: 0
    property real bgOpacity: 1
    property alias textItem: label
    property alias picItem: picture
    property int textElideMode: Text.ElideNone

    function pick(normal, hover, press, disable) {
        if (!enabled)
            return disable
        if (pressed)
            return press
        return hovered ? hover : normal
    }

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0
    font.pixelSize: 14
    font.family: Theme.latinFamily

    contentItem: Item {
        Text {
            id: label
            anchors.fill: parent
            visible: !root.showPic
            text: root.text
            font: root.font
            color: root.pick(root.txtColor, root.txtColorHover, root.txtColorPress, root.txtColorDisable)
            elide: root.textElideMode
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Image {
            id: picture
            anchors.centerIn: parent
            width: root.picW
            height: root.picH
            visible: root.showPic
            source: root.showPic ? Theme.image(root.pick(root.pic, root.picHover, root.picPress, root.picDisable)) : ""
            sourceSize.width: root.picW
            sourceSize.height: root.picH
            fillMode: Image.PreserveAspectFit
        }
    }

    background: Rectangle {
        radius: root.bgRadius
        opacity: root.bgOpacity
        color: root.pick(root.bgColor, root.bgColorHover, root.bgColorPress, root.bgColorDisable)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }
}
