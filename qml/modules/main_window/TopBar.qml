import QtQuick 2.14
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../../def" as Def
import "../../theme"

// The title bar inside the system frame: the platform draws the window buttons. A double
// click on the bar toggles the maximised window (the root answers).
Rectangle {
    id: root

    property alias toolbarEnabled: toolbarSwitch.enabled
    property alias cameraCombo: cameraCombo
    property alias settingsButton: settingsButton

    signal showToolbar()
    signal titleDoubleClicked()
    // Declared for the root; nothing here emits it.
    signal minimizeToTrayIcon()

    objectName: "topBar"
    color: Theme.white

    MouseArea {
        anchors.fill: parent
        onDoubleClicked: root.titleDoubleClicked()
    }

    Def.DefCameraCombo {
        id: cameraCombo
        objectName: "cameraCombo"
        anchors.centerIn: parent
        height: 28
    }

    SettingsMenuButton {
        id: settingsButton
        objectName: "settingsButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        menuWidth: 120
    }

    Custom.CustomButton {
        id: toolbarSwitch
        objectName: "toolbarSwitch"
        anchors.right: settingsButton.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        opacity: enabled ? 1 : 0.6
        showPic: true
        pic: "/image/images/subtract.svg"
        picW: 20
        picH: 20
        bgRadius: 4
        bgColor: "#FFFFFF"
        bgColorHover: Theme.fillLight
        bgColorPress: Theme.fillPressed
        onClicked: root.showToolbar()
    }
}
