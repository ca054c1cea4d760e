import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// On the X display with the real pointer (XTest): the user holds the gimbal tab's up arrow,
// the consent page comes up over the main window meanwhile, and the button is let go
// somewhere else. The modal page takes that release away; the gimbal must stop anyway,
// exactly once.
Item {
    id: scene
    width: 200
    height: 100

    Component {
        id: rootFile
        Loader {
            source: "qrc:/qml/qml/webcam.qml"
        }
    }

    TestCase {
        name: "HoldInterruptedDisplay"
        when: windowShown

        property var root: null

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
            return null
        }

        function part(name, within) {
            var item = named(within || root, name)
            verify(item, "no " + name)
            return item
        }

        function isStop(command) {
            return command.panDirection === 0 && command.tiltDirection === 0
        }

        // Every gimbal request made so far has reached the camera: the worker takes them in
        // order and this zoom write comes after them.
        function settle() {
            var writes = function() {
                return TestSupport.settingWritesReceived().filter(function(w) {
                    return w.indexOf("camera-control set") >= 0
                }).length
            }
            var before = writes()
            var camera = Webcam.Controller.camera
            camera.zoom = camera.zoom > 0.5 ? 0.2 : 0.8
            tryVerify(function() { return writes() > before }, 5000, "the zoom write never arrived")
        }

        function moveReal(point) {
            verify(TestSupport.realMouseMove(Math.round(point.x), Math.round(point.y)))
        }

        function initTestCase() {
            TestSupport.setSetting("enable_beginner_guide", false)
            TestSupport.setSetting("enable_drag_guide", false)
            // The consent question stays away until the test asks it.
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            Webcam.Settings.enableReportData = true
            TestSupport.plugCamera()
            var loader = createTemporaryObject(rootFile, scene)
            tryCompare(loader, "status", Loader.Ready)
            root = loader.item
        }

        function cleanupTestCase() {
            TestSupport.realMouseButton(false)
            if (root)
                part("popup").winState = "hide"
            TestSupport.unplugCamera()
        }

        function test_holdThenConsentPageThenReleaseElsewhere() {
            var mainWin = part("mainWin")
            var popup = part("popup")
            tryVerify(function() { return mainWin.visible && mainWin.active }, 5000, "the main window never became active")
            popup.winState = "hide"
            var pad = part("pad", part("settings"))
            var arrow = part("arrow_up", pad)
            waitForRendering(pad)

            TestSupport.clearJournal()
            moveReal(arrow.mapToGlobal(5, 5))
            tryVerify(function() { return arrow.containsMouse }, 3000)
            verify(TestSupport.realMouseButton(true))
            tryCompare(pad, "speedTilt", 0.5, 5000)
            tryVerify(function() { return TestSupport.gimbalMotion().tiltDirection === 255 }, 5000,
                      "the held arrow never moved the gimbal")

            // The root asks the consent question 300 ms after it starts its timer, as after
            // an update from a version whose user did not allow the data.
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            Webcam.Settings.enableReportData = false
            part("collectUserDataTimer").start()
            tryCompare(popup, "winState", "collectUserData", 5000)
            tryVerify(function() { return popup.visible }, 5000)

            // Let go far from the arrow, near the main window's bottom left corner.
            moveReal(Qt.point(mainWin.x + 40, mainWin.y + mainWin.height - 40))
            verify(TestSupport.realMouseButton(false))

            tryVerify(function() {
                var m = TestSupport.gimbalMotion()
                return m.panDirection === 0 && m.tiltDirection === 0
            }, 5000, "the gimbal kept turning")
            compare(pad.speedTilt, 0)
            // The last speed the gimbal got is the one stop.
            tryVerify(function() {
                var sent = TestSupport.gimbalCommands()
                return sent.length > 0 && isStop(sent[sent.length - 1])
            }, 5000)
            settle()
            var sent = TestSupport.gimbalCommands()
            compare(sent.filter(isStop).length, 1, JSON.stringify(sent))
            popup.answer("cancel")
        }
    }
}
