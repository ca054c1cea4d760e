import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"
import "../../qml/modules/toolbar" as Toolbar

// The gimbal tab and the toolbar's camera row over the simulated camera.
Item {
    id: scene
    width: 640
    height: 800

    PanelHarness {
        id: harness
        width: 480
        height: 700
        source: "../../qml/modules/main_window/tabs/PTZControl.qml"
    }

    Toolbar.PTZController {
        id: row
        y: 710
    }

    SignalSpy {
        id: toastSpy
        target: Webcam.ToastNotifier
        signalName: "toastDescChanged"
    }

    TestCase {
        name: "PTZControl"
        when: windowShown

        readonly property var tab: harness.panel
        property var camera: null

        function init() {
            TestSupport.plugCamera()
            TestSupport.setSetting("enable_drag_guide", false)
            camera = Webcam.Controller.camera
            verify(camera)
            // Presets saved by an earlier test come back from the camera's file.
            while (camera.savedPTZCount > 0)
                camera.delPTZ(0)
            toastSpy.clear()
            TestSupport.clearJournal()
            // The dot glides home after a drag; a press must find it there.
            tryCompare(findChild(tab.pad, "dot"), "x", 80)
        }

        function cleanup() {
            camera = null
            TestSupport.setSetting("enable_drag_guide", true)
            TestSupport.unplugCamera()
        }

        function visiblePresets() {
            var names = []
            var items = tab.presetItems
            for (var i = 0; i < items.count; ++i) {
                var item = items.itemAt(i)
                if (item && item.visible)
                    names.push(item.name)
            }
            return names
        }

        function presetChip(row) {
            return tab.presetItems.itemAt(row)
        }

        function test_dragMovesTheGimbalAndReleaseStopsIt() {
            var pad = tab.pad
            verify(pad.enabled)
            mousePress(pad, 100, 90)
            mouseMove(pad, 120, 90, -1, Qt.LeftButton)
            mouseMove(pad, 145, 90, -1, Qt.LeftButton)
            // Outer half to the right: fast, negative pan.
            tryVerify(function() {
                var m = TestSupport.gimbalMotion()
                return m.panDirection === 1 && m.panSpeed === 8 && m.tiltDirection === 0
            }, 3000)
            mouseRelease(pad, 145, 90)
            tryVerify(function() { return TestSupport.gimbalMotion().panDirection === 0 }, 3000)
        }

        function test_dragShowsTheGuideWhileItIsEnabled() {
            TestSupport.setSetting("enable_drag_guide", true)
            var count = 0
            var connection = function() { ++count }
            Webcam.Controller.showDragGuide.connect(connection)
            mousePress(tab.pad, 100, 90)
            mouseMove(tab.pad, 140, 90, -1, Qt.LeftButton)
            mouseRelease(tab.pad, 140, 90)
            Webcam.Controller.showDragGuide.disconnect(connection)
            verify(count >= 1)
            wait(300)
            compare(TestSupport.gimbalCommands().length, 0)
        }

        function test_zoomSliderFollowsTheCamera() {
            var slider = tab.zoomSlider
            compare(slider.value, camera.zoom)
            camera.zoom = 0.5
            tryVerify(function() { return Math.abs(camera.zoom - 0.5) < 0.01 }, 3000)
            tryVerify(function() { return Math.abs(slider.value - camera.zoom) < 1e-6 }, 3000)

            // Moved by the user, then changed by the camera: the slider shows the camera.
            mouseClick(findChild(slider, "addArea"))
            tryVerify(function() { return Math.abs(camera.zoom - 0.51) < 0.005 }, 3000)
            camera.reduceZoom(0.2)
            tryVerify(function() { return Math.abs(slider.value - camera.zoom) < 1e-6 && camera.zoom < 0.4 }, 3000)
        }

        function test_holdingAZoomEndStepsByThreeHundredths() {
            camera.zoom = 0
            var add = findChild(tab.zoomSlider, "addArea")
            mousePress(add)
            tryVerify(function() { return camera.zoom >= 0.09 - 1e-6 }, 5000)
            mouseRelease(add)
            wait(250)
            var steps = camera.zoom / 0.03
            fuzzyCompare(steps, Math.round(steps), 0.05)
        }

        function test_addIconSavesUntilSixThenToasts() {
            var add = findChild(tab, "addPreset")
            for (var i = 0; i < 6; ++i)
                mouseClick(add)
            compare(camera.savedPTZCount, 6)
            compare(toastSpy.count, 0)
            mouseClick(add)
            compare(camera.savedPTZCount, 6)
            compare(toastSpy.count, 1)
            verify(/six preset|6 preset/.test(Webcam.ToastNotifier.toastDesc), Webcam.ToastNotifier.toastDesc)
        }

        function test_gridShowsSavedPresetsAndAClickRecalls() {
            compare(visiblePresets(), [])
            camera.savePTZ(0, "Desk")
            camera.savePTZ(1, "Door")
            tryVerify(function() { return visiblePresets().length === 2 })
            compare(visiblePresets(), ["Desk", "Door"])
            compare(camera.ptzPosition().curItem(), 1)
            verify(presetChip(1).selected)

            // The grid places a new row's items at its next polish.
            waitForItemPolished(tab.presetGrid)
            mouseClick(presetChip(0))
            tryVerify(function() { return camera.ptzPosition().curItem() === 0 }, 2000)

            camera.delPTZ(0)
            tryVerify(function() { return visiblePresets().length === 1 })
            compare(visiblePresets(), ["Door"])
        }

        function test_disableRules_data() {
            return [
                { tag: "normal", mode: "", pad: true, tabReset: true, tabZoom: true, rowPtz: true, rowZoom: true, rowReset: true },
                { tag: "whiteboard", mode: "whiteBoardClicked", pad: false, tabReset: false, tabZoom: false,
                  rowPtz: false, rowZoom: false, rowReset: false },
                { tag: "overhead", mode: "overheadShotClicked", pad: false, tabReset: true, tabZoom: true,
                  rowPtz: false, rowZoom: true, rowReset: true },
                { tag: "no camera", mode: "unplug", pad: false, tabReset: false, tabZoom: false,
                  rowPtz: false, rowZoom: false, rowReset: false }
            ]
        }

        function test_disableRules(data) {
            if (data.mode === "unplug")
                TestSupport.unplugCamera()
            else if (data.mode !== "")
                camera[data.mode](Webcam.CameraZenta.App)
            compare(tab.pad.enabled, data.pad)
            compare(findChild(tab, "resetButton").enabled, data.tabReset)
            compare(tab.zoomSlider.isActive, data.tabZoom)
            compare(findChild(row, "ptzButton").enabled, data.rowPtz)
            compare(findChild(row, "zoomButton").enabled, data.rowZoom)
            compare(findChild(row, "resetButton").enabled, data.rowReset)
        }

        function test_toolbarRowSignals() {
            var ptzSpy = createTemporaryObject(spyComponent, scene, { target: row, signalName: "showPtzPanel" })
            var zoomSpy = createTemporaryObject(spyComponent, scene, { target: row, signalName: "showZoomPanel" })
            var focusSpy = createTemporaryObject(spyComponent, scene, { target: row, signalName: "showManualFocusPanel" })
            mouseMove(findChild(row, "ptzButton"), 38, 22)
            tryCompare(ptzSpy, "count", 1, 2000)
            mouseMove(scene, 600, 790)
            mouseClick(findChild(row, "zoomButton"))
            compare(zoomSpy.count, 1)

            var wasAuto = camera.autoFocusChecked
            mouseClick(findChild(row, "focusButton"))
            compare(camera.autoFocusChecked, !wasAuto)
            mouseMove(scene, 600, 790)
            tryVerify(function() { return focusSpy.count >= 1 }, 2000)
            // Auto focus closes the manual panel at once; manual focus opens it shortly after.
            compare(focusSpy.signalArguments[0][0], wasAuto)
        }

        // The list is the camera's child: neither a collection nor a camera switch frees it.
        function test_presetListIsNeverOwnedByQml() {
            TestSupport.unplugCamera()
            TestSupport.hotPlugCameras(2)
            tryVerify(function() { return Webcam.Controller.cameraList.length === 2 }, 10000)
            var first = Webcam.Controller.cameraList[0]
            var list = first.ptzPosition()
            gc()
            compare(list.rowCount(), 6)
            Webcam.Controller.setCurCameraIndex(1)
            tryVerify(function() { return Webcam.Controller.camera === Webcam.Controller.cameraList[1] })
            gc()
            wait(50)
            compare(list.rowCount(), 6)
            compare(first.ptzPosition(), list)
            Webcam.Controller.setCurCameraIndex(0)
            gc()
            compare(list.rowCount(), 6)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
