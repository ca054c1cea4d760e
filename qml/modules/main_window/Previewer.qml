import QtQuick 2.14
import Webcam 1.0 as Webcam

// The main window's preview element.
Rectangle {
    id: root
    objectName: "Previewer"

    property bool guideBtnVisible: false

    function setGuideModulesVisible(btnVisible) {
        guideBtnVisible = btnVisible
    }

    function rebindingOfGuideModules() {
        guideBtnVisible = Qt.binding(function() { return Webcam.Controller && Webcam.Controller.camera !== null })
    }

    color: "#F2F3F5"
}
