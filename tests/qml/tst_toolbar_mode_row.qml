import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/modules/toolbar" as Toolbar

// The toolbar's mode buttons on a simulated camera whose video mode the test sets.
Item {
    id: scene
    width: 400
    height: 120

    Toolbar.MoreSettings {
        id: modeRow
        x: 20
        y: 20
    }

    SignalSpy {
        id: trackingSpy
        target: modeRow
        signalName: "trackingClicked"
    }

    SignalSpy {
        id: whiteBoardSpy
        target: modeRow
        signalName: "whiteBoardClicked"
    }

    TestCase {
        name: "ToolbarModeRow"
        when: windowShown

        readonly property var names: ["trackingButton", "whiteBoardButton", "overheadButton", "deskViewButton"]

        function button(name) {
            var item = findChild(modeRow, name)
            verify(item, "no button " + name)
            return item
        }

        function camera() {
            return Webcam.Controller.camera
        }

        function putInMode(mode) {
            TestSupport.setCameraVideoMode(mode)
            tryCompare(camera(), "videoMode", mode, 5000)
        }

        function init() {
            mouseMove(scene, scene.width - 1, scene.height - 1)
            TestSupport.plugCamera()
            trackingSpy.clear()
            whiteBoardSpy.clear()
        }

        function cleanup() {
            findChild(modeRow, "trackingTimer").stop()
            TestSupport.setVerticalPreview(false)
            TestSupport.setCameraStreaming(false)
            TestSupport.setPreviewState(0)
            TestSupport.unplugCamera()
        }

        // Also after a mode change, which sets the enabled states directly.
        function test_withoutCamera() {
            putInMode(4)
            TestSupport.unplugCamera()
            for (var i = 0; i < names.length; ++i)
                verify(!button(names[i]).enabled, names[i])
            verify(!button("moreSettingsButton").enabled)
            verify(Qt.colorEqual(button("whiteBoardButton").defaultColor, "#FFFFFF"))
            TestSupport.plugCamera()
            verify(button("trackingButton").enabled)
            verify(button("deskViewButton").enabled)
        }

        // Enabled and highlighted buttons, in the order tracking, whiteboard, overhead, desk view.
        function test_videoModeTable_data() {
            return [
                { tag: "track", mode: 2, enabled: [true, true, true, true], lit: "trackingButton" },
                { tag: "whiteboard", mode: 4, enabled: [false, true, false, false], lit: "whiteBoardButton" },
                { tag: "overhead", mode: 5, enabled: [false, false, true, false], lit: "overheadButton" },
                { tag: "desk view", mode: 6, enabled: [true, true, true, true], lit: "deskViewButton" },
                { tag: "normal again", mode: 0, from: 4, enabled: [true, true, true, true], lit: "" }
            ]
        }

        function test_videoModeTable(data) {
            if (data.from !== undefined)
                putInMode(data.from)
            putInMode(data.mode)
            for (var i = 0; i < names.length; ++i) {
                var item = button(names[i])
                compare(item.enabled, data.enabled[i], names[i] + " enabled")
                compare(Qt.colorEqual(item.color, names[i] === data.lit ? "#E9E9EB" : "#FFFFFF"), true,
                        names[i] + " colour " + item.color)
                compare(Qt.colorEqual(item.defaultColor, item.color), true, names[i] + " highlight")
            }
            verify(button("moreSettingsButton").enabled)
        }

        function test_deskViewDisabledWhilePortrait() {
            verify(button("deskViewButton").enabled)
            TestSupport.setVerticalPreview(true)
            verify(!button("deskViewButton").enabled)
            putInMode(2)
            verify(!button("deskViewButton").enabled)
            TestSupport.setVerticalPreview(false)
            verify(button("deskViewButton").enabled)
        }

        function test_trackingButtonLeavesTracking_data() {
            return [
                { tag: "tracking", setUp: function() { putInMode(2) } },
                { tag: "polling for persons", setUp: function() { camera().readyAutoTrack() } }
            ]
        }

        function test_trackingButtonLeavesTracking(data) {
            data.setUp()
            verify(camera().autoTrackingMode || camera().gettingTrackObjs())
            mouseClick(button("trackingButton"))
            compare(trackingSpy.count, 1)
            compare(trackingSpy.signalArguments[0][0], false)
            verify(!findChild(modeRow, "trackingTimer").running)
            verify(!camera().gettingTrackObjs())
            tryCompare(camera(), "videoMode", 0, 5000)
            compare(TestSupport.cameraState().videoMode, 0)
        }

        function test_trackingButtonEntersTrackingLater() {
            // A running preview lets the camera start looking for persons at once.
            TestSupport.setCameraStreaming(true)
            TestSupport.setPreviewState(3)
            mouseClick(button("trackingButton"))
            verify(camera().gettingTrackObjs())
            compare(trackingSpy.count, 0)
            verify(findChild(modeRow, "trackingTimer").running)
            trackingSpy.wait(3000)
            compare(trackingSpy.count, 1)
            compare(trackingSpy.signalArguments[0][0], true)
        }

        function test_whiteBoardButtonSwitchesCamera() {
            mouseClick(button("whiteBoardButton"))
            compare(whiteBoardSpy.count, 1)
            compare(camera().videoMode, 4)
            compare(TestSupport.cameraState().videoMode, 4)
            verify(Qt.colorEqual(button("whiteBoardButton").defaultColor, "#E9E9EB"))
            mouseMove(scene, 1, 1)
            verify(Qt.colorEqual(button("whiteBoardButton").color, "#E9E9EB"))
            verify(!button("trackingButton").enabled)
        }
    }
}
