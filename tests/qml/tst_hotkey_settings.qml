import QtQuick 2.14
import QtQuick.Controls 2.14
import QtTest 1.14
import "../../qml/modules/preference" as Preference

// Row names of the "Hot Key" page: a name wider than its label is elided and shows the
// whole name in a tool tip.
Item {
    width: 600
    height: 600

    Preference.HotKeySettings {
        id: page
    }

    TestCase {
        name: "HotKeySettings"
        when: windowShown

        function test_long_names_are_elided_and_show_a_tool_tip() {
            var short_name = findChild(page, "hotkeyName0")
            compare(short_name.text, "Tracking")
            verify(!short_name.truncated)
            mouseMove(short_name, 5, 5)
            verify(!short_name.ToolTip.visible)

            var long_name = findChild(page, "hotkeyName1")
            long_name.text = "A name of a hotkey far longer than its label can show"
            verify(long_name.truncated)
            verify(!long_name.ToolTip.visible)
            mouseMove(long_name, 5, 5)
            tryCompare(long_name.ToolTip, "visible", true)
            compare(long_name.ToolTip.text, long_name.text)
            mouseMove(page, 5, 5)
            tryCompare(long_name.ToolTip, "visible", false)
        }

        function test_close_button_closes() {
            var closed = 0
            page.closed.connect(function() { ++closed })
            mouseClick(findChild(page, "closeButton"))
            compare(closed, 1)
        }
    }
}
