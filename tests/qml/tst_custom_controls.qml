import QtQuick 2.14
import QtTest 1.14
import "../../qml/custom" as Custom
import "../../qml/def" as Def

Item {
    id: scene
    width: 400
    height: 300

    Component {
        id: previewButton
        Custom.CustomPreviewButton {
            x: 20
            y: 20
            image: "/image/zoom"
        }
    }

    Component {
        id: slider
        Def.DefSlider {
            x: 10
            y: 10
            width: 300
            labelText: "Zoom"
            valueText: "50%"
            from: 0
            to: 1
        }
    }

    // A switch whose checked follows a binding, as the panels bind to the camera.
    Component {
        id: boundSwitch
        Item {
            property bool source: false
            property alias control: control
            Def.DefSwitch {
                id: control
                x: 10
                y: 10
                width: 280
                labelName: "Mirror Image"
                checked: parent.source
            }
        }
    }

    Component {
        id: boundGestureRow
        Item {
            property bool source: false
            property alias control: control
            Def.DefGestureControl {
                id: control
                x: 10
                y: 10
                labelPicVisible: true
                labelPic: "/image/palm_guide"
                label1Name: "Auto Tracking"
                label2Name: "Palm"
                checked: parent.source
            }
        }
    }

    Component {
        id: customSwitch
        Custom.CustomSwitch { x: 10; y: 10 }
    }

    Component {
        id: customButton
        Custom.CustomButton {
            width: 28
            height: 28
            text: "Close"
            pic: "/image/close"
            picW: 20
            picH: 20
        }
    }

    SignalSpy { id: spy }
    SignalSpy { id: spy2 }

    TestCase {
        name: "CustomControls"
        when: windowShown

        function hex(colour) {
            return String(colour).toLowerCase()
        }

        function cleanup() {
            spy.clear()
            spy.target = null
            spy.signalName = ""
            spy2.clear()
            spy2.target = null
            spy2.signalName = ""
            mouseMove(scene, 390, 290)
        }

        function test_previewButtonStates_data() {
            return [
                { tag: "enabled", enabled: true, working: false, hover: false, state: "enable-normal", colour: "#4e5161" },
                { tag: "enabled, hovered", enabled: true, working: false, hover: true, state: "enable-hover", colour: "#1f1f29" },
                { tag: "working", enabled: true, working: true, hover: false, state: "working", colour: "#ffffff" },
                { tag: "working, hovered", enabled: true, working: true, hover: true, state: "enable-hover", colour: "#4e5161" },
                { tag: "disabled", enabled: false, working: false, hover: false, state: "disable", colour: "#ced0d6" },
                { tag: "disabled, hovered", enabled: false, working: false, hover: true, state: "disable", colour: "#ced0d6" },
                { tag: "disabled while working", enabled: false, working: true, hover: true, state: "disable", colour: "#ced0d6" },
            ]
        }

        function test_previewButtonStates(data) {
            var button = createTemporaryObject(previewButton, scene)
            compare(button.state, "init")
            compare(hex(button.color), "#ced0d6")
            button.isWorking = data.working
            button.enabled = !data.enabled
            button.enabled = data.enabled
            if (data.hover)
                mouseMove(button, 22, 22)
            compare(button.state, data.state)
            compare(hex(button.color), data.colour)
            if (data.hover) {
                mouseMove(scene, 390, 290)
                compare(button.state, data.enabled ? (data.working ? "working" : "enable-normal") : "disable")
            }
        }

        function test_previewButtonWorkingFollowsIsWorking() {
            var button = createTemporaryObject(previewButton, scene)
            spy.target = button
            spy.signalName = "clicked"
            button.isWorking = true
            compare(button.state, "working")
            button.isWorking = false
            compare(button.state, "enable-normal")
            mouseClick(button, 22, 22)
            compare(spy.count, 1)
        }

        function test_sliderPlusAtMaximumKeepsValueAndReportsMove() {
            var control = createTemporaryObject(slider, scene, { value: 1 })
            spy.target = control
            spy.signalName = "moved"
            mouseClick(findChild(control, "addArea"))
            compare(control.value, 1)
            compare(spy.count, 1)
            mouseClick(findChild(control, "reduceArea"))
            fuzzyCompare(control.value, 0.9, 1e-9)
            compare(spy.count, 2)
        }

        function test_sliderHoldRepeatsUntilRelease() {
            var control = createTemporaryObject(slider, scene, { value: 0.5 })
            var area = findChild(control, "addArea")
            spy.target = control
            spy.signalName = "addPressAndHold"
            spy2.target = control
            spy2.signalName = "moved"
            mousePress(area)
            tryVerify(function() { return spy.count >= 3 }, 5000)
            mouseRelease(area)
            var held = spy.count
            wait(350)
            compare(spy.count, held, "no report after release")
            compare(spy2.count, 0, "a hold is not a click")
            fuzzyCompare(control.value, 0.5, 1e-9)
        }

        function test_boundSwitchEmitsToggleOnlyForTheUser_data() {
            return [ { tag: "DefSwitch", component: boundSwitch },
                     { tag: "DefGestureControl", component: boundGestureRow } ]
        }

        function test_boundSwitchEmitsToggleOnlyForTheUser(data) {
            var holder = createTemporaryObject(data.component, scene)
            var control = holder.control
            spy.target = control
            spy.signalName = "toggle"
            holder.source = true
            compare(control.checked, true)
            holder.source = false
            compare(control.checked, false)
            compare(spy.count, 0)
            mouseClick(control, control.width - 18, control.height / 2)
            compare(spy.count, 1)
            compare(control.checked, true)
        }

        function test_disabledSwitchThatIsOnIsPaleYellow() {
            var control = createTemporaryObject(customSwitch, scene, { checked: true, enabled: false })
            tryVerify(function() { return hex(control.indicator.color) === "#fae88c" })
            control.enabled = true
            tryVerify(function() { return hex(control.indicator.color) === "#ffd000" })
        }

        function test_buttonWithPictureShowsNoText() {
            var control = createTemporaryObject(customButton, scene, { showPic: true })
            verify(!control.textItem.visible)
            verify(control.picItem.visible)
            tryCompare(control.picItem, "status", Image.Ready)
            control.showPic = false
            verify(control.textItem.visible)
            verify(!control.picItem.visible)
        }
    }
}
