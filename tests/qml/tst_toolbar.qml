import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/modules/toolbar" as Toolbar

// The toolbar window on a simulated camera: the bar's size and place, the preset row, the
// popup's states and the once-only guides.
Item {
    id: scene
    width: 200
    height: 100

    // The root's prompt timer, which the bar starts each time it is shown.
    Timer {
        id: collectUserDataTimer
        interval: 100000
    }

    Toolbar.Toolbar {
        id: toolbar
        visible: false
    }

    SignalSpy {
        id: showMainSpy
        target: toolbar
        signalName: "showMainWin"
    }

    TestCase {
        name: "Toolbar"
        when: windowShown

        readonly property var bar: toolbar.barWindow
        readonly property var popup: toolbar.popupWindow

        function named(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            var parts = item.data || []
            for (var i = 0; i < parts.length; ++i) {
                var found = named(parts[i], name)
                if (found)
                    return found
            }
            if (item.contentItem && item.contentItem !== item)
                return named(item.contentItem, name)
            return null
        }

        function barItem(name) {
            var item = named(bar.contentItem, name)
            verify(item, "no " + name)
            return item
        }

        function popupItem(name) {
            var item = named(popup.contentItem, name)
            verify(item, "no " + name)
            return item
        }

        // The row's current buttons (a camera switch replaces them).
        function preset(number) {
            var row = barItem("presetRow")
            for (var i = 0; i < row.children.length; ++i) {
                if (row.children[i].objectName === "preset" + number)
                    return row.children[i]
            }
            verify(false, "no preset " + number)
        }

        function modeGroup() {
            return barItem("modeGroup")
        }

        function init() {
            TestSupport.unplugCamera()
            toolbar.showToolbar(true)
            popup.setState("hideState")
            showMainSpy.clear()
        }

        function cleanup() {
            popup.setState("hideState")
            TestSupport.unplugCamera()
        }

        function test_barSizeFlagsAndPlace() {
            verify(bar.visible)
            compare(bar.objectName, "bar")
            compare(bar.width, 736)
            compare(bar.height, 88)
            compare(bar.x, (Webcam.Controller.primaryScreenW() - 736) / 2)
            compare(bar.y, Webcam.Controller.primaryScreenH() - 88)
            verify(bar.flags & Qt.FramelessWindowHint)
            verify(bar.flags & Qt.WindowStaysOnTopHint)
            verify((bar.flags & Qt.Dialog) === Qt.Dialog)
            // The popup is kept inside the bar's own screen.
            var area = Webcam.QmlHelper.availableScreenArea(bar)
            compare(area.width, Webcam.Controller.primaryScreenW())
            compare(area.height, Webcam.Controller.primaryScreenH())
            // A new scale factor resizes the window: it goes back to its size.
            bar.width = 900
            bar.height = 120
            tryCompare(bar, "width", 736)
            tryCompare(bar, "height", 88)
        }

        // Until the user drags the bar it is bound to the bottom centre: a move by the
        // window system is undone when the bindings are read again (as a change of screens
        // or language does). After a drag the bar stays where the user put it.
        function test_bottomCentreUntilDragged() {
            var homeX = (Webcam.Controller.primaryScreenW() - 736) / 2
            var homeY = Webcam.Controller.primaryScreenH() - 88
            compare(bar.x, homeX)
            compare(bar.y, homeY)
            TestSupport.placeWindow(bar, 10, 20)
            tryCompare(bar, "x", 10)
            TestSupport.retranslate()
            compare(bar.x, homeX)
            compare(bar.y, homeY)

            var area = barItem("dragArea")
            mousePress(area, 300, 30)
            mouseMove(area, 280, 10, -1, Qt.LeftButton)
            mouseMove(area, 260, 0, -1, Qt.LeftButton)
            mouseRelease(area, 260, 0)
            var draggedX = bar.x, draggedY = bar.y
            verify(draggedX < homeX && draggedY < homeY, draggedX + "," + draggedY)
            TestSupport.retranslate()
            compare(bar.x, draggedX)
            compare(bar.y, draggedY)

            // Back home for the other cases.
            bar.x = homeX
            bar.y = homeY
        }

        function test_presetsWithoutCamera() {
            for (var i = 1; i <= 6; ++i) {
                var button = preset(i)
                compare(button.name, String(i))
                compare(button.opacity, 0.6)
                verify(!button.enabled)
            }
            popup.setState("zoomControlState")
            mouseClick(preset(2), 5, 5)
            // A disabled button takes no press: the bar's area under it closes the popup.
            compare(popup.state(), "hideState")
        }

        function test_presetsWithThreeSaved() {
            TestSupport.plugCamera()
            var camera = Webcam.Controller.camera
            // The camera's preset file may hold presets of an earlier test.
            for (var d = 5; d >= 0; --d)
                camera.delPTZ(d)
            compare(camera.savedPTZCount, 0)
            for (var i = 0; i < 3; ++i)
                camera.savePTZ(i)
            compare(camera.savedPTZCount, 3)
            // The row lays out its new buttons before they are drawn.
            tryVerify(function() { return preset(6).x > 0 })
            compare(preset(1).opacity, 1)
            compare(preset(4).opacity, 0.6)
            verify(preset(6).enabled)

            // Button 5 and 6 only close the popup.
            for (var n = 5; n <= 6; ++n) {
                popup.setState("zoomControlState")
                mousePress(preset(n), 5, 5)
                mouseRelease(preset(n), 5, 5)
                compare(popup.state(), "hideState")
                compare(camera.savedPTZCount, 3)
            }
            // Button 4 saves the current position as the fourth preset.
            mousePress(preset(4), 5, 5)
            mouseRelease(preset(4), 5, 5)
            compare(camera.savedPTZCount, 4)
            compare(preset(4).opacity, 1)
            for (var d2 = 5; d2 >= 0; --d2)
                camera.delPTZ(d2)
        }

        // The same button twice: open, then close; each state shows its one content item.
        function test_sameButtonTwiceTogglesItsPopup_data() {
            return [
                { tag: "zoom", signal: "showZoomPanel", group: "gimbalGroup", state: "zoomControlState", item: "zoomSliderArea" },
                { tag: "more settings", signal: "moreSettingsClicked", group: "modeGroup", state: "moreSettingsState", item: "toolbarSettings" },
                { tag: "whiteboard", signal: "whiteBoardClicked", group: "modeGroup", state: "whiteboardState", item: "toolbarGuide" },
                { tag: "tracking", signal: "trackingClicked", arg: true, group: "modeGroup", state: "previewState", item: "trackingPreview" }
            ]
        }

        function test_sameButtonTwiceTogglesItsPopup(data) {
            var group = barItem(data.group)
            var emitIt = function() {
                if (data.arg !== undefined)
                    group[data.signal](data.arg)
                else
                    group[data.signal]()
            }
            emitIt()
            compare(popup.state(), data.state)
            verify(popup.visible)
            var shown = ["zoomSliderArea", "focusSliderArea", "joystick", "trackingPreview", "toolbarGuide", "toolbarSettings"]
            for (var i = 0; i < shown.length; ++i)
                compare(popupItem(shown[i]).visible, shown[i] === data.item, shown[i])
            emitIt()
            compare(popup.state(), "hideState")
            verify(!popup.visible)
        }

        function test_popupPlacedAboveTheBar() {
            barItem("gimbalGroup").showZoomPanel()
            compare(popup.width, 184)
            compare(popup.height, 60)
            compare(popup.x, bar.x + 195 - 92)
            compare(popup.y, bar.y - 60 - 2)
            verify(popupItem("lowerTriangle").visible)
            verify(!popupItem("upperTriangle").visible)
            // The joystick has no pointers; centred beside a bar at the screen's bottom it
            // would be cut off, so it goes above the bar.
            barItem("gimbalGroup").showPtzPanel()
            compare(popup.state(), "ptzControlState")
            compare(popup.x, bar.x + 65)
            compare(popup.y, bar.y - 150 - 2)
            verify(!popupItem("lowerTriangle").visible)
            // The focus panel opens and closes on its own signal.
            barItem("gimbalGroup").showManualFocusPanel(true)
            compare(popup.state(), "mfControlState")
            barItem("gimbalGroup").showManualFocusPanel(false)
            compare(popup.state(), "hideState")
        }

        function test_trackingWithCameraAlreadyTrackingOnlyCloses() {
            TestSupport.plugCamera()
            barItem("gimbalGroup").showZoomPanel()
            modeGroup().trackingClicked(false)
            compare(popup.state(), "hideState")
            TestSupport.setCameraVideoMode(2)
            tryCompare(Webcam.Controller.camera, "videoMode", 2, 5000)
            modeGroup().trackingClicked(true)
            compare(popup.state(), "hideState")
        }

        // Each guide video shows once per settings file; later presses keep the state with
        // the popup hidden, and the next press closes.
        function test_guidesShowOnce_data() {
            return [
                { tag: "whiteboard", signal: "whiteBoardClicked", state: "whiteboardState", key: "enable_whiteboard_guide" },
                { tag: "overhead", signal: "overheadShotClicked", state: "overheadShot", key: "enable_overhead_guide" },
                { tag: "desk view", signal: "deskViewClicked", state: "deskViewState", key: "enable_deskview_guide" }
            ]
        }

        function test_guidesShowOnce(data) {
            TestSupport.setSetting(data.key, true)
            TestSupport.plugCamera()
            modeGroup()[data.signal]()
            compare(popup.state(), data.state)
            verify(popup.visible)
            verify(popupItem("toolbarGuide").visible)
            compare(TestSupport.setting(data.key), false)
            modeGroup()[data.signal]()
            compare(popup.state(), "hideState")

            modeGroup()[data.signal]()
            compare(popup.state(), data.state)
            verify(!popup.visible)
            modeGroup()[data.signal]()
            compare(popup.state(), "hideState")

            // Without a camera the guide shows whatever the flag says.
            TestSupport.unplugCamera()
            modeGroup()[data.signal]()
            verify(popup.visible)
            compare(TestSupport.setting(data.key), false)
        }

        function test_leftButtons() {
            TestSupport.plugCamera()
            barItem("gimbalGroup").showZoomPanel()
            mouseClick(barItem("showMainWinButton"), 5, 5)
            compare(showMainSpy.count, 1)
            compare(popup.state(), "hideState")

            barItem("gimbalGroup").showZoomPanel()
            mouseClick(barItem("hideToolbarButton"), 5, 5)
            verify(!bar.visible)
            compare(popup.state(), "hideState")
            compare(Webcam.Controller.curUIMode, Webcam.Controller.SystemTray)
        }

        function test_hidingTheBarClosesThePopupAndShowingStartsThePrompt() {
            barItem("gimbalGroup").showZoomPanel()
            collectUserDataTimer.stop()
            toolbar.showToolbar(false)
            compare(popup.state(), "hideState")
            verify(!popup.visible)
            toolbar.showToolbar(true)
            verify(collectUserDataTimer.running)
            collectUserDataTimer.stop()
        }

        function test_pressOnTheBarClosesThePopupAndDragMovesIt() {
            barItem("gimbalGroup").showZoomPanel()
            var area = barItem("dragArea")
            var startX = bar.x
            var startY = bar.y
            mousePress(area, 300, 60)
            compare(popup.state(), "hideState")
            mouseMove(area, 310, 50, -1, Qt.LeftButton)
            mouseRelease(area, 310, 50)
            // Offscreen there is no window manager to move it: the bar moves itself.
            compare(bar.x, startX + 10)
            compare(bar.y, startY - 10)
        }
    }
}
