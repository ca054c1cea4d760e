import QtQuick 2.14
import QtQuick.Window 2.14
import Webcam 1.0

// The program's windows, and a user who switches the camera to whiteboard mode, saves a
// preset and applies it once the camera is ready.
Item {
    id: root

    Window {
        objectName: "mainWin"
        width: 640
        height: 360
        visible: true
    }

    Item {
        objectName: "toolbar"

        Window {
            objectName: "bar"
            width: 320
            height: 88
            visible: false
        }
    }

    Timer {
        property int step: 0
        interval: 200
        repeat: true
        running: true
        onTriggered: {
            var camera = Controller.camera
            if (!camera || Controller.curUIMode !== 0)
                return
            if (step === 0 && camera.videoMode === 0) {
                camera.whiteBoardClicked(CameraZenta.App)
                step = 1
            } else if (step === 1 && camera.whiteBoardMode) {
                camera.savePTZ(0, "Desk")
                step = 2
            } else if (step === 2) {
                camera.usePTZ(0)
                step = 3
                stop()
            }
        }
    }
}
