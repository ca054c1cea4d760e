import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// The harness's hot-plug reaches the controller the way the program's device filter does.
TestCase {
    name: "HotPlug"

    function cleanup() {
        TestSupport.unplugCamera()
        compare(Webcam.Controller.cameraList.length, 0)
    }

    function listLength() {
        return Webcam.Controller.cameraList.length
    }

    function test_camerasComeAndGo() {
        TestSupport.hotPlugCameras(2)
        tryVerify(function() { return listLength() === 2 }, 10000)
        var first = Webcam.Controller.cameraList[0]
        var second = Webcam.Controller.cameraList[1]
        compare(Webcam.Controller.camera, first)

        TestSupport.hotUnplugCamera(0)
        tryVerify(function() { return listLength() === 1 }, 10000)
        compare(Webcam.Controller.cameraList[0], second)
        compare(Webcam.Controller.camera, second)
    }
}
