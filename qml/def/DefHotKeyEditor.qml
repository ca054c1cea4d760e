import QtQuick 2.14
import QtQuick.Controls 2.14

// The key field of a hotkey row: it shows the key and lets the user clear it with
// Backspace; it records no new combination.
TextField {
    id: root

    // One to three modifier prefixes, then one key token.
    property var reg: /^((Ctrl\s\+\s)|(Shift\s\+\s)|(Alt\s\+\s)){1,3}([A-Z0-9]|(Left|Up|Down|Right|(\+)|(-)))$/

    placeholderText: activeFocus ? qsTr("Key in shortcut") : qsTr("Click to edit")
    selectByMouse: false
    font.pixelSize: 14

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: 6
        color: "transparent"
        border.width: root.enabled && root.activeFocus && !root.readOnly ? 1 : 0
        border.color: "#515157"
    }

    // Read-only fields take the focus too, so Backspace reaches them.
    onPressed: forceActiveFocus()

    Keys.onReleased: {
        if (event.key === Qt.Key_Backspace)
            text = ""
    }

    // Typed text that is no key text is taken back; clearing with Backspace stays.
    onTextEdited: {
        if (text !== "" && !reg.test(text))
            undo()
    }
}
