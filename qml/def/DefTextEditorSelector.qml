import QtQuick 2.14
import QtQuick.Controls 2.14
import QtQuick.Dialogs 1.3 as Dialogs
import Webcam 1.0 as Webcam
import "../custom" as Custom
import "../theme"

// A folder path with a button that chooses another folder. The chosen folder's local
// path is written to `txt`; the owner stores it.
Row {
    id: root

    property string txt: ""
    // True from opening the folder dialog until a folder is accepted.
    property bool fileDialogOpened: false
    property alias folderDialog: folderDialog

    // The dialog's URL as a local path: decoded, with "//host/..." for a network share.
    function acceptFolder(url) {
        txt = Webcam.QmlHelper.urlToLocalPath(url)
        fileDialogOpened = false
    }

    function openFolderDialog() {
        var start = Webcam.QmlHelper.existingFolderUrl(txt)
        folderDialog.folder = start
        fileDialogOpened = true
        folderDialog.open()
        // The desktop's chooser takes its folder only once it exists, i.e. after open().
        folderDialog.folder = start
    }

    height: 32
    spacing: 20

    TextField {
        id: field
        objectName: "pathField"
        width: root.width - folderButton.width - root.spacing
        height: 32
        readOnly: true
        hoverEnabled: true
        selectByMouse: false
        font.pixelSize: 14
        font.family: Theme.latinFamily
        color: Theme.textLabel
        leftPadding: 12
        rightPadding: 12
        text: metrics.elidedText
        background: Rectangle {
            radius: 6
            color: Theme.fillLight
        }

        TextMetrics {
            id: metrics
            font: field.font
            text: root.txt
            elide: Text.ElideRight
            elideWidth: field.width - field.leftPadding - field.rightPadding
        }

        ToolTip {
            objectName: "pathTip"
            visible: field.hovered && metrics.elidedText !== root.txt
            delay: 750
            text: root.txt
            font.pixelSize: 16
        }
    }

    Custom.CustomButton {
        id: folderButton
        objectName: "folderButton"
        width: 52
        height: 32
        showPic: true
        pic: ":/image/fold"
        picW: 16
        picH: 16
        bgRadius: 6
        bgColor: Theme.fillLight
        bgColorHover: Theme.fillPressed
        onClicked: {
            forceActiveFocus()
            root.openFolderDialog()
        }
    }

    // A folder chooser (folders only) that opens at the folder shown.
    Dialogs.FileDialog {
        id: folderDialog
        title: qsTr("Select Save Destination")
        selectFolder: true
        selectExisting: true
        onAccepted: root.acceptFolder(fileUrl)
    }
}
