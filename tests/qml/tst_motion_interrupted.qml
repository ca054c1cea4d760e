import QtQuick 2.14
import QtQuick.Window 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// Every control that moves the gimbal stops it when its press ends in any way: released,
// cancelled, taken by the modal popup, by another window's activation, or by the control
// turning disabled. The simulated camera's journal must show exactly one stop afterwards,
// and a zoom hold must stop repeating.
Item {
    id: scene
    width: 400
    height: 300

    Component {
        id: rootFile
        Loader {
            source: "qrc:/qml/qml/webcam.qml"
        }
    }

    // Takes the activation away from the program's windows.
    Window {
        id: otherWindow
        width: 100
        height: 100
        visible: false
    }

    TestCase {
        name: "MotionInterrupted"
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

        function part(name) {
            var item = named(root, name)
            verify(item, "no " + name)
            return item
        }

        function isStop(command) {
            return command.panDirection === 0 && command.tiltDirection === 0
        }

        function moving() {
            var sent = TestSupport.gimbalCommands()
            return sent.length > 0 && !isStop(sent[sent.length - 1])
        }

        function zoomWrites() {
            return TestSupport.settingWritesReceived().filter(function(w) {
                return w.indexOf("camera-control set") >= 0
            }).length
        }

        // Every request sent so far has reached the camera: the worker takes them in order,
        // and this zoom write comes last.
        function settle() {
            var before = zoomWrites()
            var camera = Webcam.Controller.camera
            camera.zoom = camera.zoom > 0.5 ? 0.2 : 0.8
            tryVerify(function() { return zoomWrites() > before }, 5000, "the zoom write never arrived")
        }

        function initTestCase() {
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            TestSupport.setSetting("enable_beginner_guide", false)
            TestSupport.setPressAndHoldInterval(200)
        }

        function cleanupTestCase() {
            TestSupport.setPressAndHoldInterval(0)
        }

        function init() {
            TestSupport.setSetting("enable_drag_guide", false)
            TestSupport.plugCamera()
            TestSupport.useSteppingMotionClock(true)
            var loader = createTemporaryObject(rootFile, scene)
            tryCompare(loader, "status", Loader.Ready)
            root = loader.item
            part("popup").winState = "hide"
            Webcam.Controller.curUIMode = Webcam.Controller.MainWindow
        }

        function cleanup() {
            otherWindow.hide()
            if (root)
                part("popup").winState = "hide"
            TestSupport.setPreviewState(Webcam.Previewer.PreviewNull)
            TestSupport.useSteppingMotionClock(false)
            TestSupport.unplugCamera()
            root = null
        }

        function activate(window) {
            window.show()
            window.requestActivate()
            tryVerify(function() { return window.active }, 5000, "the window never became active")
            waitForRendering(window.contentItem)
        }

        // The controls: each starts its motion and tells where its press is and what turns
        // it off.
        function padArrow(pad) {
            var arrow = findChild(pad, "arrow_up")
            mousePress(arrow, 5, 5)
            tryCompare(pad, "speedTilt", 0.5)
            return { item: arrow, x: 5, y: 5, control: pad }
        }

        function padDot(pad) {
            var cx = pad.width / 2, cy = pad.panelY + 70
            mousePress(pad, cx, cy)
            mouseMove(pad, cx + 20, cy, -1, Qt.LeftButton)
            mouseMove(pad, cx + 45, cy, -1, Qt.LeftButton)
            compare(pad.speedPan, -1)
            return { item: pad, x: cx + 45, y: cy, control: pad }
        }

        // The main window's own tabs (the toolbar's popup holds another copy).
        function mainTabs() {
            return part("settings")
        }

        function mainPad() {
            activate(part("mainWin"))
            var pad = named(mainTabs(), "pad")
            verify(pad)
            return pad
        }

        function toolbarPad() {
            root.openToolbar()
            var popupWin = part("toolbarPopup")
            popupWin.setState("ptzControlState")
            tryCompare(popupWin, "visible", true)
            activate(popupWin)
            return part("joystick")
        }

        function zoomHold(slider) {
            var area = findChild(slider, "addArea")
            mousePress(area, 5, 5)
            var repeat = findChild(slider, "holdRepeat")
            tryCompare(repeat, "running", true)
            return { item: area, x: 5, y: 5, control: slider, repeat: repeat }
        }

        function test_oneStopAfterEveryInterruption_data() {
            var controls = [
                { name: "gimbal tab arrow", start: function() { return padArrow(mainPad()) } },
                { name: "gimbal tab dot", start: function() { return padDot(mainPad()) } },
                { name: "preview drag", start: function() {
                    activate(part("mainWin"))
                    // The preview area's own run reports its states as it starts (PreviewNull,
                    // then Previewing at its first picture): one arriving over the state set
                    // here would hide the layer and end the drag before its interruption.
                    TestSupport.stopPreview()
                    TestSupport.setPreviewState(Webcam.Previewer.Previewing)
                    var layer = part("dragLayer")
                    tryVerify(function() { return layer.visible && layer.enabled })
                    mousePress(layer, 200, 200)
                    mouseMove(layer, 260, 200, -1, Qt.LeftButton)
                    tryVerify(function() {
                        return TestSupport.gimbalCommands().some(function(c) { return !isStop(c) })
                    }, 3000, "the drag never moved the gimbal")
                    // A drag that rests stops on its own; the interruption must still stop once.
                    tryVerify(function() { return !moving() }, 3000)
                    return { item: layer, x: 260, y: 200, control: layer }
                } },
                { name: "toolbar pad arrow", start: function() { return padArrow(toolbarPad()) } },
                { name: "toolbar pad dot", start: function() { return padDot(toolbarPad()) } },
                { name: "gimbal tab zoom hold", start: function() {
                    activate(part("mainWin"))
                    return zoomHold(findChild(named(mainTabs(), "ptzControlPanel"), "zoomSlider"))
                } },
                { name: "toolbar zoom hold", start: function() {
                    root.openToolbar()
                    var popupWin = part("toolbarPopup")
                    popupWin.setState("zoomControlState")
                    tryCompare(popupWin, "visible", true)
                    activate(popupWin)
                    return zoomHold(findChild(popupWin.content, "zoomSlider"))
                } }
            ]
            var interruptions = [
                { name: "release", act: function(p) { mouseRelease(p.item, p.x, p.y) } },
                { name: "cancel", act: function(p) { verify(TestSupport.cancelPointerGrab(p.item)) } },
                { name: "popup page", act: function(p) { part("popup").winState = "collectUserData" } },
                { name: "deactivation", act: function(p) {
                    activate(otherWindow)
                } },
                { name: "disable", act: function(p) { p.control.enabled = false } }
            ]
            var rows = []
            for (var c = 0; c < controls.length; ++c)
                for (var i = 0; i < interruptions.length; ++i)
                    rows.push({ tag: controls[c].name + ", " + interruptions[i].name,
                                start: controls[c].start, interrupt: interruptions[i].act })
            return rows
        }

        function test_oneStopAfterEveryInterruption(data) {
            TestSupport.clearJournal()
            var press = data.start()
            var zoom = press.repeat !== undefined
            if (!zoom)
                tryVerify(function() { return TestSupport.gimbalCommands().length > 0 }, 3000)
            settle()
            var before = TestSupport.gimbalCommands().length
            data.interrupt(press)
            // The button is let go somewhere else (as over the modal page, or in another
            // window): the control never hears of it.
            mouseRelease(scene, 1, 1)
            settle()
            if (zoom) {
                verify(!press.repeat.running, "the zoom hold goes on repeating")
                return
            }
            var after = TestSupport.gimbalCommands().slice(before)
            var stops = after.filter(isStop).length
            compare(stops, 1, JSON.stringify(after))
            verify(isStop(after[after.length - 1]), JSON.stringify(after))
            var motion = TestSupport.gimbalMotion()
            compare(motion.panDirection, 0)
            compare(motion.tiltDirection, 0)
        }

        // A hold interrupted before its press became a hold never starts afterwards.
        function test_holdInterruptedBeforeItBegins() {
            var pad = mainPad()
            var arrow = findChild(pad, "arrow_up")
            TestSupport.clearJournal()
            mousePress(arrow, 5, 5)
            part("popup").winState = "collectUserData"
            part("popup").winState = "hide"
            // Past the hold interval: nothing started. The check needs the time to pass.
            var hold = Qt.styleHints.mousePressAndHoldInterval
            wait(hold * 2)
            compare(pad.speedTilt, 0)
            mouseRelease(arrow, 5, 5)
            settle()
            compare(TestSupport.gimbalCommands().length, 0)
        }
    }
}
