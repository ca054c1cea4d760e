import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// The program's module as the screens see it.
TestCase {
    name: "WebcamModule"

    function cleanup() {
        TestSupport.unplugCamera()
    }

    function test_singletons_are_the_process_objects() {
        compare(Webcam.Controller.curUIMode, Webcam.Controller.MainWindow)
        compare(Webcam.Controller.Toolbar, 1)
        compare(Webcam.Controller.SystemTray, 2)
        compare(Webcam.Previewer.PreviewOccupied, 2)
        compare(Webcam.Settings.getVersion(), "v1.3.1")
        compare(Webcam.AppUpgradeTask.state, Webcam.ClientUpgradeTask.None)
        compare(Webcam.AppUpgradeTask.curVersion, "v1.3.1")
        verify(Webcam.ToastNotifier !== null)
        compare(Webcam.ToastNotifier.toastDesc, "")
        compare([Webcam.QmlHelper.renameStr, Webcam.QmlHelper.deleteStr, Webcam.QmlHelper.updateStr],
                ["Rename", "Delete", "Update"])
        verify(Webcam.Controller.develop !== null)
        compare(Webcam.Controller.camera, null)
        compare(Webcam.Controller.cameraList.length, 0)
    }

    function test_current_camera_reaches_qml() {
        TestSupport.plugCamera()
        verify(Webcam.Controller.camera !== null)
        verify(Webcam.Controller.camera.displayName.length > 0)
        verify(Webcam.Controller.camera.upgradeTask !== null)
        compare(Webcam.Controller.camera.upgradeTask.state, Webcam.FWTask.None)
    }

    function test_uncreatable_types_name_themselves() {
        var types = ["Develop", "CameraZenta", "FWTask", "ClientUpgradeTask"]
        var messages = ["Develop cannot be created", "CameraZenta cannot be created",
                        "FirmwareUpgradeTask cannot be created", "ClientUpgradeTask cannot be created"]
        for (var i = 0; i < types.length; ++i) {
            var error = ""
            try {
                Qt.createQmlObject("import Webcam 1.0; " + types[i] + " {}", this)
            } catch (e) {
                error = e.qmlErrors[0].message
            }
            compare(error, messages[i], types[i])
        }
    }
}
