import QtQuick 2.14
import QtQuick.Window 2.14
import HotkeyManager 1.0

// The root of the program's QML: the main window and the toolbar window. The camera
// controller finds them by their object names.
Item {
    id: root

    // Keeps the global hotkeys registered from the loading of the QML on; the hotkey page of
    // the preferences takes it over once that page exists.
    HotkeyManager {
        id: hotkeyManager
    }

    Window {
        id: mainWin
        objectName: "mainWin"
        width: 1280
        height: 718
        minimumWidth: 1136
        minimumHeight: 600
        color: "white"
        visible: true
    }

    Item {
        id: toolbar
        objectName: "toolbar"

        Window {
            id: bar
            objectName: "bar"
            width: 736
            height: 88
            visible: false
        }
    }
}
