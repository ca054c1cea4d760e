import QtQuick 2.14
import QtTest 1.14
import "../../qml/def" as Def
import "../../qml/others/qml/helper.js" as Helper

// The hotkey row's key field and the key helpers of the screens.
Item {
    width: 400
    height: 200

    Def.DefHotKeyEditor {
        id: field
        x: 20
        y: 20
        width: 234
        readOnly: true
        text: "Alt + T"
    }

    Item {
        id: elsewhere
        focus: true
    }

    TestCase {
        name: "DefHotKeyEditor"
        when: windowShown

        function init() {
            field.text = "Alt + T"
            elsewhere.forceActiveFocus()
        }

        function test_grammar_data() {
            return [
                {tag: "letter", text: "Alt + T", valid: true},
                {tag: "two modifiers", text: "Ctrl + Alt + 1", valid: true},
                {tag: "three in any order", text: "Alt + Shift + Ctrl + Down", valid: true},
                {tag: "plus", text: "Alt + +", valid: true},
                {tag: "minus", text: "Ctrl + -", valid: true},
                {tag: "arrow", text: "Shift + Left", valid: true},
                {tag: "no modifier", text: "T", valid: false},
                {tag: "small letter", text: "Alt + t", valid: false},
                {tag: "function key", text: "Alt + F1", valid: false},
                {tag: "no blanks", text: "Alt+T", valid: false},
                {tag: "no token", text: "Alt + ", valid: false},
                {tag: "four prefixes", text: "Ctrl + Shift + Alt + Alt + A", valid: false},
                {tag: "two tokens", text: "Alt + TT", valid: false},
                {tag: "empty", text: "", valid: false},
            ]
        }

        function test_grammar(data) {
            compare(field.reg.test(data.text), data.valid)
        }

        function test_keyCode2String_data() {
            return [
                {tag: "0", code: Qt.Key_0, token: "0"},
                {tag: "9", code: Qt.Key_9, token: "9"},
                {tag: ")", code: Qt.Key_ParenRight, token: "0"},
                {tag: "!", code: Qt.Key_Exclam, token: "1"},
                {tag: "@", code: Qt.Key_At, token: "2"},
                {tag: "#", code: Qt.Key_NumberSign, token: "3"},
                {tag: "$", code: Qt.Key_Dollar, token: "4"},
                {tag: "%", code: Qt.Key_Percent, token: "5"},
                {tag: "^", code: Qt.Key_AsciiCircum, token: "6"},
                {tag: "&", code: Qt.Key_Ampersand, token: "7"},
                {tag: "*", code: Qt.Key_Asterisk, token: "8"},
                {tag: "(", code: Qt.Key_ParenLeft, token: "9"},
                {tag: "A", code: Qt.Key_A, token: "A"},
                {tag: "Z", code: Qt.Key_Z, token: "Z"},
                {tag: "Left", code: Qt.Key_Left, token: "Left"},
                {tag: "Up", code: Qt.Key_Up, token: "Up"},
                {tag: "Right", code: Qt.Key_Right, token: "Right"},
                {tag: "Down", code: Qt.Key_Down, token: "Down"},
                {tag: "-", code: Qt.Key_Minus, token: "-"},
                {tag: "=", code: Qt.Key_Equal, token: "+"},
                {tag: "+", code: Qt.Key_Plus, token: "+"},
                {tag: "F1", code: Qt.Key_F1, token: undefined},
                {tag: "Space", code: Qt.Key_Space, token: undefined},
                {tag: "Alt", code: Qt.Key_Alt, token: undefined},
            ]
        }

        function test_keyCode2String(data) {
            compare(Helper.keyCode2String(data.code), data.token)
        }

        function test_isMacOS() {
            compare(Helper.isMacOS(), Qt.platform.os === "osx")
        }

        function test_placeholder_follows_the_focus() {
            compare(field.placeholderText, "Click to edit")
            mouseClick(field)
            verify(field.activeFocus, "a read-only field takes the focus on a click")
            compare(field.placeholderText, "Key in shortcut")
            compare(field.background.border.width, 0, "no border while read-only")
        }

        function test_backspace_release_clears_and_other_keys_do_not() {
            mouseClick(field)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Delete)
            compare(field.text, "Alt + T")
            keyPress(Qt.Key_Backspace)
            compare(field.text, "Alt + T", "on the release, not the press")
            keyRelease(Qt.Key_Backspace)
            compare(field.text, "")
        }
    }
}
