import QtQuick 2.14

// Hosts a screen the way the root file does: the screen's file is loaded here, so the ids
// the screens reach without importing them, `popup` and `gestureGuide`, resolve to the
// stand-ins below. The popup records every page it was asked for and answers on demand.
Item {
    id: harness

    property alias source: loader.source
    readonly property alias panel: loader.item
    readonly property alias popup: popup
    readonly property alias gestureGuide: gestureGuide

    width: 640
    height: 720

    QtObject {
        id: popup

        property string winState: "hide"
        // Every state the popup was put in, oldest first.
        property var requested: []
        property string recordErrText: ""
        property string exitReason: "system_tray"

        signal stopRecording(bool stop)
        signal exitApp(bool exit)
        signal closeMainWin(bool close)
        signal verticalChanged(bool okClicked)
        signal setStartupParamsChanged(bool okClicked)
        signal trackingByCameraConfirmed()
        signal smartAdjustmentConfirmed()
        signal showPopup()

        function setRecordErrText(err) {
            recordErrText = err
        }

        onWinStateChanged: {
            requested = requested.concat([winState])
            if (winState !== "hide")
                showPopup()
        }
    }

    Item {
        id: gestureGuide
        visible: false
    }

    Loader {
        id: loader
        anchors.fill: parent
    }
}
