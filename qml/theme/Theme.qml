pragma Singleton
import QtQuick 2.14

// The palette and the font families of every screen. Fonts are named here and nowhere
// else; their files are in the program's resources (":/font/..."). Body text uses Noto Sans
// CJK SC (regular and bold; a medium weight takes the regular face). The Latin face of the
// original design is not free: Lato stands in, the free face whose semibold labels fit the
// settings tabs.
QtObject {
    readonly property string latinFamily: "Lato"
    readonly property string bodyFamily: "Noto Sans CJK SC"

    readonly property color textPrimary: "#1F1F29"     // primary text, dark buttons, selected preset
    readonly property color textLabel: "#262629"
    readonly property color textSecondary: "#4E5161"   // also the hover of dark buttons
    readonly property color textCaption: "#B6B6C0"     // inactive tabs, value captions
    readonly property color textDescription: "#76767F"
    readonly property color textDisabledGrey: "#BDBEBF"
    readonly property color textSliderLabel: "#515157"
    readonly property color fillLight: "#F2F3F5"       // light fills, hover
    readonly property color fillPressed: "#E9E9EB"     // pressed, open combo, current entry
    readonly property color textDisabled: "#CED0D6"    // also a pressed secondary button
    readonly property color separator: "#EBEBED"       // separators, unchecked borders
    readonly property color fillDisabled: "#F7F8FA"
    readonly property color accent: "#FFD000"          // switch on, slider fill, marks
    readonly property color accentDisabled: "#FAE88C"
    readonly property color switchOff: "#D2D2D6"
    readonly property color shadow: "#19000000"
    readonly property color white: "#FFFFFF"

    // A picture path as the screens write it ("/image/x", ":/image/x" or "qrc:/image/x")
    // as a resource URL, so it resolves the same from a file-system or a resource component.
    function image(path) {
        var text = String(path)
        if (text === "" || text.indexOf("qrc:") === 0 || text.indexOf("file:") === 0)
            return text
        if (text.charAt(0) === ":")
            return "qrc" + text
        if (text.charAt(0) === "/")
            return "qrc:" + text
        return text
    }
}
