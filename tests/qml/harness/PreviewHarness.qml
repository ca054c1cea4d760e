import QtQuick 2.14

// Hosts a preview area the way the windows do: the area's file is loaded here, so the
// main window's button guide it reaches by its id, `btnGuide`, is the stand-in below,
// which records each guide it was asked to play.
Item {
    id: harness

    property alias source: loader.source
    readonly property alias area: loader.item
    readonly property alias btnGuide: btnGuide

    width: 960
    height: 600

    QtObject {
        id: btnGuide

        property string state: "null"
        // The guides played, oldest first.
        property var played: []

        function setPosition(name) {
            state = name
        }

        function play() {
            played = played.concat([state])
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
    }
}
