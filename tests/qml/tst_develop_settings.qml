import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/modules/others" as Others
import "harness" as Harness

// The developer window against the program's developer model and settings file.
Item {
    id: scene
    width: 500
    height: 400

    Component {
        id: windowComponent
        Others.DevelopSettings {}
    }

    Component {
        id: developComponent
        Harness.FakeDevelop {}
    }

    TestCase {
        name: "DevelopSettings"
        when: windowShown

        property var win

        function init() {
            win = createTemporaryObject(windowComponent, scene)
            win.show()
            tryCompare(win, "visible", true)
            waitForRendering(win.contentItem)
        }

        function cleanup() {
            TestSupport.unplugCamera()
        }

        function switchNamed(name) {
            var item = findChild(win.contentItem, name)
            verify(item, "no switch " + name)
            return item
        }

        // A user's click on the switch at the row's right end.
        function toggle(name) {
            var item = switchNamed(name)
            mouseClick(item, item.width - 10, item.height / 2)
            return item
        }

        function test_pickedFileBecomesALocalPath_data() {
            return [
                {tag: "escaped local file", url: "file:///home/u/My%20Firmware/fw.bin",
                 path: "/home/u/My Firmware/fw.bin"},
                {tag: "network share", url: "file://server/share/fw.bin", path: "//server/share/fw.bin"}
            ]
        }

        function test_pickedFileBecomesALocalPath(data) {
            win.acceptFile(data.url)
            compare(win.pathField.text, data.path)
        }

        function test_fileDialogOffersFirmwareFiles() {
            compare(win.fileDialog.title, "Please choose a file")
            compare(win.fileDialog.nameFilters, ["Firmware Bin File (*.bin)"])
            compare(win.selectButton.text, "Select")
            compare(win.upgradeButton.text, "Upgrade")
        }

        // Switches kept in the settings file write their keys; the switch follows the model.
        function test_storedSwitchesWriteTheirKeys_data() {
            return [
                {tag: "test server", name: "useTestServer", key: "develop/use_test_server"},
                {tag: "usage reports", name: "reportData", key: "enable_data_report"}
            ]
        }

        function test_storedSwitchesWriteTheirKeys(data) {
            var item = switchNamed(data.name)
            var before = item.checked
            toggle(data.name)
            compare(item.checked, !before)
            compare(String(TestSupport.setting(data.key)), String(!before))
            toggle(data.name)
            compare(item.checked, before)
            compare(String(TestSupport.setting(data.key)), String(before))
        }

        function test_testServerStoredEarlierShowsOnAndTurnsOff() {
            TestSupport.setSetting("develop/use_test_server", true)
            var fresh = createTemporaryObject(windowComponent, scene)
            var item = findChild(fresh.contentItem, "useTestServer")
            verify(item.checked)
            // Off: written, although the model signals no change (its last value in this run
            // was off already); the switch reads the stored value back.
            fresh.show()
            waitForRendering(fresh.contentItem)
            mouseClick(item, item.width - 10, item.height / 2)
            compare(String(TestSupport.setting("develop/use_test_server")), "false")
            compare(item.checked, false)
        }

        function test_frameRateSwitch() {
            var item = toggle("showFPS")
            verify(Webcam.Controller.develop.showFPS)
            verify(item.checked)
            toggle("showFPS")
            verify(!Webcam.Controller.develop.showFPS)
        }

        function test_withoutDeveloperObjectSwitchesStayOff() {
            win.develop = null
            var names = ["showFPS", "showUI", "useTestServer", "printParams", "trackingRectInCamera",
                         "trackingRectInApp"]
            for (var i = 0; i < names.length; ++i) {
                var item = toggle(names[i])
                compare(item.checked, false, names[i])
            }
            win.startUpgrade()
            verify(!win.upgradeWindow.visible)
        }

        function test_cameraSwitchesNeedACamera() {
            var hdr = switchNamed("hdr")
            var denoise = switchNamed("audioDenoise")
            verify(!hdr.visible)
            verify(!denoise.enabled)
            compare(denoise.labelName, "Microphone noise reduction")
            TestSupport.plugCamera()
            verify(hdr.visible && hdr.enabled && denoise.enabled)
            var camera = Webcam.Controller.camera
            var hdrBefore = camera.hdrChecked
            toggle("hdr")
            compare(camera.hdrChecked, !hdrBefore)
            compare(hdr.checked, !hdrBefore)
            var denoiseBefore = camera.audioDenoise
            toggle("audioDenoise")
            compare(camera.audioDenoise, !denoiseBefore)
        }

        function test_switchesWithoutStoredValueReachTheModel() {
            var develop = createTemporaryObject(developComponent, scene)
            win.develop = develop
            var inCamera = toggle("trackingRectInCamera")
            compare(develop.trackingRectCalls, [true])
            verify(inCamera.checked)
            toggle("trackingRectInApp")
            verify(develop.showTrackingRectInApp)
            toggle("showUI")
            verify(develop.showUI)
            toggle("printParams")
            verify(develop.printParamsFromCamera)
            verify(switchNamed("printParams").checked)
            // The model changing on its own shows at once.
            develop.showTrackingRectInApp = false
            verify(!switchNamed("trackingRectInApp").checked)
        }

        function test_storageModeAndManualUpgradeAskTheModel() {
            var develop = createTemporaryObject(developComponent, scene)
            win.develop = develop
            mouseClick(win.storageButton)
            compare(develop.storageModeCalls, 1)
            win.acceptFile("file:///home/u/My%20Firmware/fw.bin")
            // The upgrade row sits below the fold.
            win.scroller.contentY = win.scroller.contentHeight - win.scroller.height
            verify(win.upgradeButton.mapToItem(win.contentItem, 0, 0).y + win.upgradeButton.height <= win.height)
            mouseClick(win.upgradeButton)
            compare(develop.upgradePaths, ["/home/u/My Firmware/fw.bin"])
            tryCompare(win.upgradeWindow, "visible", true)
            compare(win.upgradeWindow.modality, Qt.ApplicationModal)
            win.upgradeWindow.close()
            tryCompare(win.upgradeWindow, "visible", false)
        }

        function test_printSwitchWritesItsKey() {
            var item = switchNamed("printParams")
            var before = item.checked
            toggle("printParams")
            compare(item.checked, !before)
            compare(String(TestSupport.setting("develop/print_params")), String(!before))
            toggle("printParams")
            compare(String(TestSupport.setting("develop/print_params")), String(before))
        }

        // The manual upgrade window names each state the developer model reports.
        function test_upgradeWindowTitleTable_data() {
            var D = Webcam.Develop
            var keep = "Please keep the webcam connected."
            return [
                {tag: "PrepareState", state: D.PrepareState, title: "Prepare for firmware uploading...", text: keep},
                {tag: "Uploading", state: D.Uploading, title: "Uploading firmware...", text: keep},
                {tag: "Upgrading", state: D.Upgrading, title: "Upgrading...", text: "It may take several minutes."},
                {tag: "UpgradeFailed", state: D.UpgradeFailed, title: "Upgrade failed", text: ""},
                {tag: "UpgradeSuccess", state: D.UpgradeSuccess, title: "Firmware upgrade successfully", text: ""}
            ]
        }

        function test_upgradeWindowTitleTable(data) {
            var develop = createTemporaryObject(developComponent, scene)
            win.develop = develop
            win.upgradeWindow.show()
            develop.upgradeState = data.state
            compare(win.upgradeWindow.titleText.text, data.title)
            compare(win.upgradeWindow.description.text, data.text)
            compare(win.upgradeWindow.description.visible, data.text !== "")
            verify(Qt.colorEqual(win.upgradeWindow.titleText.color, "black"))
            win.upgradeWindow.close()
        }

        function test_upgradeWindowReplugRequestAndProgress() {
            var develop = createTemporaryObject(developComponent, scene)
            win.develop = develop
            win.upgradeWindow.show()
            develop.upgradeState = Webcam.Develop.Upgrading
            develop.reconnectDevice()
            compare(win.upgradeWindow.titleText.text, "Please replug the camera and wait for several minutes.")
            verify(Qt.colorEqual(win.upgradeWindow.titleText.color, "red"))
            compare(win.upgradeWindow.description.text, "")
            develop.upgradeProgress = 40
            tryCompare(win.upgradeWindow.bar, "value", 0.4)
            win.upgradeWindow.close()
        }

        // Closing is refused only while the image travels to the camera.
        function test_upgradeWindowCannotCloseWhileUploading_data() {
            var D = Webcam.Develop
            return [
                {tag: "PrepareState", state: D.PrepareState, closes: true},
                {tag: "Uploading", state: D.Uploading, closes: false},
                {tag: "Upgrading", state: D.Upgrading, closes: true},
                {tag: "UpgradeFailed", state: D.UpgradeFailed, closes: true}
            ]
        }

        function test_upgradeWindowCannotCloseWhileUploading(data) {
            var develop = createTemporaryObject(developComponent, scene)
            win.develop = develop
            develop.upgradeState = data.state
            win.upgradeWindow.show()
            tryCompare(win.upgradeWindow, "visible", true)
            win.upgradeWindow.close()
            compare(win.upgradeWindow.visible, !data.closes)
            develop.upgradeState = Webcam.Develop.UpgradeSuccess
            win.upgradeWindow.close()
            tryCompare(win.upgradeWindow, "visible", false)
        }
    }
}
