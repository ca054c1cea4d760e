import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// The root file's beginner-guide wiring with a fresh settings file: the overlay comes up
// with the main window, gets out of the way while the preview area has registered no
// buttons, and walks through the buttons once they are there.
Item {
    id: scene
    width: 400
    height: 300

    Component {
        id: modeButton
        Item { width: 70; height: 70 }
    }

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

            // No buttons yet: the first step has nothing to show, and the window stays usable.
            tryCompare(overlay, "visible", false, 3000)

            var names = ["track", "whiteboard", "overheadShot", "deskview"]
            for (var i = 0; i < names.length; ++i)
                Webcam.BeginnerGuide.addFocusItem(createTemporaryObject(modeButton, scene, { objectName: names[i] }))
            Webcam.BeginnerGuide.setPreviewerSize(960, 682)
            verify(overlay.visible)
            compare(overlay.focusItem, Qt.rect(361, 644, 70, 70))
            for (var step = 0; step < 3; ++step) {
                Webcam.BeginnerGuide.next()
                verify(overlay.visible)
            }
            compare(overlay.focusItem, Qt.rect(529, 644, 70, 70))
            Webcam.BeginnerGuide.next()
            verify(!overlay.visible)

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
