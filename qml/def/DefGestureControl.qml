import QtQuick 2.14
import QtQuick.Controls 2.14
import "../custom" as Custom
import "../theme"

// A feature row of the More Settings tab: an optional picture, a name over a wrapping
// description (or a label with a help icon), and a switch at the right.
Item {
    id: root

    property string labelPic: ""
    property bool labelPicVisible: false
    property bool nameVisible: labelPicVisible
    property string label1Name: ""
    property string label2Name: ""
    property real desWidth: 224
    property color label1EnableColor: Theme.textLabel
    property string labelName: ""
    property string labelPic2: ""
    property string toolTipStr: ""
    property bool toolTipEnabled: false
    property alias checked: control.checked
    property alias switchEnabled: control.enabled

    signal toggle()
    signal helpClicked()
    signal helpEntered()
    signal helpExited()
    // Kept for the screens that connect to it; nothing emits it.
    signal showGestureGuide()

    width: 280
    implicitHeight: Math.max(textBlock.visible ? textBlock.implicitHeight : 0,
                             picture.visible ? picture.height : 0, control.height)

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Image {
            id: picture
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter
            visible: root.labelPicVisible
            source: visible ? Theme.image(root.labelPic) : ""
            sourceSize.width: 40
            sourceSize.height: 40
        }

        Column {
            id: textBlock
            anchors.verticalCenter: parent.verticalCenter
            visible: root.nameVisible
            spacing: 2
            Text {
                text: root.label1Name
                color: root.enabled ? root.label1EnableColor : Theme.textDisabledGrey
                font.pixelSize: 14
                font.family: Theme.latinFamily
            }
            Text {
                width: root.desWidth
                text: root.label2Name
                wrapMode: Text.Wrap
                color: root.enabled ? Theme.textDescription : Theme.textDisabledGrey
                font.pixelSize: 12
                font.family: Theme.bodyFamily
            }
        }

        Custom.CustomLabel {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.labelPicVisible
            height: 20
            text: root.labelName
            color: Theme.textLabel
        }

        Image {
            id: help
            objectName: "helpIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            visible: label.visible && root.labelPic2 !== ""
            opacity: root.toolTipEnabled ? 1 : 0.6
            source: visible ? Theme.image(root.labelPic2) : ""
            sourceSize.width: 20
            sourceSize.height: 20

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.helpClicked()
                onEntered: {
                    if (root.toolTipEnabled && root.toolTipStr !== "")
                        tip.open()
                    root.helpEntered()
                }
                onExited: {
                    tip.close()
                    root.helpExited()
                }
            }

            ToolTip {
                id: tip
                text: root.toolTipStr
                delay: 750
            }
        }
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
