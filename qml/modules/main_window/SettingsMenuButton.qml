import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../../def" as Def
import "../others" as Others
import "../../theme"

// The settings button of both title bars, with its update dot, its menu (right-aligned
// with the button, 8 px below it) and the developer window. The menu's answers go to the
// root's `popup`.
Custom.CustomButton {
    id: root

    property int menuWidth: 130
    // The client-update task; the program's own unless a test hands in another.
    property QtObject upgradeTask: Webcam.AppUpgradeTask
    // Follows the client-update check until the menu is first opened.
    property bool updateDotShown: upgradeTask !== null && upgradeTask.state === Webcam.ClientUpgradeTask.FoundNew
    property alias menu: menu
    property alias developWindow: developWindow

    function showPopupPage(state) {
        menu.close()
        developWindow.hide()
        if (typeof popup !== "undefined")
            popup.winState = state
    }

    width: 28
    height: 28
    showPic: true
    pic: "/image/images/software_settings.svg"
    picW: 20
    picH: 20
    bgRadius: 4
    bgColor: "#FFFFFF"
    bgColorHover: Theme.fillLight
    bgColorPress: Theme.fillPressed

    onClicked: {
        updateDotShown = false
        if (menu.visible)
            menu.close()
        else
            menu.open()
    }

    Rectangle {
        objectName: "updateDot"
        anchors.right: parent.right
        anchors.top: parent.top
        width: 6
        height: 6
        radius: 3
        color: "#F53D3D"
        visible: root.updateDotShown
    }

    Def.DefSoftwareSettingList {
        id: menu
        x: root.width - width
        y: root.height + 8
        width: root.menuWidth
        upgradeTask: root.upgradeTask
        onPreferClicked: root.showPopupPage("software settings")
        onHotkeyClicked: root.showPopupPage("hotkey")
        onCameraLogClicked: root.showPopupPage("cameraLog")
        onHelpClicked: {
            menu.close()
            developWindow.hide()
            Webcam.QmlHelper.openSupportPage()
        }
        onDevelopClicked: {
            menu.close()
            developWindow.show()
        }
    }

    Others.DevelopSettings {
        id: developWindow
    }
}
