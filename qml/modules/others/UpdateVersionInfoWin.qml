import QtQuick 2.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../../theme"

// The important-update window: the client's (isAppUpdate) or the current camera's firmware,
// with the release notes, "Remind me later" and "Download".
Window {
    id: root

    property bool isAppUpdate: true
    // The task whose update is shown; by default the program's own or the current camera's.
    property QtObject task: isAppUpdate ? Webcam.AppUpgradeTask
                                        : (Webcam.Controller.camera ? Webcam.Controller.camera.upgradeTask : null)
    readonly property string updateVersion: task && task.updateVersion !== undefined ? task.updateVersion : ""
    readonly property var notes: task && task.updateNotes !== undefined ? task.updateNotes : []
    property alias titleText: title
    property alias laterButton: laterButton
    property alias downloadButton: downloadButton
    property alias notesText: notesText

    // The firmware download was asked for: the root shows its progress.
    signal okClicked()

    width: 450
    height: card.implicitHeight
    flags: Qt.Dialog | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    color: "transparent"

    Rectangle {
        id: card
        anchors.fill: parent
        implicitHeight: buttons.y + buttons.height + 24
        radius: 12
        color: Theme.white

        // Dragging anywhere but the buttons moves the window.
        MouseArea {
            id: dragArea
            property point pressedAt
            anchors.fill: parent
            onPressed: pressedAt = Qt.point(mouse.x, mouse.y)
            onPositionChanged: {
                root.x += mouse.x - pressedAt.x
                root.y += mouse.y - pressedAt.y
            }
        }

        Text {
            id: title
            objectName: "updateTitle"
            y: 20
            width: parent.width - 40
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: (root.isAppUpdate ? qsTr("Zentavix Orlo Controller ") : qsTr("Zentavix Orlo Firmware "))
                  + qsTr("important update") + " - " + root.updateVersion
            font.pixelSize: 16
            font.bold: true
            font.family: Theme.latinFamily
            color: "#262629"
        }

        Flickable {
            id: notesArea
            anchors.top: title.bottom
            anchors.topMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.width - 40
            height: Math.min(notesText.implicitHeight, 172)
            contentHeight: notesText.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // One text item for all the lines: the notes are cut to a bounded size before
            // they get here, and one item lays them out far faster than one item per line.
            Text {
                id: notesText
                objectName: "updateNotes"
                width: notesArea.width
                // Notes come from the service: shown as they are, never as markup.
                textFormat: Text.PlainText
                text: root.notes.join("\n")
                wrapMode: Text.Wrap
                lineHeight: 1.2
                font.pixelSize: 14
                font.family: Theme.latinFamily
                color: "#4E5161"
            }
        }

        Item {
            id: buttons
            anchors.top: notesArea.bottom
            anchors.topMargin: 32
            width: parent.width
            height: 32
            Custom.CustomButton {
                id: laterButton
                objectName: "updateLaterButton"
                x: 80
                width: 110
                height: 32
                bgRadius: 6
                text: qsTr("Remind me later")
                bgColor: "#F2F3F5"
                bgColorHover: "#E9E9EB"
                bgColorPress: "#CED0D6"
                txtColor: "#4E5161"
                onClicked: {
                    if (root.isAppUpdate)
                        Webcam.Settings.setAppIgnoreUpdateTime()
                    else
                        Webcam.Settings.setFirmwareIgnoreUpdateTime()
                    root.close()
                }
            }
            Custom.CustomButton {
                id: downloadButton
                objectName: "updateDownloadButton"
                x: parent.width - 80 - width
                width: 110
                height: 32
                bgRadius: 6
                text: qsTr("Download")
                bgColor: "#1F1F29"
                bgColorHover: "#4E5161"
                txtColor: "#FFFFFF"
                onClicked: {
                    if (root.isAppUpdate) {
                        if (root.task)
                            root.task.downloadClient()
                        root.close()
                    } else {
                        if (root.task)
                            root.task.downloadFirmware(1)
                        root.okClicked()
                    }
                }
            }
        }
    }
}
