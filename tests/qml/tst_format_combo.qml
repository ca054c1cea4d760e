import QtQuick 2.14
import QtTest 1.14
import "../../qml/def" as Def

// The format pill: its list opens above it, 32-pixel rows, at most 160 high and then
// scrolling; its look while closed, open and disabled.
Item {
    id: scene
    width: 400
    height: 500

    QtObject { id: f1; property string name: "3840x2160" }
    QtObject { id: f2; property string name: "1920x1080" }
    QtObject { id: f3; property string name: "1280x720" }
    QtObject { id: f4; property string name: "1080x1920" }
    QtObject { id: f5; property string name: "736x1280" }
    QtObject { id: f6; property string name: "640x360" }

    Component {
        id: comboComponent
        Def.DefFormatCombo {
            x: 100
            y: 400
            width: 120
            height: 44
            textRole: "name"
        }
    }

    TestCase {
        name: "FormatCombo"
        when: windowShown

        function test_listHeight_data() {
            return [
                { tag: "four entries", model: [f1, f2, f3, f4], height: 144, scrolls: false },
                { tag: "six entries", model: [f1, f2, f3, f4, f5, f6], height: 160, scrolls: true }
            ]
        }

        function test_listHeight(data) {
            var combo = createTemporaryObject(comboComponent, scene, { model: data.model })
            compare(combo.displayText, data.model[0].name)
            combo.popup.open()
            tryCompare(combo.popup, "opened", true)
            var list = combo.popup.contentItem
            compare(combo.popup.height, data.height)
            compare(combo.popup.width, combo.width)
            compare(combo.popup.y, -data.height - 12, "opens above with a 12 pixel gap")
            compare(list.itemAtIndex(0).height, 32)
            compare(list.contentHeight, data.model.length * 32)
            compare(list.contentHeight > list.height, data.scrolls)
            combo.popup.close()
        }

        function test_look() {
            var combo = createTemporaryObject(comboComponent, scene, { model: [f1, f2] })
            var background = findChild(combo, "comboBackground")
            var text = findChild(combo, "comboText")
            var arrow = findChild(combo, "comboArrow")
            tryVerify(function() { return Qt.colorEqual(background.color, "#4E5161") })
            compare(background.opacity, 0.8)
            verify(Qt.colorEqual(text.color, "#FFFFFF"))
            verify(String(arrow.source).indexOf("combo_arrow.svg") >= 0)

            combo.popup.open()
            tryCompare(combo.popup, "opened", true)
            tryVerify(function() { return Qt.colorEqual(background.color, "#FFFFFF") }, 1000)
            compare(background.opacity, 1)
            verify(Qt.colorEqual(text.color, "#4E5161"))
            verify(String(arrow.source).indexOf("combo_arrow_expend.svg") >= 0)
            combo.popup.close()
            tryCompare(combo.popup, "visible", false)

            combo.enabled = false
            verify(Qt.colorEqual(text.color, "#CED0D6"))
            tryVerify(function() { return Qt.colorEqual(background.color, "#4E5161") }, 1000)
        }
    }
}
