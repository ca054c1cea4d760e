import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"
import "../../qml/modules/main_window"

// The main window's preview area over the real previewer, controller and a simulated
// camera. The window mode is the tray's, so no area holds the video surface and the
// preview states come from the previewer's own slots alone.
Item {
    id: scene
    width: 960
    height: 600

    PreviewHarness {
        id: host
        anchors.fill: parent
        source: "../../qml/modules/main_window/Previewer.qml"
    }

    Component {
        id: boxesComponent
        DetectedBoxes {
            width: 800
            height: 600
            // A 16:9 picture letterboxed in a 4:3 output.
            contentRect: Qt.rect(0, 75, 800, 450)
        }
    }

    TestCase {
        name: "PreviewArea"
        when: windowShown

        readonly property int closed: Webcam.Previewer.PreviewClosed
        readonly property int occupied: Webcam.Previewer.PreviewOccupied
        readonly property int previewing: Webcam.Previewer.Previewing
        readonly property var modeNames: ["track", "whiteboard", "overheadShot", "deskview"]

        function area() {
            return host.area.area
        }

        function item(name) {
            var found = findChild(area(), name)
            verify(found, "no item " + name)
            return found
        }

        function camera() {
            return Webcam.Controller.camera
        }

        function putInMode(mode) {
            TestSupport.setCameraVideoMode(mode)
            tryCompare(camera(), "videoMode", mode, 5000)
        }

        function initTestCase() {
            Webcam.Controller.setCurUIMode(Webcam.Controller.SystemTray)
            TestSupport.setSetting("enable_drag_guide", false)
        }

        function cleanupTestCase() {
            Webcam.Controller.setCurUIMode(Webcam.Controller.MainWindow)
            TestSupport.setSetting("enable_drag_guide", true)
        }

        function init() {
            TestSupport.plugCamera()
            TestSupport.clearJournal()
        }

        function cleanup() {
            mouseRelease(item("dragLayer"))
            TestSupport.setRecording(false)
            TestSupport.setVerticalPreview(false)
            TestSupport.setPreviewState(Webcam.Previewer.PreviewNull)
            TestSupport.unplugCamera()
        }

        // What the controls show over the camera, preview state, recording, video mode and
        // format orientation. modes: enabled track, whiteboard, overheadShot, deskview.
        function test_controls_data() {
            return [
                { tag: "closed by user", state: closed, switchLit: false, tip: "Preview On", combo: false,
                  shot: false, record: false, modes: [true, true, true, true], lit: "", text: "Preview is closed!" },
                { tag: "occupied", state: occupied, switchLit: false, tip: "Preview On", combo: false,
                  shot: false, record: false, modes: [true, true, true, true], lit: "",
                  text: "Preview is occupied by other application!" },
                { tag: "previewing", state: previewing, switchLit: true, tip: "Preview Off", combo: true,
                  shot: true, record: true, modes: [true, true, true, true], lit: "" },
                { tag: "recording", state: previewing, recording: true, switchLit: true, tip: "Preview Off",
                  switchOff: true, combo: false, shot: true, record: true, modes: [true, true, true, true], lit: "" },
                { tag: "tracking", state: previewing, mode: 2, switchLit: true, tip: "Preview Off", combo: true,
                  shot: true, record: true, modes: [true, true, true, true], lit: "track" },
                { tag: "whiteboard", state: previewing, mode: 4, switchLit: true, tip: "Preview Off", combo: false,
                  shot: true, record: true, modes: [false, true, false, false], lit: "whiteboard" },
                { tag: "overhead", state: previewing, mode: 5, switchLit: true, tip: "Preview Off", combo: true,
                  shot: true, record: true, modes: [false, false, true, false], lit: "overheadShot" },
                { tag: "desk view", state: previewing, mode: 6, switchLit: true, tip: "Preview Off", combo: true,
                  shot: true, record: true, modes: [true, true, true, true], lit: "deskview" },
                { tag: "vertical format", state: previewing, vertical: true, switchLit: true, tip: "Preview Off",
                  combo: true, shot: true, record: true, modes: [true, true, true, false], lit: "" }
            ]
        }

        function test_controls(data) {
            if (data.mode !== undefined)
                putInMode(data.mode)
            TestSupport.setVerticalPreview(!!data.vertical)
            TestSupport.setRecording(!!data.recording)
            TestSupport.setPreviewState(data.state)

            var previewSwitch = item("switchPreview")
            compare(previewSwitch.enabled, !data.switchOff, "preview switch enabled")
            compare(previewSwitch.isWorking, data.switchLit, "preview switch highlighted")
            compare(previewSwitch.tipText, data.tip)
            compare(item("formatCombo").enabled, data.combo, "format combo")
            compare(item("screenshot").enabled, data.shot, "screenshot")
            compare(item("recordButton").visible, !data.recording, "record button shown")
            compare(item("recordButton").enabled, data.record, "record button")
            compare(item("recordingPill").visible, !!data.recording, "recording pill")
            for (var i = 0; i < modeNames.length; ++i) {
                var button = item(modeNames[i])
                compare(button.enabled, data.modes[i], modeNames[i] + " enabled")
                compare(button.isWorking, modeNames[i] === data.lit, modeNames[i] + " highlighted")
            }
            verify(item("leftRow").visible && item("rightRow").visible && item("modeRow").visible)
            compare(item("mask").visible, data.state !== previewing)
            compare(item("previewText").visible, data.state !== previewing)
            if (data.text !== undefined)
                compare(item("previewText").text, data.text)
            verify(!item("noCameraText").visible)
        }

        function test_withoutCamera() {
            TestSupport.unplugCamera()
            TestSupport.setPreviewState(previewing)
            verify(!item("leftRow").visible)
            verify(!item("modeRow").visible)
            verify(!item("rightRow").visible)
            verify(item("mask").visible)
            verify(item("noCameraImage").visible)
            compare(item("noCameraImage").status, AnimatedImage.Ready)
            verify(item("noCameraText").visible)
            compare(item("noCameraText").text, "Not detected Zentavix orlo")
            verify(!item("previewText").visible)
            verify(!item("dragLayer").enabled)
        }

        // The mask hides over moving video, and over an occupied camera while the user picks
        // one of several persons outside auto tracking, so the boxes can be clicked.
        function test_mask_data() {
            return [
                { tag: "closed", state: closed, shown: true },
                { tag: "occupied", state: occupied, shown: true },
                { tag: "previewing", state: previewing, shown: false },
                { tag: "occupied, picking a person", state: occupied, picking: true, shown: false },
                { tag: "closed, picking a person", state: closed, picking: true, shown: true },
                { tag: "previewing, picking a person", state: previewing, picking: true, shown: false }
            ]
        }

        function test_mask(data) {
            TestSupport.setPreviewState(data.state)
            if (data.picking) {
                TestSupport.setCameraPersons([{ x: 0.1, y: 0.2, w: 0.2, h: 0.3 }, { x: 0.6, y: 0.2, w: 0.2, h: 0.3 }])
                camera().readyAutoTrack()
                tryCompare(camera(), "selectingPerson", true, 5000)
                compare(camera().rects.length, 2)
            }
            compare(item("mask").visible, data.shown)
        }

        // Picking a person under the tracking modes keeps the mask over an occupied camera.
        function test_maskOverAutoTracking() {
            TestSupport.setPreviewState(occupied)
            TestSupport.setCameraPersons([{ x: 0.1, y: 0.2, w: 0.2, h: 0.3 }, { x: 0.6, y: 0.2, w: 0.2, h: 0.3 }])
            camera().readyAutoTrack()
            tryCompare(camera(), "selectingPerson", true, 5000)
            verify(!item("mask").visible)
            putInMode(1)
            if (!camera().selectingPerson)
                skip("the camera model leaves the person picker when it enters auto composition")
            verify(item("mask").visible)
        }

        function test_boxGeometryOnALetterboxedPicture() {
            var boxes = createTemporaryObject(boxesComponent, scene, {
                boxes: [{ x: 0.25, y: 0.5, w: 0.25, h: 0.25 }, { x: 0, y: 0, w: 1, h: 1 }, { x: 0.5, y: 0, w: 0.1, h: 0.1 }]
            })
            var first = findChild(boxes, "box0")
            compare([first.x, first.y, first.width, first.height], [200, 300, 200, 112.5])
            var whole = findChild(boxes, "box1")
            compare([whole.x, whole.y, whole.width, whole.height], [0, 75, 800, 450])
            compare(first.border.width, 4)
            verify(Qt.colorEqual(first.border.color, "white"), "person box colour in the normal mode")

            boxes.developer = true
            compare(first.border.width, 1)
            verify(Qt.colorEqual(first.border.color, Qt.rgba(1, 1, 1, 1)))
            var third = findChild(boxes, "box2")
            verify(Qt.colorEqual(third.border.color, Qt.rgba(1 - 50 / 255, 1, 1 - 50 / 255, 1)),
                   "third developer box " + third.border.color)
        }

        function test_personBoxClickTracksItsCentre() {
            TestSupport.setPreviewState(occupied)
            TestSupport.setCameraPersons([{ x: 0.1, y: 0.2, w: 0.2, h: 0.3 }, { x: 0.5, y: 0.25, w: 0.25, h: 0.5 }])
            camera().readyAutoTrack()
            tryCompare(camera(), "selectingPerson", true, 5000)
            var box = findChild(item("personBoxes"), "box1")
            verify(box)
            verify(box.width > 0 && box.height > 0)
            mouseClick(box)
            tryVerify(function() { return TestSupport.trackTarget().x !== undefined }, 3000)
            compare(TestSupport.trackTarget().x, 0.625)
            compare(TestSupport.trackTarget().y, 0.5)
            verify(!camera().selectingPerson)
        }

        function test_dragSpeeds_data() {
            var w = 960, h = 600
            return [
                { tag: "mostly rightward", dx: 20, dy: 3, pan: 20 * 50 / w, tilt: 0 },
                { tag: "mostly leftward", dx: -20, dy: 5, pan: -20 * 50 / w, tilt: 0 },
                { tag: "mostly downward", dx: 2, dy: 12, pan: 0, tilt: 12 * 50 / h },
                { tag: "diagonal", dx: 10, dy: 10, pan: 10 * 50 / w, tilt: 10 * 50 / h },
                { tag: "just outside 15 degrees", dx: 10, dy: 2.8, pan: 10 * 50 / w, tilt: 2.8 * 50 / h },
                { tag: "standing still", dx: 0, dy: 0, pan: 0, tilt: 0 }
            ]
        }

        function test_dragSpeeds(data) {
            var speeds = area().dragSpeeds(data.dx, data.dy)
            fuzzyCompare(speeds.pan, data.pan, 1e-9)
            fuzzyCompare(speeds.tilt, data.tilt, 1e-9)
        }

        // A real drag to the right moves the gimbal on its pan axis only, and letting go
        // stops it.
        function test_dragMovesTheGimbal() {
            TestSupport.setPreviewState(previewing)
            var layer = item("dragLayer")
            verify(layer.visible && layer.enabled)
            mousePress(layer, 300, 300)
            for (var step = 1; step <= 8; ++step) {
                mouseMove(layer, 300 + step * 40, 300 + step, 0, Qt.LeftButton)
                wait(60)
            }
            tryVerify(function() {
                var sent = TestSupport.gimbalCommands()
                return sent.length > 0 && sent[0].panDirection !== 0
            }, 3000)
            var commands = TestSupport.gimbalCommands()
            for (var i = 0; i < commands.length; ++i)
                compare(commands[i].tiltDirection, 0, "tilt of command " + i)
            mouseRelease(layer, 300 + 8 * 40, 308)
            tryVerify(function() { return TestSupport.gimbalMotion().panDirection === 0 }, 3000)
        }

        function test_dragAndWheelOffInWhiteboard() {
            TestSupport.setPreviewState(previewing)
            putInMode(4)
            verify(!item("dragLayer").enabled)
            TestSupport.setPreviewState(closed)
            verify(!item("dragLayer").visible)
        }

        function test_wheelZooms() {
            TestSupport.setPreviewState(previewing)
            var layer = item("dragLayer")
            var start = camera().zoom
            // The camera model spaces zoom commands out; a quick second one comes a little later.
            mouseWheel(layer, 300, 300, 0, 120)
            tryVerify(function() { return Math.abs(camera().zoom - (start + 0.05)) < 1e-6 }, 2000)
            mouseWheel(layer, 300, 300, 0, -120)
            tryVerify(function() { return Math.abs(camera().zoom - start) < 1e-6 }, 2000)
        }

        // Closed once, the balloon stays away for the run, also when the preview restarts.
        function test_balloon() {
            var balloon = item("balloon")
            TestSupport.setPreviewState(closed)
            verify(!balloon.visible)
            TestSupport.setPreviewState(previewing)
            verify(balloon.visible)
            compare(balloon.x, item("leftRow").x)
            compare(balloon.y, item("leftRow").y - balloon.height - 5)
            mouseClick(findChild(balloon, "balloonClose"))
            verify(!balloon.visible)
            verify(!balloon.show)
            TestSupport.setPreviewState(closed)
            TestSupport.setPreviewState(previewing)
            verify(!balloon.visible)
        }

        // The guide video plays on the first use of a mode only, and never when the camera
        // is already in the mode.
        function test_modeGuidePlaysOnce() {
            TestSupport.setSetting("enable_overhead_guide", true)
            TestSupport.setSetting("enable_whiteboard_guide", true)
            host.btnGuide.played = []
            mouseClick(item("overheadShot"))
            compare(host.btnGuide.played, ["overheadShot"])
            compare(TestSupport.setting("enable_overhead_guide"), false)
            tryCompare(camera(), "overheadShotMode", true, 5000)
            mouseClick(item("overheadShot"))
            compare(host.btnGuide.played, ["overheadShot"])

            putInMode(4)
            mouseClick(item("whiteboard"))
            compare(host.btnGuide.played, ["overheadShot"], "already in whiteboard mode")
            compare(TestSupport.setting("enable_whiteboard_guide"), false)
        }

        // The format combo follows the previewer's choice and chooses only when the user
        // picks an entry.
        function test_formatComboFollowsThePreviewer() {
            TestSupport.setPreviewState(previewing)
            var combo = item("formatCombo")
            var formats = Webcam.Previewer.supportFormat
            verify(formats.length >= 2, "formats: " + formats.length)
            compare(combo.count, formats.length)
            compare(combo.currentIndex, Webcam.Previewer.curFormatIndex)
            compare(combo.displayText, formats[Webcam.Previewer.curFormatIndex].name)

            var other = (Webcam.Previewer.curFormatIndex + 1) % formats.length
            Webcam.Previewer.setCurFormatIndex(other)
            compare(combo.currentIndex, other)

            // Moved by code, not by the user: the previewer keeps its format.
            combo.currentIndex = (other + 1) % formats.length
            compare(Webcam.Previewer.curFormatIndex, other)

            combo.popup.open()
            tryCompare(combo.popup, "opened", true)
            var list = combo.popup.contentItem
            var pick = 0
            var row = list.itemAtIndex(pick)
            verify(row)
            mouseClick(row)
            tryCompare(combo.popup, "visible", false)
            compare(Webcam.Previewer.curFormatIndex, pick)
            compare(combo.currentIndex, pick)
        }

        // Shown only with the developer setting and the developer panel's switch; the mode
        // names are the panel's own, untranslated.
        function test_developerReadouts_data() {
            return [
                { tag: "normal", mode: 0, name: "Normal" },
                { tag: "auto composition", mode: 1, name: "Auto Compostion" },
                { tag: "overhead", mode: 5, name: "Overhead Shot" },
                { tag: "desk view", mode: 6, name: "UnKnown" }
            ]
        }

        function test_developerReadouts(data) {
            var readouts = item("developerReadouts")
            var develop = Webcam.Controller.develop
            TestSupport.setSetting("enable_develop", false)
            develop.showUI = true
            verify(!readouts.visible, "without the developer setting")
            develop.showUI = false
            TestSupport.setSetting("enable_develop", true)
            develop.showUI = true
            verify(readouts.visible)
            putInMode(data.mode)
            compare(findChild(readouts, "readout1").text, data.name)
            compare(findChild(readouts, "readout0").text, Math.round(Webcam.Previewer.realFrameRate) + " FPS")
            develop.showUI = false
            verify(!readouts.visible)
            TestSupport.setSetting("enable_develop", false)
        }

        function test_dragGuide() {
            TestSupport.setPreviewState(previewing)
            var guide = item("dragGuide")
            verify(!guide.visible)
            Webcam.Controller.showDragGuideToUser()
            verify(guide.visible)
            verify(!item("dragLayer").enabled)
            mouseClick(findChild(guide, "gotItButton"))
            verify(!guide.visible)
            verify(item("dragLayer").enabled)
            TestSupport.setSetting("enable_drag_guide", false)
        }

        function test_guideModules() {
            var previewer = host.area
            TestSupport.unplugCamera()
            verify(!item("modeRow").visible)
            previewer.setGuideModulesVisible(true)
            verify(item("modeRow").visible)
            previewer.rebindingOfGuideModules()
            verify(!item("modeRow").visible)
            TestSupport.plugCamera()
            verify(item("modeRow").visible)
        }

        function test_hdrBadge() {
            var badge = item("hdrBadge")
            camera().hdrChecked = false
            verify(!badge.visible)
            camera().hdrChecked = true
            verify(badge.visible)
            compare(String(badge.source), "qrc:/image/close_hdr")
            camera().hdrChecked = false
        }
    }
}
