import QtQuick 2.14
import QtQuick.Controls 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"
import "../../qml/modules/main_window" as MainWindow

// The main window's frame: both title bars with the camera combo, the settings menu and
// its red dots, and the tab container of the settings column.
Item {
    id: scene
    width: 1280
    height: 760

    Component {
        id: barComponent
        PanelHarness {
            width: 1280
            height: 36
        }
    }

    Component {
        id: settingsComponent
        MainWindow.Settings {
            height: 600
        }
    }

    FakeUpgradeTask {
        id: fakeTask
    }

    // What the tab panels reach of the root: the popup and the gesture guide.
    QtObject {
        id: popup
        property string winState: "hide"
        signal verticalChanged(bool okClicked)
        signal setStartupParamsChanged(bool okClicked)
        signal trackingByCameraConfirmed()
        signal smartAdjustmentConfirmed()
        signal showPopup()
    }

    Item {
        id: gestureGuide
        visible: false
    }

    TestCase {
        name: "MainWindowFrame"
        when: windowShown

        readonly property var barFiles: [Qt.resolvedUrl("../../qml/modules/main_window/TopBar.qml"),
                                         Qt.resolvedUrl("../../qml/modules/main_window/TopBarWin.qml")]

        function cleanup() {
            TestSupport.setRecording(false)
            TestSupport.unplugCamera()
            TestSupport.releaseOpenedUrls()
            fakeTask.state = Webcam.ClientUpgradeTask.None
        }

        function makeBar(file) {
            var harness = createTemporaryObject(barComponent, scene, { source: file })
            verify(harness.panel, file)
            waitForRendering(harness.panel)
            return harness
        }

        function named(parent, name) {
            var item = findChild(parent, name)
            verify(item, "no item " + name)
            return item
        }

        function openMenu(bar) {
            var button = named(bar, "settingsButton")
            mouseClick(button)
            tryCompare(button.menu, "opened", true)
            return button.menu
        }

        function clickEntry(menu, name) {
            var entry = named(menu.contentItem, name)
            waitForRendering(entry)
            mouseClick(entry)
        }

        function test_noCameraDisablesTheComboAndTheToolbarSwitch() {
            for (var i = 0; i < barFiles.length; ++i) {
                var bar = makeBar(barFiles[i]).panel
                var combo = named(bar, "cameraCombo")
                compare(combo.count, 0, barFiles[i])
                verify(!combo.enabled, barFiles[i])
                verify(!named(bar, "cameraComboArrow").visible, barFiles[i])
            }
            // The Windows look's switch follows the current camera itself.
            var winBar = makeBar(barFiles[1]).panel
            verify(!named(winBar, "toolbarSwitch").enabled)
            TestSupport.hotPlugCameras(1)
            tryVerify(function() { return Webcam.Controller.cameraList.length === 1 }, 10000)
            tryVerify(function() { return named(winBar, "toolbarSwitch").enabled })
            var winCombo = named(winBar, "cameraCombo")
            verify(winCombo.enabled)
            verify(named(winBar, "cameraComboArrow").visible)
            compare(winCombo.displayText, Webcam.Controller.camera.displayName)
            verify(winCombo.displayText.indexOf("Orlo-") === 0, winCombo.displayText)
        }

        function test_developEntryOnlyWithTheDeveloperOption() {
            var values = [false, true]
            for (var i = 0; i < values.length; ++i) {
                TestSupport.setSetting("enable_develop", values[i])
                compare(Webcam.Controller.enableDev, values[i])
                var menu = openMenu(makeBar(barFiles[0]).panel)
                compare(named(menu.contentItem, "developEntry").visible, values[i])
                menu.close()
            }
            TestSupport.setSetting("enable_develop", false)
        }

        function test_redDots() {
            TestSupport.setSetting("enable_hotkey_dot", true)
            fakeTask.state = Webcam.ClientUpgradeTask.FoundNew
            var harness = makeBar(barFiles[1])
            var button = named(harness.panel, "settingsButton")
            button.upgradeTask = fakeTask
            var updateDot = named(button, "updateDot")
            verify(updateDot.visible)
            fakeTask.state = Webcam.ClientUpgradeTask.Checking
            verify(!updateDot.visible)
            fakeTask.state = Webcam.ClientUpgradeTask.FoundNew
            verify(updateDot.visible)

            // Opening the menu clears the button's dot for good; the entries keep theirs.
            var menu = openMenu(harness.panel)
            verify(!updateDot.visible)
            fakeTask.state = Webcam.ClientUpgradeTask.Checking
            fakeTask.state = Webcam.ClientUpgradeTask.FoundNew
            verify(!updateDot.visible)
            var aboutDot = named(menu.contentItem, "aboutDot")
            var hotkeyDot = named(menu.contentItem, "hotkeyDot")
            verify(aboutDot.visible)
            verify(hotkeyDot.visible)

            clickEntry(menu, "hotkeyEntry")
            verify(!hotkeyDot.visible)
            compare(harness.popup.winState, "hotkey")

            menu = openMenu(harness.panel)
            clickEntry(menu, "aboutEntry")
            verify(!aboutDot.visible)
            tryCompare(menu.aboutDialog, "visible", true)
            tryCompare(menu, "visible", false)
            menu.aboutDialog.close()
        }

        function test_entriesOpenTheirPopupPages() {
            var rows = [{ entry: "preferencesEntry", state: "software settings" },
                        { entry: "hotkeyEntry", state: "hotkey" },
                        { entry: "cameraLogEntry", state: "cameraLog" }]
            for (var b = 0; b < barFiles.length; ++b) {
                var harness = makeBar(barFiles[b])
                var button = named(harness.panel, "settingsButton")
                for (var i = 0; i < rows.length; ++i) {
                    button.developWindow.show()
                    var menu = openMenu(harness.panel)
                    clickEntry(menu, rows[i].entry)
                    compare(harness.popup.winState, rows[i].state, barFiles[b])
                    tryCompare(menu, "visible", false)
                    verify(!button.developWindow.visible)
                    harness.popup.winState = "hide"
                }
            }
        }

        // Quit while recording asks first, as the tray does; it quits only on confirmation.
        function test_quitWhileRecordingAsks() {
            TestSupport.setRecording(true)
            var harness = makeBar(barFiles[0])
            var menu = openMenu(harness.panel)
            clickEntry(menu, "quitEntry")
            compare(harness.popup.winState, "exitFromApp")
            // The confirmation reports the quit as the menu's.
            compare(harness.popup.exitReason, "preference")
            tryCompare(menu, "visible", false)
        }

        function test_helpAndLogDirectoryReachTheDesktop() {
            TestSupport.catchOpenedUrls()
            var harness = makeBar(barFiles[0])
            var menu = openMenu(harness.panel)
            clickEntry(menu, "logDirectoryEntry")
            // The menu stays open for the log directory.
            verify(menu.visible)
            clickEntry(menu, "helpEntry")
            tryCompare(menu, "visible", false)
            var urls = TestSupport.openedUrls()
            compare(urls.length, 2, urls.join(" "))
            verify(urls[0].indexOf("file:///") === 0 && urls[0].match(/\/log$/), urls[0])
            compare(urls[1], "https://support.invalid/")
            compare(harness.popup.requested, [])
        }

        // The combo acts on the user's choice only: a rebuilt list never switches cameras,
        // and a switch made elsewhere shows.
        function test_comboFollowsTheControllerThroughHotPlug() {
            var combo = named(makeBar(barFiles[0]).panel, "cameraCombo")
            TestSupport.hotPlugCameras(2)
            tryVerify(function() { return Webcam.Controller.cameraList.length === 2 }, 10000)
            var first = Webcam.Controller.cameraList[0]
            var second = Webcam.Controller.cameraList[1]
            compare(combo.count, 2)
            compare(combo.currentIndex, 0)

            // A switch made elsewhere (a hotkey) shows.
            Webcam.Controller.setCurCameraIndex(1)
            compare(Webcam.Controller.camera, second)
            tryCompare(combo, "currentIndex", 1)
            compare(combo.displayText, second.displayName)

            // A hot-plugged camera rebuilds the list; the current camera stays, and so does the combo.
            TestSupport.hotPlugCameras(1)
            tryVerify(function() { return Webcam.Controller.cameraList.length === 3 }, 10000)
            wait(50)
            compare(Webcam.Controller.camera, second)
            compare(combo.count, 3)
            compare(combo.currentIndex, Webcam.Controller.cameraList.indexOf(second))

            // The user's choice switches the camera.
            combo.activated(0)
            compare(Webcam.Controller.camera, Webcam.Controller.cameraList[0])
            compare(combo.currentIndex, 0)

            // Unplugging the current camera never hands -1 to the controller.
            TestSupport.hotUnplugCamera(0)
            tryVerify(function() { return Webcam.Controller.cameraList.length === 2 }, 10000)
            verify(Webcam.Controller.camera !== null)
            tryCompare(combo, "currentIndex", Webcam.Controller.cameraList.indexOf(Webcam.Controller.camera))
        }

        function test_tabsHostThePanelsAndTipOnlyWhenElided() {
            var wide = createTemporaryObject(settingsComponent, scene, { width: 960 })
            var narrow = createTemporaryObject(settingsComponent, scene, { x: 970, width: 120, curIndex: 1 })
            compare(wide.currentIndex, 0)
            compare(narrow.currentIndex, 1)
            // The tabs fill the 48 px bar and no more: the title strip above stays clickable.
            for (var t = 0; t < 3; ++t) {
                var placed = named(wide, "tab" + t)
                compare(placed.mapToItem(wide, 0, 0).y, 0)
                compare(placed.height, 48)
                compare(placed.width, (960 - 10) / 3)
            }
            verify(named(wide, "ptzControlPanel").visible)
            verify(!named(wide, "imageAdjustPanel").visible)
            verify(named(narrow, "imageAdjustPanel").visible)
            // Each container has panels of its own.
            verify(named(wide, "moreSettingsPanel") !== named(narrow, "moreSettingsPanel"))

            var rows = [{ container: wide, tip: false }, { container: narrow, tip: true }]
            for (var i = 0; i < rows.length; ++i) {
                var tab = named(rows[i].container, "tab2")
                waitForRendering(tab)
                mouseMove(tab, tab.width / 2, tab.height / 2)
                if (rows[i].tip) {
                    tryCompare(tab.tip, "visible", true, 3000)
                    compare(tab.tip.text, "More Settings")
                    compare(tab.tip.y, tab.height)
                } else {
                    wait(900)
                    verify(!tab.tip.visible)
                }
                mouseMove(scene, 5, 700)
                tryCompare(tab.tip, "visible", false)
            }

            mouseClick(named(wide, "tab2"))
            compare(wide.currentIndex, 2)
            verify(named(wide, "moreSettingsPanel").visible)
            verify(!named(wide, "ptzControlPanel").visible)
        }
    }
}
