import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam

// The module the screens import, registered as the program registers it.
TestCase {
    name: "Registration"

    function test_singletonsAreReachable() {
        verify(Webcam.Controller)
        compare(Webcam.Controller.camera, null)
        compare(Webcam.QmlHelper.renameStr, "Rename")
        compare(Webcam.QmlHelper.deleteStr, "Delete")
        compare(Webcam.QmlHelper.updateStr, "Update")
        compare(Webcam.ToastNotifier.toastDesc, "")
    }
}
