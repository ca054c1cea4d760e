import QtQuick 2.14
import QtQuick.Window 2.14
import "../../custom" as Custom
import "../../theme"

// The developer window: an application-modal dialog with its own close button. Its
// switches are added with the developer panel.
Window {
    id: root

    width: 500
    height: 400
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    color: Theme.white
    visible: false

    Custom.CustomButton {
        objectName: "developCloseButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        width: 28
        height: 28
        showPic: true
        pic: "/image/close"
        picW: 20
        picH: 20
        bgRadius: 4
        bgColorHover: Theme.fillLight
        onClicked: root.hide()
    }
}
