import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// The More Settings tab on simulated cameras, with the firmware versions and video modes
// each case needs, and the main window's popup answering as the user would.
PanelHarness {
    id: harness
    source: "../../qml/modules/main_window/tabs/MoreSettings.qml"

    TestCase {
        name: "MoreSettingsTab"
        when: windowShown

        readonly property string oldTrackingFirmware: "v1.1.4.0_build0"
        readonly property string oldSmartFirmware: "v1.3.1.0_build0"
        readonly property string newFirmware: "v1.3.1.5_build14"

        function row(name) {
            var item = findChild(harness.panel, name)
            verify(item, "no row " + name)
            return item
        }

        // Scrolls the page so that the item is in view.
        function reveal(item) {
            harness.panel.contentY = 0
            var top = item.mapToItem(harness.panel.contentItem, 0, 0).y
            harness.panel.contentY = Math.max(0, Math.min(top - 40, harness.panel.contentHeight - harness.panel.height))
            waitForRendering(harness.panel)
            return item
        }

        // The user's click on a row's switch, which sits at the row's right end.
        function clickSwitch(name) {
            var item = reveal(row(name))
            mouseClick(item, item.width - 18, item.height / 2)
        }

        function camera() {
            return Webcam.Controller.camera
        }

        function useCamera(firmware) {
            if (firmware)
                TestSupport.plugCameraWithFirmware(firmware)
            else
                TestSupport.plugCamera()
            verify(camera())
        }

        function putInMode(mode) {
            TestSupport.setCameraVideoMode(mode)
            tryCompare(camera(), "videoMode", mode, 5000)
        }

        function init() {
            harness.popup.winState = "hide"
            harness.popup.requested = []
            harness.gestureGuide.visible = false
            harness.panel.contentY = 0
        }

        function cleanup() {
            TestSupport.setRecording(false)
            TestSupport.unplugCamera()
        }

        function test_withoutCamera() {
            TestSupport.unplugCamera()
            compare(row("serialNumber").text, "---")
            verify(!row("factoryReset").visible)
            verify(!row("gestureMaster").enabled)
            compare(row("trackingSpeed").combo.currentIndex, 1)
            compare(row("antiFlicker").combo.currentIndex, 0)
            compare(row("otaItem").upgradeTask, null)
            verify(!row("streamerMode").switchEnabled)
            // Smart adjustment cannot be toggled without a camera.
            clickSwitch("smartAdjustment")
            verify(!row("smartAdjustment").checked)
            compare(harness.popup.requested, [])

            useCamera()
            compare(row("serialNumber").text, camera().serialNum)
            verify(row("serialNumber").text !== "---")
            verify(row("factoryReset").visible)
            verify(row("otaItem").upgradeTask !== null)
        }

        function test_gestureMatrix_data() {
            return [
                { tag: "master off", mode: 0, master: false,
                  enabled: { gestureMaster: true, gesturePalm: false, gestureL: false, gestureV: false } },
                { tag: "normal", mode: 0, master: true,
                  enabled: { gestureMaster: true, gesturePalm: true, gestureL: true, gestureV: true } },
                { tag: "whiteboard", mode: 4, master: true,
                  enabled: { gestureMaster: false, gesturePalm: false, gestureL: false, gestureV: true } },
                { tag: "overhead", mode: 5, master: true,
                  enabled: { gestureMaster: true, gesturePalm: false, gestureL: true, gestureV: false } }
            ]
        }

        function test_gestureMatrix(data) {
            useCamera()
            camera().enableGestures(data.master)
            compare(camera().enableAllGestures, data.master)
            if (data.mode !== 0)
                putInMode(data.mode)
            for (var name in data.enabled)
                compare(row(name).enabled, data.enabled[name], name)
        }

        function test_gestureRowsWriteAndHelpShowsGuide() {
            useCamera()
            camera().enableGestures(true)
            var palm = camera().useGesturePalm
            clickSwitch("gesturePalm")
            compare(camera().useGesturePalm, !palm)
            clickSwitch("gestureMaster")
            compare(camera().enableAllGestures, false)
            verify(!row("gestureL").enabled)

            var help = findChild(reveal(row("gestureMaster")), "helpIcon")
            mouseClick(help)
            verify(harness.gestureGuide.visible)
        }

        function test_trackingGate_data() {
            return [
                { tag: "auto-tracking", rowName: "autoTracking", property: "enableAutoTracking" },
                { tag: "single-tap", rowName: "singleTap", property: "enableSingleTapTracking" }
            ]
        }

        function test_trackingGate(data) {
            useCamera(oldTrackingFirmware)
            verify(!camera().supportAutoTrackingTriggeredByCamera())
            camera().enableAutoTracking = false
            camera().enableSingleTapTracking = false
            TestSupport.clearJournal()

            clickSwitch(data.rowName)
            compare(harness.popup.winState, "autoTrackingByCamera")
            compare(TestSupport.settingWritesReceived(), [])
            compare(camera()[data.property], false)

            harness.popup.trackingByCameraConfirmed()
            verify(!row("autoTracking").checked)
            verify(!row("singleTap").checked)
            // Bound again: the switches follow the camera.
            camera().enableSingleTapTracking = true
            verify(row("singleTap").checked)
            camera().enableAutoTracking = true
            verify(row("autoTracking").checked)
        }

        function test_trackingWritesWithNewFirmware() {
            useCamera(newFirmware)
            camera().enableAutoTracking = false
            clickSwitch("autoTracking")
            compare(camera().enableAutoTracking, true)
            var singleTap = camera().enableSingleTapTracking
            clickSwitch("singleTap")
            compare(camera().enableSingleTapTracking, !singleTap)
            compare(harness.popup.requested, [])
        }

        function test_smartAdjustmentGate() {
            useCamera(oldSmartFirmware)
            verify(!camera().supportSmartAdjustment())
            camera().smartAdjustmentChecked = false
            TestSupport.clearJournal()
            clickSwitch("smartAdjustment")
            compare(harness.popup.winState, "smartAdjustment")
            compare(TestSupport.settingWritesReceived(), [])
            verify(row("smartAdjustment").checked)
            harness.popup.smartAdjustmentConfirmed()
            verify(!row("smartAdjustment").checked)
            compare(camera().smartAdjustmentChecked, false)

            useCamera(newFirmware)
            verify(camera().supportSmartAdjustment())
            camera().smartAdjustmentChecked = false
            harness.popup.requested = []
            clickSwitch("smartAdjustment")
            compare(camera().smartAdjustmentChecked, true)
            clickSwitch("smartAdjustment")
            compare(camera().smartAdjustmentChecked, false)
            compare(harness.popup.requested, [])
        }

        function test_streamerMode() {
            useCamera()
            camera().enableVerticalMode = false
            TestSupport.clearJournal()
            clickSwitch("streamerMode")
            compare(harness.popup.winState, "vertical mode")
            compare(TestSupport.settingWritesReceived(), [])
            compare(camera().enableVerticalMode, false)
            harness.popup.verticalChanged(true)
            compare(camera().enableVerticalMode, true)
            verify(row("streamerMode").checked)

            // Off is written at once.
            harness.popup.winState = "hide"
            clickSwitch("streamerMode")
            compare(camera().enableVerticalMode, false)
            compare(harness.popup.winState, "hide")

            // Cancelled: the switch goes back off.
            clickSwitch("streamerMode")
            verify(row("streamerMode").checked)
            harness.popup.verticalChanged(false)
            verify(!row("streamerMode").checked)
            compare(camera().enableVerticalMode, false)
        }

        function test_recordingLocksStreamerAndSmartAdjustment() {
            useCamera()
            verify(row("streamerMode").switchEnabled)
            verify(row("smartAdjustment").switchEnabled)
            TestSupport.setRecording(true)
            verify(!row("streamerMode").switchEnabled)
            verify(!row("smartAdjustment").switchEnabled)
            TestSupport.setRecording(false)
            verify(row("streamerMode").switchEnabled)
        }

        function test_antiFlickerReachesCamera() {
            useCamera()
            camera().setAntiFlash(0)
            var combo = row("antiFlicker").combo
            compare(combo.currentIndex, 0)
            reveal(row("antiFlicker"))
            combo.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(combo.currentIndex, 1)
            compare(camera().antiFlash, 1)
            compare(TestSupport.cameraState().powerLine, 1)
        }

        function test_trackingSpeedFollowsCamera() {
            useCamera()
            camera().trackingSpeed = 2
            compare(row("trackingSpeed").combo.currentIndex, 2)
            compare(TestSupport.cameraState().trackingSpeed, 2)
            // Only the user's own pick writes: two steps up with the keys.
            var combo = reveal(row("trackingSpeed")).combo
            combo.forceActiveFocus()
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(combo.currentIndex, 0)
            compare(camera().trackingSpeed, 0)
            compare(TestSupport.cameraState().trackingSpeed, 0)
        }

        function test_cameraSwitchRereadsCombosWithoutWriting() {
            useCamera()
            camera().trackingSpeed = 2
            camera().setAntiFlash(2)
            TestSupport.plugSecondCamera()
            TestSupport.switchCamera()
            var second = camera()
            camera().trackingSpeed = 0
            camera().setAntiFlash(1)
            TestSupport.clearJournal()

            TestSupport.switchCamera()
            verify(camera() !== second)
            compare(row("trackingSpeed").combo.currentIndex, 2)
            compare(row("antiFlicker").combo.currentIndex, 2)
            TestSupport.switchCamera()
            compare(row("trackingSpeed").combo.currentIndex, 0)
            compare(row("antiFlicker").combo.currentIndex, 1)
            compare(TestSupport.settingWritesReceived(), [])
            compare(camera().trackingSpeed, 0)
            compare(camera().antiFlash, 1)
        }

        function test_compositionTiles() {
            useCamera()
            camera().aiZoomChecked = true
            verify(row("compositionTiles").enabled)
            var third = row("compositionTile3")
            mouseClick(reveal(third))
            compare(camera().compostionType, 3)
            compare(TestSupport.cameraState().compositionStyle, 3)
            compare(third.opacity, 1)
            compare(third.border.width, 2)
            compare(row("compositionTile1").opacity, 0.4)

            camera().aiZoomChecked = false
            verify(!row("compositionTiles").enabled)
            for (var i = 1; i <= 3; ++i) {
                compare(row("compositionTile" + i).opacity, 0.4)
                compare(row("compositionTile" + i).border.width, 0)
            }
        }

        function test_focusRadios() {
            useCamera()
            camera().autoFocusChecked = true
            verify(!row("focusSlider").visible)
            mouseClick(reveal(row("manualFocus")))
            compare(camera().autoFocusChecked, false)
            verify(row("focusSlider").visible)
            verify(row("focusSlider").enabled)
            mouseClick(reveal(row("autoFocus")))
            compare(camera().autoFocusChecked, true)
        }
    }
}
