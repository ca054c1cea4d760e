import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../custom" as Custom
import "../modules/others" as Others
import "../theme"

// The settings menu of the title bars. The title bar that owns it answers the signals;
// "About", "Log Directory" and "Quit" act here. `popup` and `trayIcon` are the root's.
Popup {
    id: root

    // The client-update task; the program's own unless a test hands in another.
    property QtObject upgradeTask: Webcam.AppUpgradeTask
    readonly property bool foundNewVersion: upgradeTask !== null
                                            && upgradeTask.state === Webcam.ClientUpgradeTask.FoundNew
    property alias aboutDialog: aboutDialog

    signal preferClicked()
    signal hotkeyClicked()
    signal helpClicked()
    signal developClicked()
    signal cameraLogClicked()

    // Quitting while a recording runs asks first, as the tray does; the popup's answer
    // finishes the recording and quits.
    function quit() {
        root.close()
        if (Webcam.Previewer && Webcam.Previewer.onRecording) {
            if (typeof popup !== "undefined") {
                popup.exitReason = "preference"
                popup.winState = "exitFromApp"
            }
            return
        }
        if (Webcam.QmlHelper)
            Webcam.QmlHelper.quitApp("preference")
        if (typeof trayIcon !== "undefined")
            trayIcon.visible = false
        Qt.quit()
    }

    width: 130
    padding: 0
    topPadding: 8
    bottomPadding: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: Item {
        // A soft shadow below without shader effects, so it draws in every backend.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 18
            anchors.bottomMargin: -4
            anchors.leftMargin: -1
            anchors.rightMargin: -1
            radius: 10
            color: Theme.shadow
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.white
        }
    }

    // Each red dot follows its condition until the user clicks its entry.
    property bool hotkeyDotShown: Webcam.Settings ? Webcam.Settings.hotkeyDotVisible : false
    property bool aboutDotShown: foundNewVersion

    readonly property var entries: [
        { key: "preferences", name: qsTr("Preferences") },
        { key: "hotkey", name: qsTr("Hot Key") },
        { key: "about", name: qsTr("About") },
        { key: "help", name: qsTr("Help") },
        { key: "logDirectory", name: qsTr("Log Directory") },
        { key: "cameraLog", name: qsTr("Camera Log Directory") },
        { key: "quit", name: qsTr("Quit") },
        { key: "develop", name: qsTr("Develop") }
    ]

    function activate(key) {
        switch (key) {
        case "preferences":
            root.preferClicked()
            break
        case "hotkey":
            hotkeyDotShown = false
            root.hotkeyClicked()
            break
        case "about":
            aboutDotShown = false
            aboutDialog.open()
            root.close()
            break
        case "help":
            root.helpClicked()
            break
        case "logDirectory":
            // The menu stays open.
            if (Webcam.Controller)
                Webcam.Controller.openLogFolder()
            break
        case "cameraLog":
            root.cameraLogClicked()
            break
        case "quit":
            root.quit()
            break
        case "develop":
            root.developClicked()
            break
        }
    }

    contentItem: Column {
        Repeater {
            model: root.entries

            Custom.CustomButton {
                id: entry
                objectName: modelData.key + "Entry"
                width: root.width
                height: 32
                visible: modelData.key !== "develop" || (Webcam.Controller ? Webcam.Controller.enableDev : false)
                text: modelData.name
                bgColor: Theme.white
                bgColorHover: Theme.fillLight
                bgColorPress: Theme.fillPressed
                txtColor: Theme.textPrimary
                textItem.horizontalAlignment: Text.AlignLeft
                textItem.leftPadding: 12
                textElideMode: Text.ElideRight
                onClicked: root.activate(modelData.key)

                Rectangle {
                    objectName: modelData.key + "Dot"
                    x: 12 + entry.textItem.contentWidth + 2
                    y: modelData.key === "hotkey" ? 6 : 8
                    width: 6
                    height: 6
                    radius: 3
                    color: "#F53D3D"
                    visible: modelData.key === "hotkey" ? root.hotkeyDotShown
                           : modelData.key === "about" ? root.aboutDotShown : false
                }
            }
        }
    }

    Others.AboutDialog {
        id: aboutDialog
        parent: Overlay.overlay
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        upgradeTask: root.upgradeTask
    }
}
