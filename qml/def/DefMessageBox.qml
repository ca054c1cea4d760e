import QtQuick 2.14
import QtQuick.Controls 2.14
import "../custom" as Custom
import "../modules/main_window/customcontrol" as CCtl
import "../theme"

// The generic question or notice of the shared popup: an optional title, a description,
// an optional "don't remind me" box and the cancel and confirm buttons. The close button
// counts as cancel.
Rectangle {
    id: root

    property string titleStr: ""
    property string description: ""
    property string okText: qsTr("OK")
    property string cancelText: qsTr("Cancel")
    property color okColor: "#1F1F29"
    property color okColorHover: "#4E5161"
    property color okColorPress: "#1F1F29"
    property color okColorDisable: "#8D9099"
    property bool donotRemindVisible: false
    property alias donotRemindChecked: donotRemind.checked
    property bool cancelVisible: true

    signal okClicked()
    signal cancelClicked()

    width: 540
    height: content.height + 40
    radius: 16
    color: Theme.white

    Custom.CustomButton {
        id: closeButton
        objectName: "messageCloseButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        width: 20
        height: 20
        showPic: true
        pic: "/image/close"
        picW: 16
        picH: 16
        onClicked: root.cancelClicked()
    }

    Column {
        id: content
        x: 20
        y: 20
        width: root.width - 40

        Text {
            id: title
            objectName: "messageTitle"
            width: parent.width - 20
            visible: root.titleStr !== ""
            text: root.titleStr
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.bold: true
            font.family: Theme.bodyFamily
            color: Theme.textPrimary
        }
        Item {
            width: 1
            height: 8
            visible: title.visible
        }
        Text {
            id: descriptionText
            objectName: "messageDescription"
            width: parent.width - 20
            text: root.description
            wrapMode: Text.Wrap
            font.pixelSize: 15
            font.family: Theme.bodyFamily
            color: Theme.textSecondary
        }
        Item {
            width: 1
            height: 32
        }
        Item {
            width: parent.width
            height: 32

            CCtl.CustomCheckBox {
                id: donotRemind
                objectName: "donotRemind"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: root.donotRemindVisible
                checked: false
                text: qsTr("Do not remind again")
                font.pixelSize: 12
                bgColor: Theme.white
                borderColor: "black"
                bgRadius: 2
            }

            // Each button is as wide as its label plus 32.
            TextMetrics {
                id: cancelMetrics
                font: cancelButton.font
                text: root.cancelText
            }
            TextMetrics {
                id: okMetrics
                font: okButton.font
                text: root.okText
            }

            Row {
                anchors.right: parent.right
                height: parent.height
                spacing: 12

                Custom.CustomButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    visible: root.cancelVisible
                    height: 32
                    width: cancelMetrics.advanceWidth + 32
                    text: root.cancelText
                    font.weight: Font.DemiBold
                    bgRadius: 6
                    bgColor: Theme.fillLight
                    bgColorHover: Theme.fillPressed
                    bgColorPress: Theme.textDisabled
                    bgColorDisable: Theme.fillDisabled
                    txtColor: Theme.textSecondary
                    txtColorDisable: Theme.textDisabled
                    onClicked: root.cancelClicked()
                }
                Custom.CustomButton {
                    id: okButton
                    objectName: "okButton"
                    height: 32
                    width: okMetrics.advanceWidth + 32
                    text: root.okText
                    font.weight: Font.DemiBold
                    bgRadius: 6
                    bgColor: root.okColor
                    bgColorHover: root.okColorHover
                    bgColorPress: root.okColorPress
                    bgColorDisable: root.okColorDisable
                    txtColor: Theme.white
                    txtColorDisable: Theme.white
                    onClicked: root.okClicked()
                }
            }
        }
    }
}
