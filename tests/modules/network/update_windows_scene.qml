import QtQuick 2.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import "../../../qml/modules/others" as Others

// The update window wired to the client check as the program's root wires it, and the About
// popup in a window of its own.
Item {
    property alias appUpdateWin: appUpdateWin
    property alias aboutWindow: aboutWindow
    property alias about: about

    Others.UpdateVersionInfoWin {
        id: appUpdateWin
        isAppUpdate: true
    }

    Connections {
        target: Webcam.AppUpgradeTask
        function onImportantUpdateChanged() {
            appUpdateWin.visible = Webcam.AppUpgradeTask.importantUpdate
        }
    }

    Window {
        id: aboutWindow
        x: 100
        y: 100
        width: 600
        height: 600
        Others.AboutDialog {
            id: about
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
        }
    }
}
