import QtQuick 2.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import "../../../qml/def" as Def
import "../../../qml/modules/others" as Others

// The firmware row of the More Settings tab on the current camera's task, and the firmware
// update window wired to its progress window as the program's root wires them.
Window {
    property alias row: row
    property alias firmwareUpdateWin: firmwareUpdateWin
    property alias firmwareDownloadProgress: firmwareDownloadProgress

    x: 100
    y: 100
    width: 360
    height: 80
    visible: true
    color: "#FFFFFF"

    Def.DefOtaItem {
        id: row
        x: 20
        y: 30
        upgradeTask: Webcam.Controller.camera ? Webcam.Controller.camera.upgradeTask : null
    }

    Others.UpdateVersionInfoWin {
        id: firmwareUpdateWin
        x: 600
        y: 100
        isAppUpdate: false
        onOkClicked: {
            if (!Webcam.Controller.camera)
                return
            firmwareUpdateWin.close()
            firmwareDownloadProgress.upgradeTask = Webcam.Controller.camera.upgradeTask
            firmwareDownloadProgress.init()
            firmwareDownloadProgress.show()
        }
    }

    Others.FirmwareUpdateProgress {
        id: firmwareDownloadProgress
        x: 600
        y: 500
    }
}
