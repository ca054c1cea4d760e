import QtQuick 2.14
import QtQuick.Window 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// The root file's frame with either title bar: what each bar's signals do to the main
// window, the toolbar switch, the settings column and where the popup opens.
Item {
    id: scene
    width: 400
    height: 300

    TestCase {
        name: "RootFrame"
        when: windowShown

        function initTestCase() {
            TestSupport.setSetting("enable_beginner_guide", false)
        }

        function cleanup() {
            TestSupport.unplugCamera()
        }

        function findNamed(item, name) {
            if (item.objectName === name) return item
            var parts = item.data || []
            for (var i = 0; i < parts.length; ++i) {
                var found = findNamed(parts[i], name)
                if (found) return found
            }
            return null
        }

        function makeRoot(frameless) {
            var component = Qt.createComponent("qrc:/qml/qml/webcam.qml")
            compare(component.status, Component.Ready, component.errorString())
            var root = createTemporaryObject(component, scene, { frameless: frameless })
            var mainWin = findNamed(root, "mainWin")
            verify(mainWin.visible)
            return { root: root, mainWin: mainWin, bar: findNamed(mainWin, frameless ? "topBarWin" : "topBar") }
        }

        function test_systemFrameWithThePlainBar() {
            var r = makeRoot(false)
            verify(r.bar, "the plain title bar is loaded")
            verify(!findNamed(r.mainWin, "topBarWin"))
            verify(!(r.mainWin.flags & Qt.FramelessWindowHint))
            compare(r.bar.height, 36)

            // The toolbar switch follows the current camera.
            var toolbarSwitch = findNamed(r.bar, "toolbarSwitch")
            verify(!toolbarSwitch.enabled)
            TestSupport.plugCamera()
            verify(toolbarSwitch.enabled)
            TestSupport.unplugCamera()
            verify(!toolbarSwitch.enabled)

            // A double click on the bar maximises and restores.
            r.bar.titleDoubleClicked()
            tryCompare(r.mainWin, "visibility", Window.Maximized)
            r.bar.titleDoubleClicked()
            tryCompare(r.mainWin, "visibility", Window.Windowed)

            var settings = findNamed(r.mainWin, "settings")
            // Layouts settle at the next polish.
            tryCompare(settings, "width", 320)
            tryCompare(settings, "height", r.mainWin.height - 36)
            compare(settings.currentIndex, 0)
        }

        function test_framelessWithItsOwnWindowButtons() {
            var r = makeRoot(true)
            verify(r.bar, "the frameless title bar is loaded")
            verify(r.mainWin.flags & Qt.FramelessWindowHint)
            compare(r.bar.isMaximum, false)

            r.bar.maxClicked()
            tryCompare(r.mainWin, "visibility", Window.Maximized)
            compare(r.bar.isMaximum, true)
            r.bar.maxClicked()
            tryCompare(r.mainWin, "visibility", Window.Windowed)
            compare(r.bar.isMaximum, false)

            r.bar.minClicked()
            tryCompare(r.mainWin, "visibility", Window.Minimized)
            r.mainWin.showNormal()

            // The bar's close button is the window's close request: the window goes to the tray.
            r.bar.closeClicked()
            tryCompare(r.mainWin, "visible", false)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.SystemTray)
            r.mainWin.show()

            // The toolbar switch opens the toolbar window.
            TestSupport.plugCamera()
            var toolbarSwitch = findNamed(r.bar, "toolbarSwitch")
            verify(toolbarSwitch.enabled)
            r.bar.showToolbar()
            verify(!r.mainWin.visible)
            verify(findNamed(r.root, "bar").visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.Toolbar)
        }

        function test_popupOpensLeftOfTheMiddle() {
            var r = makeRoot(false)
            var popup = findNamed(r.root, "popup")
            r.mainWin.x = 100
            r.mainWin.y = 50
            popup.winState = "factory settings"
            verify(popup.visible)
            // Window positions are whole pixels.
            compare(popup.x, Math.floor(100 + (r.mainWin.width - popup.width) / 2 - 180))
            compare(popup.y, Math.floor(50 + (r.mainWin.height - popup.height) / 2))
            popup.winState = "hide"
            verify(!popup.visible)
        }
    }
}
