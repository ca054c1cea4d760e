import QtQuick 2.14
import Webcam 1.0 as Webcam
import "../custom" as Custom
import "../modules/others" as Others
import "../theme"

// The camera's firmware row of the More Settings tab: its version, and the download and
// update buttons while the camera's firmware upgrade task offers newer firmware. It is
// given that task, or null without a camera.
Item {
    id: root

    property var upgradeTask: null
    readonly property var camera: Webcam.Controller.camera
    property alias nameLabel: nameLabel
    property alias redDot: redDot
    property alias infoLabel: infoLabel
    property alias downloadButton: downloadButton
    property alias updateButton: updateButton
    property alias progressWindow: progressWindow

    // The row's state for a task state: idle or without news, offering a download,
    // downloading, or holding an image to flash (also while flashing).
    function stateFor(taskState) {
        switch (taskState) {
        case Webcam.FWTask.None:
        case Webcam.FWTask.NoNew:
        case Webcam.FWTask.CheckFailed:
        case Webcam.FWTask.Checking:
            return "unable"
        case Webcam.FWTask.FoundNew:
        case Webcam.FWTask.DownloadFailed:
            return "canDownload"
        case Webcam.FWTask.Downloading:
            return "downloading"
        default:
            return "canUpgrade"
        }
    }

    function followTask() {
        state = upgradeTask ? stateFor(upgradeTask.state) : "unable"
    }

    function download() {
        if (root.camera && root.upgradeTask)
            root.upgradeTask.downloadFirmware()
    }

    function upgrade() {
        if (!root.camera || !root.upgradeTask)
            return
        var task = root.upgradeTask
        if (task.checkFileValid()) {
            progressWindow.showAndUpgrade(task)
        } else {
            task.setState(Webcam.FWTask.FoundNew)
        }
    }

    width: 280
    height: 20
    state: "unable"

    onUpgradeTaskChanged: followTask()
    Component.onCompleted: followTask()

    Connections {
        target: root.upgradeTask
        ignoreUnknownSignals: true
        function onStateChanged() { root.followTask() }
    }

    Custom.CustomLabel {
        id: nameLabel
        objectName: "otaName"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Firmware Version")
        font.pixelSize: 14
        font.weight: Font.Normal
        font.family: Theme.bodyFamily
        color: root.camera ? "#1F1F29" : "#BDBEBF"
    }

    Rectangle {
        id: redDot
        objectName: "otaRedDot"
        anchors.left: nameLabel.right
        anchors.leftMargin: 2
        anchors.top: nameLabel.top
        anchors.topMargin: 2
        width: 6
        height: 6
        radius: 3
        color: "red"
        visible: false
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        Custom.CustomLabel {
            id: infoLabel
            objectName: "otaInfo"
            anchors.verticalCenter: parent.verticalCenter
            text: root.camera ? root.camera.version : "---"
            color: "#8D9099"
        }

        Item {
            width: downloadButton.visible ? 10 : 0
            height: 1
        }

        DefDownloadButton {
            id: downloadButton
            objectName: "otaDownload"
            anchors.verticalCenter: parent.verticalCenter
            visible: false
            onClicked: root.download()
        }

        Custom.CustomButton {
            id: updateButton
            objectName: "otaUpdate"
            anchors.verticalCenter: parent.verticalCenter
            width: 73
            height: 24
            bgRadius: 4
            visible: false
            text: qsTr("Update")
            font.pixelSize: 12
            bgColor: "#1F1F29"
            bgColorHover: "#4E5161"
            bgColorPress: "#8D9099"
            bgColorDisable: "#CED0D6"
            txtColor: "#FFFFFF"
            txtColorDisable: "#FFFFFF"
            onClicked: root.upgrade()
        }
    }

    states: [
        State {
            name: "unable"
        },
        State {
            name: "canDownload"
            PropertyChanges { target: redDot; visible: true }
            PropertyChanges { target: downloadButton; visible: true }
        },
        State {
            name: "downloading"
            PropertyChanges {
                target: infoLabel
                text: Math.round((root.upgradeTask ? root.upgradeTask.downloadProgress : 0) * 100) + "%"
            }
            PropertyChanges { target: downloadButton; visible: true; downloading: true }
        },
        State {
            name: "canUpgrade"
            PropertyChanges { target: redDot; visible: true }
            PropertyChanges { target: infoLabel; visible: false }
            PropertyChanges { target: updateButton; visible: true }
        }
    ]

    Others.FirmwareUpdateProgress {
        id: progressWindow
        objectName: "otaProgress"
    }
}
