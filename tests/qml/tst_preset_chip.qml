import QtQuick 2.14
import QtQuick.Window 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/custom" as Custom

Item {
    id: scene
    width: 300
    height: 200

    Component {
        id: chipComponent
        Custom.CustomContextMenuButton {
            x: 20
            y: 20
            width: 80
            mindex: 1
            showPic: false
            name: "Door"
        }
    }

    SignalSpy { id: spy }

    TestCase {
        name: "PresetChip"
        when: windowShown

        property var chip: null
        property var camera: null

        function init() {
            TestSupport.plugCamera()
            camera = Webcam.Controller.camera
            camera.savePTZ(0, "Desk")
            camera.savePTZ(1, "Door")
            compare(camera.ptzPosition().name(1), "Door")
            chip = createTemporaryObject(chipComponent, scene)
        }

        function cleanup() {
            var dialog = findChild(chip, "nameExistsDialog")
            if (dialog)
                dialog.close()
            spy.clear()
            spy.target = null
            spy.signalName = ""
            chip = null
            camera = null
            TestSupport.unplugCamera()
        }

        // Replaces the name the way a user does: rename from the menu, clear, type, Return.
        function typeName(text) {
            chip.startEdit()
            verify(chip.editing)
            var field = findChild(chip, "nameField")
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i))
            compare(chip.name, text)
            keyClick(Qt.Key_Return)
        }

        function test_doubleClickSelectsOnce() {
            spy.target = chip
            spy.signalName = "clicked"
            mouseDoubleClickSequence(chip)
            tryCompare(spy, "count", 1)
            wait(400)
            compare(spy.count, 1)
        }

        function test_renameEndsEditingAndRenames() {
            typeName("Window")
            verify(!chip.editing)
            compare(camera.ptzPosition().name(1), "Window")
        }

        function test_duplicateNameWarnsAndKeepsEditing() {
            typeName("Desk")
            var dialog = findChild(chip, "nameExistsDialog")
            tryCompare(dialog, "visible", true)
            verify(dialog.text.indexOf("Desk") === 0)
            verify(dialog.text.indexOf("already exists") > 0)
            compare(camera.ptzPosition().name(1), "Door")
            dialog.close()
            verify(findChild(chip, "nameField").focus)
            // The warning is a window of its own; the window manager gives the activation back.
            chip.Window.window.requestActivate()
            tryVerify(function() { return chip.editing })
            compare(chip.name, "Desk")
        }

        function test_contextMenuOffersTheHelpersWords() {
            var menu = findChild(chip, "chipMenu")
            mouseClick(chip, 10, 10, Qt.RightButton)
            tryCompare(menu, "opened", true)
            compare(menu.count, 3)
            compare([menu.itemAt(0).text, menu.itemAt(1).text, menu.itemAt(2).text], ["Rename", "Delete", "Update"])
            compare(menu.itemAt(0).height, 40)
            spy.target = chip
            spy.signalName = "delItem"
            mouseClick(menu.itemAt(1))
            compare(spy.count, 1)
            tryCompare(menu, "visible", false)

            mouseClick(chip, 10, 10, Qt.RightButton)
            tryCompare(menu, "opened", true)
            mouseClick(menu.itemAt(0))
            tryVerify(function() { return chip.editing })
        }

        function test_emptyChipOpensNoMenu() {
            chip.showPic = true
            mouseClick(chip, 10, 10, Qt.RightButton)
            wait(50)
            verify(!findChild(chip, "chipMenu").visible)
        }

        function test_blankNameIsRefused_data() {
            return [ { tag: "empty", text: "" }, { tag: "blank", text: "   " } ]
        }

        function test_blankNameIsRefused(data) {
            typeName(data.text)
            verify(chip.editing)
            verify(!findChild(chip, "nameExistsDialog").visible)
            compare(camera.ptzPosition().name(1), "Door")
            chip.finishEdit()
            verify(!chip.editing)
        }
    }
}
