.pragma library

// Helpers shared by the screens.

function isMacOS() {
    return Qt.platform.os === "osx"
}

// The digit each shifted symbol shares a key with on a US layout.
var shiftedDigits = {}
shiftedDigits[Qt.Key_ParenRight] = "0"
shiftedDigits[Qt.Key_Exclam] = "1"
shiftedDigits[Qt.Key_At] = "2"
shiftedDigits[Qt.Key_NumberSign] = "3"
shiftedDigits[Qt.Key_Dollar] = "4"
shiftedDigits[Qt.Key_Percent] = "5"
shiftedDigits[Qt.Key_AsciiCircum] = "6"
shiftedDigits[Qt.Key_Ampersand] = "7"
shiftedDigits[Qt.Key_Asterisk] = "8"
shiftedDigits[Qt.Key_ParenLeft] = "9"

var arrows = {}
arrows[Qt.Key_Left] = "Left"
arrows[Qt.Key_Up] = "Up"
arrows[Qt.Key_Right] = "Right"
arrows[Qt.Key_Down] = "Down"

// The key token of a Qt key code, undefined for keys that are no token.
function keyCode2String(code) {
    if (code >= Qt.Key_0 && code <= Qt.Key_9)
        return String.fromCharCode(code)
    if (code >= Qt.Key_A && code <= Qt.Key_Z)
        return String.fromCharCode(code)
    if (shiftedDigits[code] !== undefined)
        return shiftedDigits[code]
    if (arrows[code] !== undefined)
        return arrows[code]
    if (code === Qt.Key_Minus)
        return "-"
    if (code === Qt.Key_Equal || code === Qt.Key_Plus)
        return "+"
    return undefined
}
