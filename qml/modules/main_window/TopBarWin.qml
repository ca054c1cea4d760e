import QtQuick 2.14
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../../def" as Def
import "../../theme"

// The title bar of the main window without a system frame: icon and name, the camera
// combo, the settings menu, the toolbar switch and the window buttons. The root moves the
// window from a press on the strip and answers the signals.
Rectangle {
    id: root

    property bool isMaximum: false
    // Written by the root; the toolbar switch follows the current camera itself.
    property bool toolbarEnabled: false
    property alias cameraCombo: cameraCombo
    property alias settingsButton: settingsButton

    signal showToolbar()
    signal minClicked()
    signal maxClicked()
    signal closeClicked()
    // Declared for the root; nothing here emits it.
    signal minimizeToTrayIcon()

    objectName: "topBarWin"
    color: Theme.white

    component WindowButton: Custom.CustomButton {
        width: 28
        height: 28
        anchors.verticalCenter: parent.verticalCenter
        showPic: true
        picW: 20
        picH: 20
        bgRadius: 4
        bgColor: "#FFFFFF"
        bgColorHover: Theme.fillLight
        bgColorPress: Theme.fillPressed
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: root.height - 5

        Item { width: 5; height: 1 }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            source: "qrc:/image/logo_image"
            sourceSize.width: 20
            sourceSize.height: 20
        }
        Item { width: 2; height: 1 }
        Text {
            id: appName
            objectName: "appName"
            anchors.verticalCenter: parent.verticalCenter
            text: Webcam.Settings ? Webcam.Settings.appName() : ""
            font.pixelSize: 14
            font.family: Theme.latinFamily
            color: Theme.textLabel
        }
        // The spacer takes what the fixed parts leave.
        Item {
            width: Math.max(0, row.width - 5 - 20 - 2 - appName.width - cameraCombo.width - 12 - 28 - 4 - 28
                                - 16 - 1 - 16 - 3 * 28 - 16)
            height: 1
        }
        Def.DefCameraCombo {
            id: cameraCombo
            objectName: "cameraCombo"
            anchors.verticalCenter: parent.verticalCenter
            height: 28
        }
        Item { width: 12; height: 1 }
        SettingsMenuButton {
            id: settingsButton
            objectName: "settingsButton"
            anchors.verticalCenter: parent.verticalCenter
            menuWidth: 130
        }
        Item { width: 4; height: 1 }
        WindowButton {
            objectName: "toolbarSwitch"
            enabled: Webcam.Controller ? Webcam.Controller.camera !== null : false
            pic: "/image/images/subtract.svg"
            onClicked: root.showToolbar()
        }
        Item { width: 16; height: 1 }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 28
            color: Theme.separator
        }
        Item { width: 16; height: 1 }
        WindowButton {
            objectName: "minButton"
            pic: "/image/images/min.svg"
            onClicked: root.minClicked()
        }
        WindowButton {
            objectName: "maxButton"
            pic: root.isMaximum ? "/image/images/normal.svg" : "/image/images/max.svg"
            onClicked: root.maxClicked()
        }
        WindowButton {
            objectName: "closeButton"
            pic: "/image/close"
            onClicked: root.closeClicked()
        }
    }
}
