import QtQuick 2.14
import QtQuick.Window 2.14

// One window that says when it has drawn its first frame.
Window {
    property bool drawn: false

    width: 320
    height: 200
    visible: true

    Rectangle {
        anchors.fill: parent
        color: "steelblue"
    }

    onFrameSwapped: {
        if (drawn)
            return
        drawn = true
        console.log("first window frame drawn")
    }
}
