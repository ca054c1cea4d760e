import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// The image tab over the simulated camera.
PanelHarness {
    id: harness
    width: 480
    height: 1400
    source: "../../qml/modules/main_window/tabs/ImageAdjust.qml"

    TestCase {
        name: "ImageAdjust"
        when: windowShown

        readonly property var tab: harness.panel
        property var camera: null

        function init() {
            TestSupport.plugCamera()
            camera = Webcam.Controller.camera
            verify(camera)
        }

        function cleanup() {
            harness.popup.winState = "hide"
            harness.popup.requested = []
            camera = null
            TestSupport.unplugCamera()
        }

        function control(name) {
            var item = findChild(tab, name)
            verify(item, name)
            return item
        }

        // A user's flip of a labelled switch: a click on the switch at its right end.
        function flip(name) {
            var item = control(name)
            // Shown and hidden rows move the column's items at its next polish.
            waitForItemPolished(item.parent)
            mouseClick(item, item.width - 18, item.height / 2)
        }

        function clickArea(sliderName, area) {
            waitForItemPolished(control(sliderName).parent)
            mouseClick(findChild(control(sliderName), area))
        }

        function test_exposureMatrix_data() {
            return [
                { tag: "manual exposure, HDR off", camera: true, auto: false, hdr: false,
                  aeEnabled: true, manualShown: true, manualActive: true, curveEnabled: true,
                  compShown: false, compActive: true },
                { tag: "auto exposure, HDR off", camera: true, auto: true, hdr: false,
                  aeEnabled: true, manualShown: false, manualActive: true, curveEnabled: true,
                  compShown: true, compActive: true },
                { tag: "HDR on", camera: true, auto: true, hdr: true,
                  aeEnabled: false, manualShown: false, manualActive: false, curveEnabled: false,
                  compShown: true, compActive: false },
                { tag: "no camera", camera: false, auto: false, hdr: false,
                  aeEnabled: false, manualShown: false, manualActive: false, curveEnabled: false,
                  compShown: false, compActive: false }
            ]
        }

        function test_exposureMatrix(data) {
            if (!data.camera) {
                TestSupport.unplugCamera()
            } else {
                camera.hdrChecked = data.hdr
                if (!data.hdr)
                    camera.autoExposure = data.auto
                compare(camera.autoExposure, data.auto)
                compare(camera.hdrChecked, data.hdr)
            }
            compare(control("autoExposureSwitch").checked, data.auto)
            compare(control("autoExposureSwitch").enabled, data.aeEnabled)
            var manual = ["isoSlider", "shutterSlider", "curveLabel", "curveArea"]
            for (var i = 0; i < manual.length; ++i)
                compare(control(manual[i]).visible, data.manualShown, manual[i])
            compare(control("isoSlider").isActive, data.manualActive && data.camera)
            if (data.manualShown) {
                compare(control("shutterSlider").isActive, data.manualActive)
                compare(control("curveArea").enabled, data.curveEnabled)
            }
            compare(control("compensationSlider").visible, data.compShown)
            if (data.compShown)
                compare(control("compensationSlider").isActive, data.compActive)
            // The rest of the page only needs a camera.
            compare(control("autoWhiteBalanceSwitch").enabled, data.camera)
            compare(control("brightnessSlider").isActive, data.camera)
            compare(control("startupSwitch").enabled, data.camera)
            compare(control("imageReset").visible, data.camera)
            if (!data.camera) {
                compare(control("brightnessSlider").value, 0)
                compare(control("brightnessSlider").valueText, "0")
                compare(control("temperatureSlider").isActive, false)
                compare(control("startupSwitch").checked, false)
            }
        }

        function test_shutterTextAtIndexZero() {
            camera.autoExposure = false
            camera.shutter = 0
            compare(control("shutterSlider").value, 0)
            compare(control("shutterSlider").valueText, "1/8000")
            camera.iso = 3
            compare(control("isoSlider").valueText, "200")
        }

        function test_autoExposureSwitchClearsTheCurveSelection() {
            camera.autoExposure = false
            var canvas = control("curveCanvas")
            waitForItemPolished(control("curveArea").parent)
            mousePress(canvas, 140, 140)
            mouseRelease(canvas, 140, 140)
            compare(canvas.selectedIndex(), 1)
            flip("autoExposureSwitch")
            verify(camera.autoExposure)
            compare(canvas.selectedIndex(), -1)
            verify(!control("curveArea").visible)
        }

        function test_startupParamsOnOldFirmwareAsksFirst() {
            TestSupport.plugCameraWithFirmware("v1.0.0.0_build1")
            camera = Webcam.Controller.camera
            verify(!camera.supportSetStartupParamsToCamera())
            verify(!camera.enableStartupParams)
            flip("startupSwitch")
            compare(harness.popup.winState, "setStartupParamsToCamera")
            verify(!camera.enableStartupParams)

            harness.popup.setStartupParamsChanged(false)
            verify(!camera.enableStartupParams)
            compare(control("startupSwitch").checked, false)

            // Bound again: the camera's state shows, whoever changes it.
            camera.enableStartupParams = true
            compare(control("startupSwitch").checked, true)
        }

        function test_startupParamsOnNewFirmwareIsWritten() {
            verify(camera.supportSetStartupParamsToCamera())
            flip("startupSwitch")
            verify(camera.enableStartupParams)
            compare(harness.popup.requested, [])
            flip("startupSwitch")
            verify(!camera.enableStartupParams)
        }

        function test_refusedSetSnapsTheSliderBack() {
            var slider = control("brightnessSlider")
            camera.brightness = 0.5
            compare(slider.value, 0.5)
            TestSupport.failNextPictureSets(1)
            clickArea("brightnessSlider", "addArea")
            compare(camera.brightness, 0.5)
            compare(slider.value, 0.5)
            compare(slider.valueText, "50")

            clickArea("brightnessSlider", "addArea")
            fuzzyCompare(camera.brightness, 0.51, 1e-9)
            fuzzyCompare(slider.value, 0.51, 1e-9)
        }

        function test_temperatureStepsByFiftyWithManualWhiteBalance() {
            var slider = control("temperatureSlider")
            camera.autoWhiteBalance = false
            verify(slider.isActive)
            compare(slider.stepSize, 50)
            compare(slider.from, camera.whiteBalanceMin)
            compare(slider.to, camera.whiteBalanceMax)
            var before = camera.whiteBalance
            compare(before % 50, 0)
            clickArea("temperatureSlider", "addArea")
            compare(camera.whiteBalance, before + 50)
            compare(slider.valueText, (before + 50) + "K")

            flip("autoWhiteBalanceSwitch")
            verify(camera.autoWhiteBalance)
            verify(!slider.isActive)
        }

        function test_holdingBrightnessPlusStopsAtOne() {
            camera.brightness = 0.97
            var add = findChild(control("brightnessSlider"), "addArea")
            mousePress(add)
            tryVerify(function() { return camera.brightness === 1.0 }, 5000)
            wait(250)
            mouseRelease(add)
            compare(camera.brightness, 1.0)
            compare(control("brightnessSlider").valueText, "100")
        }

        function test_imageResetButton() {
            camera.brightness = 0.8
            camera.autoExposure = false
            mouseClick(control("imageReset"))
            fuzzyCompare(camera.brightness, 0.5, 1e-9)
            verify(camera.autoExposure)
            fuzzyCompare(control("brightnessSlider").value, 0.5, 1e-9)
        }

        function test_pageDoesNotFlickWhileTheCurveIsDragged() {
            camera.autoExposure = false
            var canvas = control("curveCanvas")
            waitForItemPolished(control("curveArea").parent)
            verify(tab.interactive)
            mousePress(canvas, 140, 140)
            mouseRelease(canvas, 140, 140)
            mousePress(canvas, 140, 140)
            mouseMove(canvas, 120, 120, -1, Qt.LeftButton)
            verify(canvas.isDragging)
            verify(!tab.interactive)
            mouseRelease(canvas, 120, 120)
            verify(tab.interactive)
        }
    }
}
