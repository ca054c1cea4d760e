import QtQuick 2.14
import QtQuick.Controls 2.14
import HotkeyManager 1.0
import Webcam 1.0 as Webcam
import "../../def"
import "../../theme"
import "../../others/qml/helper.js" as Helper

// The "Hot Key" page of the preferences: the switch for global hotkeys and the key of every
// hotkey, which the user can clear. It holds the program's hotkey manager, so the hotkeys
// are registered for as long as the page exists, shown or not.
Rectangle {
    id: root

    signal closed()

    readonly property alias hotkeyManager: manager
    readonly property var rowNames: [
        qsTr("Tracking"), qsTr("Whiteboard"), qsTr("Overhead Shot"), qsTr("DeskView"),
        qsTr("Gimbal Up"), qsTr("Gimbal Down"), qsTr("Gimbal Left"), qsTr("Gimbal Right"),
        qsTr("Gimbal Reset"), qsTr("Zoom In"), qsTr("Zoom Out"),
        qsTr("Preset Position") + " 1", qsTr("Preset Position") + " 2", qsTr("Preset Position") + " 3",
        qsTr("Preset Position") + " 4", qsTr("Preset Position") + " 5", qsTr("Preset Position") + " 6",
        qsTr("Device") + " 1", qsTr("Device") + " 2", qsTr("Device") + " 3",
        qsTr("Switch Toolbar Mode")
    ]
    readonly property string bodyFamily: Helper.isMacOS() ? "PingFang SC" : Theme.bodyFamily

    width: 540
    height: 520
    radius: 16
    color: "white"

    // Hiding or showing the page ends any field's editing.
    onVisibleChanged: root.forceActiveFocus()

    HotkeyManager {
        id: manager
    }

    // Clicks beside the fields take their focus away.
    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    Item {
        id: titleRow
        x: 20
        y: 12
        width: parent.width - 40
        height: 48

        Text {
            anchors.centerIn: parent
            text: qsTr("Hot Key")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.family: Helper.isMacOS() ? "PingFang SC" : Theme.latinFamily
            color: Theme.textPrimary
        }

        Item {
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28

            Image {
                anchors.centerIn: parent
                width: 20
                height: 20
                sourceSize.width: 20
                sourceSize.height: 20
                source: Theme.image("/image/close")
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.closed()
            }
        }
    }

    DefGestureControl {
        id: globalSwitch
        objectName: "globalSwitch"
        anchors.top: titleRow.bottom
        anchors.topMargin: 36
        x: 20
        width: parent.width - 40
        nameVisible: true
        label1Name: qsTr("global wakeup")
        label2Name: qsTr("If it is enabled, it will listen globally, otherwise it will only listen locally.")
        desWidth: 400
        switchEnabled: Webcam.Controller.camera !== null
        checked: Webcam.Settings ? Webcam.Settings.enableGlobalHotkey : false
        onToggle: Webcam.Settings.enableGlobalHotkey = checked
    }

    Flickable {
        id: scrollArea
        objectName: "hotkeyTable"
        anchors.top: globalSwitch.bottom
        anchors.topMargin: 36
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        clip: true
        contentWidth: width
        contentHeight: table.height
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: scrollArea.contentHeight > scrollArea.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Rectangle {
            id: table
            width: scrollArea.width - 12
            height: header.height + 1 + rows.height
            radius: 8
            border.width: 1
            border.color: "#EDEDED"

            Item {
                id: header
                width: parent.width
                height: 44

                Text {
                    x: 16
                    width: 220
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Function")
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    font.family: root.bodyFamily
                    color: Theme.textLabel
                }

                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    width: 224
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Hot Key")
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    font.family: root.bodyFamily
                    color: Theme.textLabel
                }
            }

            Rectangle {
                id: line
                anchors.top: header.bottom
                width: parent.width
                height: 1
                color: "#EDEDED"
            }

            Column {
                id: rows
                anchors.top: line.bottom
                width: parent.width

                Repeater {
                    model: manager.hotkeySize()

                    delegate: Item {
                        id: row

                        property bool initialised: false

                        width: rows.width
                        height: 44

                        Text {
                            id: name
                            objectName: "hotkeyName" + index
                            x: 16
                            width: 220
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.rowNames[index]
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            font.family: root.bodyFamily
                            color: Theme.textLabel

                            ToolTip.visible: name.truncated && nameHover.containsMouse
                            ToolTip.delay: 750
                            ToolTip.text: name.text

                            MouseArea {
                                id: nameHover
                                anchors.fill: parent
                                hoverEnabled: true
                                acceptedButtons: Qt.NoButton
                            }
                        }

                        DefHotKeyEditor {
                            id: field
                            objectName: "hotkeyField" + index
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 234
                            readOnly: true
                            focus: false

                            onTextChanged: {
                                if (!row.initialised)
                                    return
                                var hotkey = manager.hotkeyGroup[index]
                                if (text === hotkey.key)
                                    return
                                if (manager.hotkeyValid(hotkey.id, text))
                                    manager.updateHotKey(hotkey.id, text)
                                else
                                    text = hotkey.key  // refused: the stored key stays and shows
                            }
                        }

                        Component.onCompleted: {
                            field.text = manager.hotkeyGroup[index].key
                            initialised = true
                        }
                    }
                }
            }
        }
    }
}
