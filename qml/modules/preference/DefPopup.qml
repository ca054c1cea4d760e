import QtQuick 2.14
import QtQuick.Window 2.14
import "../../theme"

// The shared modal popup: a screen opens a page by naming it in winState and hears the
// answer through the signals.
Window {
    id: root

    property string winState: "hide"
    property string recordErrText: ""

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

    // The page's answer; every answer closes the page.
    function answer(ok) {
        var page = winState
        winState = "hide"
        if (page === "toolbar")
            stopRecording(ok)
        else if (page === "exitFromApp")
            exitApp(ok)
        else if (page === "closeMainWin")
            closeMainWin(ok)
        else if (page === "vertical mode")
            verticalChanged(ok)
        else if (page === "setStartupParamsToCamera")
            setStartupParamsChanged(false)
        else if (page === "autoTrackingByCamera")
            trackingByCameraConfirmed()
        else if (page === "smartAdjustment")
            smartAdjustmentConfirmed()
    }

    width: 352
    height: 160
    flags: Qt.Dialog | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    modality: Qt.ApplicationModal
    color: "transparent"
    visible: false

    onWinStateChanged: {
        if (winState === "hide") {
            hide()
            return
        }
        show()
        showPopup()
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.white

        Text {
            x: 20
            y: 20
            width: parent.width - 40
            wrapMode: Text.WordWrap
            text: root.winState === "recordingError" ? root.recordErrText : ""
            font.pixelSize: 15
            color: Theme.textSecondary
        }

        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20
            spacing: 12
            Rectangle {
                objectName: "cancelButton"
                width: 64
                height: 32
                radius: 6
                color: Theme.fillLight
                Image {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    source: "qrc:/image/close"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.answer(false)
                }
            }
            Rectangle {
                objectName: "okButton"
                width: 64
                height: 32
                radius: 6
                color: Theme.textPrimary
                Text {
                    anchors.centerIn: parent
                    text: "\u2713"
                    color: Theme.white
                    font.pixelSize: 16
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.answer(true)
                }
            }
        }
    }
}
