import QtQuick 2.14
import QtQuick.Window 2.14
import "modules/preference" as Preference

// The root of the program's QML: the main window and the toolbar window. The camera
// controller finds them by their object names.
Item {
    id: root

    // Its hotkey manager keeps the global hotkeys registered from the loading of the QML on;
    // the preferences popup shows the page once that popup exists.
    Preference.HotKeySettings {
        id: hotKeySettings
        visible: false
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
