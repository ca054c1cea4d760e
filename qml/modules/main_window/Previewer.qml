import QtQuick 2.14
import Webcam 1.0 as Webcam

// The main window's preview element. The beginner guide shows the mode buttons while it
// points at them, whether or not a camera is selected, and then hands them back.
Rectangle {
    id: root
    objectName: "Previewer"

    readonly property alias area: defCamera

    function setGuideModulesVisible(btnVisible) {
        defCamera.guideBtnVisible = btnVisible
    }

    function rebindingOfGuideModules() {
        defCamera.guideBtnVisible = Qt.binding(function() { return !!Webcam.Controller.camera })
    }

    // Grey where it can be seen: the opaque area covers it whole, and a fill under it would
    // be drawn again with every preview picture.
    color: defCamera.visible ? "transparent" : "grey"

    DefCamera {
        id: defCamera
        anchors.fill: parent
    }
}
