import QtQuick 2.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import "../../def" as Def
import "../../theme"

// The one shared modal popup: the preferences, the hotkey page and every question and
// notice. A screen opens a page by assigning its state name to `winState` and hears the
// answer through the signals below.
Window {
    id: root

    property alias winState: content.state
    // The page shown now (kept while hidden, so the window keeps its size).
    property Item page: null
    property string recordErrText: ""
    // Who asked to quit on the "exitFromApp" page: "system_tray" or "preference"; the
    // confirmed quit reports it.
    property string exitReason: "system_tray"
    property alias softwareSettings: softwareSettings
    property alias hotKeySettings: hotKeySettings
    property alias messageBox: messageBox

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

    // Pages that stay when the user activates another application; the others close.
    readonly property var statesKeptOnFocusLoss: ["software settings", "hotkey", "vertical mode",
                                                   "setStartupParamsToCamera", "collectUserData"]

    // The message-box pages: texts (catalogue keys) and buttons. A missing okText is "OK";
    // cancel: false hides the cancel button.
    function messageOf(state) {
        switch (state) {
        case "factory settings":
            return { description: qsTr("Do you want to restore the initial Settings?"),
                     okText: qsTr("Factory Reset"), red: true }
        case "vertical mode":
            return { description: qsTr("This mode is not recommended for use with video conferencing software. 9:16 orientation and 50/60fps must be activated from your desired live streaming software.") }
        case "toolbar":
            return { description: qsTr("Switching to Toolbar will quit recording, are you sure to continue?") }
        case "exitFromApp":
            return { description: qsTr("Exiting the application will quit recording, are you sure to continue?") }
        case "closeMainWin":
            return { description: qsTr("Closing Main Window will quit recording, are you sure to continue?") }
        case "setStartupParamsToCamera":
            return { description: qsTr("This function needs to be upgraded to firmware 1.1.2.x or above to use, please get the latest firmware version on the 'More Settings' page"),
                     cancel: false }
        case "recordingError":
            return { description: recordErrText, cancel: false }
        case "whiteboardModeError":
            return { description: qsTr("Failed to enter Whiteboard mode!"), cancel: false, donotRemind: true }
        case "deskviewModeError":
            return { description: qsTr("DeskView dewarp failed."), cancel: false, donotRemind: true }
        case "cameraLog":
            return { title: qsTr("Ready to reboot Orlo to enter read only USB flash drive mode"),
                     description: qsTr("Please copy the contents of the LOG folder in the disk named 'ZENTAVIX' and send it to the Zentavix customer service staff to help you solve the problem") }
        case "autoTrackingByCamera":
            return { description: qsTr("This function needs to be upgraded to firmware 1.1.4.x or above to use, please get the latest firmware version on the 'More Settings' page"),
                     cancel: false }
        case "smartAdjustment":
            return { description: qsTr("This function needs to be upgraded to firmware 1.3.1.x or above to use, please get the latest firmware version on the 'More Settings' page"),
                     cancel: false }
        case "collectUserData":
            return { title: qsTr("Are you willing to help us improve our user experience?"),
                     description: qsTr("Provide us with software usage data that does not contain any personal information, so that we can improve user experience"),
                     okText: qsTr("Agree") }
        }
        return null
    }

    readonly property var message: messageOf(winState)

    function pageOf(state) {
        if (state === "software settings")
            return softwareSettings
        if (state === "hotkey")
            return hotKeySettings
        return messageOf(state) ? messageBox : null
    }

    function camera() {
        return Webcam.Controller ? Webcam.Controller.camera : null
    }

    // The user's answer on a message-box page: "ok", "cancel" or "close" (the close
    // button, which acts like cancel).
    function answer(kind) {
        var state = winState
        var ok = kind === "ok"
        switch (state) {
        case "factory settings":
            if (ok && camera())
                camera().resetCameraSettings()
            winState = "hide"
            break
        case "vertical mode":
            if (ok && camera())
                camera().enableVerticalMode = true
            winState = "hide"
            verticalChanged(ok)
            break
        case "toolbar":
            stopRecording(ok)
            winState = "hide"
            break
        case "exitFromApp":
            exitApp(ok)
            winState = "hide"
            break
        case "closeMainWin":
            closeMainWin(ok)
            winState = "hide"
            break
        case "setStartupParamsToCamera":
            winState = "hide"
            setStartupParamsChanged(false)
            break
        case "whiteboardModeError":
        case "deskviewModeError":
            var ignore = ok && messageBox.donotRemindChecked
            winState = "hide"
            if (ignore && Webcam.Settings) {
                if (state === "whiteboardModeError")
                    Webcam.Settings.setIgnoreWhiteboardError()
                else
                    Webcam.Settings.setIgnoreDeskViewError()
            }
            break
        case "cameraLog":
            if (ok && camera())
                camera().enterReadOnlyStorageMode()
            winState = "hide"
            break
        case "autoTrackingByCamera":
            winState = "hide"
            trackingByCameraConfirmed()
            break
        case "smartAdjustment":
            winState = "hide"
            smartAdjustmentConfirmed()
            break
        case "collectUserData":
            if (Webcam.Settings)
                Webcam.Settings.enableReportData = ok
            if (Webcam.QmlHelper)
                Webcam.QmlHelper.reportWhetherAllowDataCollectionEvent(false, ok)
            winState = "hide"
            break
        default:
            winState = "hide"
        }
    }

    // Another application took the focus: the page closes without an answer, except those
    // kept; the two firmware notices give their only answer, so the switch they stand for
    // does not stay on while its feature is off.
    function dismissOnFocusLoss() {
        var state = winState
        if (state === "hide" || statesKeptOnFocusLoss.indexOf(state) >= 0)
            return
        winState = "hide"
        if (state === "autoTrackingByCamera")
            trackingByCameraConfirmed()
        else if (state === "smartAdjustment")
            smartAdjustmentConfirmed()
    }

    // The page shown, as far as answers go: "hide" once it was answered or dismissed.
    property string shownState: "hide"

    // A page replaced by another before the user answered it answers "cancel", so the
    // switch or question it stands for goes back to what it was.
    function answerReplaced(state) {
        switch (state) {
        case "vertical mode":
            verticalChanged(false)
            break
        case "toolbar":
            stopRecording(false)
            break
        case "exitFromApp":
            exitApp(false)
            break
        case "closeMainWin":
            closeMainWin(false)
            break
        case "setStartupParamsToCamera":
            setStartupParamsChanged(false)
            break
        case "autoTrackingByCamera":
            trackingByCameraConfirmed()
            break
        case "smartAdjustment":
            smartAdjustmentConfirmed()
            break
        case "collectUserData":
            if (Webcam.Settings)
                Webcam.Settings.enableReportData = false
            if (Webcam.QmlHelper)
                Webcam.QmlHelper.reportWhetherAllowDataCollectionEvent(false, false)
            break
        }
    }

    function enterState(state) {
        var previous = shownState
        shownState = state
        if (state === "hide") {
            root.hide()
            return
        }
        if (previous !== "hide")
            answerReplaced(previous)
        page = pageOf(state)
        messageBox.donotRemindChecked = false
        if (state === "software settings" && Webcam.Previewer)
            Webcam.Previewer.detectAudioDevice()
        if (state === "collectUserData" && Webcam.QmlHelper)
            Webcam.QmlHelper.reportShowAboutCollectionWinEvent(false)
        root.show()
        root.raise()
        root.requestActivate()
        showPopup()
    }

    width: page ? page.width : 352
    height: page ? page.height : 596
    flags: Qt.Dialog | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    modality: Qt.ApplicationModal
    color: "transparent"
    visible: false

    onActiveChanged: {
        if (!active && visible)
            dismissOnFocusLoss()
    }

    Item {
        id: content
        objectName: "popupContent"
        anchors.fill: parent
        state: "hide"
        clip: true

        onStateChanged: root.enterState(state)

        states: [
            State { name: "hide" },
            State { name: "software settings" },
            State { name: "hotkey" },
            State { name: "factory settings" },
            State { name: "vertical mode" },
            State { name: "toolbar" },
            State { name: "exitFromApp" },
            State { name: "closeMainWin" },
            State { name: "setStartupParamsToCamera" },
            State { name: "recordingError" },
            State { name: "whiteboardModeError" },
            State { name: "deskviewModeError" },
            State { name: "cameraLog" },
            State { name: "autoTrackingByCamera" },
            State { name: "smartAdjustment" },
            State { name: "collectUserData" }
        ]

        // Dragging the window: a press remembers the point, a move shifts by the difference.
        MouseArea {
            property point pressPoint
            anchors.fill: parent
            onPressed: pressPoint = Qt.point(mouse.x, mouse.y)
            onPositionChanged: {
                root.x += mouse.x - pressPoint.x
                root.y += mouse.y - pressPoint.y
            }
        }

        SoftwareSettings {
            id: softwareSettings
            objectName: "softwareSettings"
            visible: root.page === softwareSettings
            onClosed: root.winState = "hide"
        }

        HotKeySettings {
            id: hotKeySettings
            objectName: "hotKeySettings"
            visible: root.page === hotKeySettings
            onClosed: root.winState = "hide"
        }

        Def.DefMessageBox {
            id: messageBox
            objectName: "messageBox"
            visible: root.page === messageBox
            titleStr: root.message && root.message.title ? root.message.title : ""
            description: root.message ? root.message.description : ""
            okText: root.message && root.message.okText ? root.message.okText : qsTr("OK")
            cancelText: qsTr("Cancel")
            cancelVisible: !root.message || root.message.cancel !== false
            donotRemindVisible: root.message ? root.message.donotRemind === true : false
            okColor: root.message && root.message.red ? "#F53D3D" : "#1F1F29"
            okColorHover: root.message && root.message.red ? "#FA6964" : "#4E5161"
            okColorPress: root.message && root.message.red ? "#F53D3D" : "#1F1F29"
            okColorDisable: root.message && root.message.red ? "#FFB6AD" : "#8D9099"
            onOkClicked: root.answer("ok")
            onCancelClicked: root.answer("cancel")
        }
    }
}
