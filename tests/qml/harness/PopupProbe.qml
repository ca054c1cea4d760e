import QtQuick 2.14

// A stand-in screen that reaches the host's popup and gesture guide by id.
Item {
    property bool answered: false

    function ask(state) {
        popup.winState = state
    }

    function showGuide() {
        gestureGuide.visible = true
    }

    Connections {
        target: popup
        function onVerticalChanged(okClicked) {
            answered = okClicked
        }
    }
}
