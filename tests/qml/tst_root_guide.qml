import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// The root file's beginner-guide wiring with a fresh settings file: the overlay comes up
// with the main window and walks through the preview area's mode buttons once.
Item {
    id: scene
    width: 400
    height: 300

    TestCase {
        name: "RootGuide"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name) return item
            var parts = item.data || []
            for (var i = 0; i < parts.length; ++i) {
                var found = findNamed(parts[i], name)
                if (found) return found
            }
            return null
        }

        function test_overlayFollowsTheGuide() {
            var component = Qt.createComponent("qrc:/qml/qml/webcam.qml")
            compare(component.status, Component.Ready, component.errorString())
            var root = createTemporaryObject(component, scene)
            var mainWin = findNamed(root, "mainWin")
            var overlay = findNamed(mainWin, "beginnerGuide")
            var tray = findNamed(root, "trayIcon")
            verify(tray.visible)
            verify(mainWin.visible)
            verify(overlay.visible)
            verify(!Webcam.BeginnerGuide.enableBeginnerGuide())

            // The preview area's mode buttons are the guide's steps: each shows where its
            // button is, and the last one ends the guide.
            var seen = []
            // The area reports its size once it is laid out.
            tryVerify(function() { return overlay.focusItem.width > 0 }, 3000)
            for (var step = 0; step < 4; ++step) {
                verify(overlay.visible, "step " + step)
                var rect = overlay.focusItem
                verify(rect.width > 0 && rect.height > 0, "step " + step + " has a place")
                verify(seen.indexOf(rect.x) < 0, "step " + step + " moves on")
                seen.push(rect.x)
                Webcam.BeginnerGuide.next()
            }
            verify(!overlay.visible)
            verify(Webcam.BeginnerGuide.isGuideFinished)

            // Shown again, the guide does not come back: it runs once per settings file.
            mainWin.hide()
            mainWin.show()
            verify(!overlay.visible)

            // The tray's "Show Toolbar" and "Show Main Window" switch the windows.
            var bar = findNamed(root, "bar")
            tray.onShowToolbarToggled(false)
            verify(bar.visible)
            verify(!mainWin.visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.Toolbar)
            tray.onShowMainWinToggled(false)
            verify(!bar.visible)
            verify(mainWin.visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.MainWindow)
        }

        // Runs after the guide test (tests run by name). Closing the main window leaves the
        // program in the tray; without a tray host the once-only notice is kept for a run
        // that can show it.
        function test_trayAfterClosingTheMainWindow() {
            var root = createTemporaryObject(Qt.createComponent("qrc:/qml/qml/webcam.qml"), scene)
            var mainWin = findNamed(root, "mainWin")
            verify(mainWin.visible)
            mainWin.close()
            verify(!mainWin.visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.SystemTray)
            verify(TestSupport.setting("system_tray/enable_notification") !== false)
            verify(findNamed(root, "trayIcon").visible)
        }
    }
}
