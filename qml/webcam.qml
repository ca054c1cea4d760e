import QtQuick 2.14
import QtQuick.Layouts 1.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import SystemTrayIcon 1.0
import "theme"
import "others/qml/helper.js" as Helper
import "modules/guide"
import "modules/main_window"
import "modules/others"
import "modules/preference" as Preference
import "modules/toolbar" as Toolbar

// The root of the program's QML: the main window, the toolbar window and the tray icon.
// The camera controller finds the windows by their object names.
Item {
    id: root

    // Whether the main window goes without the system frame, with its own window buttons;
    // main sets it from a build option.
    property bool frameless: typeof framelessMainWindow !== "undefined" && framelessMainWindow === true
    // The guide has a step once its first text arrives; before that it has no focus, last
    // step or end to ask about.
    property bool guideStarted: false

    function openToolbar() {
        if (Webcam.Previewer && Webcam.Previewer.onRecording) {
            popup.winState = "toolbar"
            return
        }
        mainWin.hide()
        toolbar.showToolbar(true)
        if (Webcam.Controller) Webcam.Controller.setCurUIMode(Webcam.Controller.Toolbar)
    }

    function openMainWin() {
        toolbar.showToolbar(false)
        mainWin.show()
        if (Webcam.Controller) Webcam.Controller.setCurUIMode(Webcam.Controller.MainWindow)
    }

    // The main window closed to the tray: the program goes on running there.
    function closeMainWinToTray() {
        mainWin.hide()
        trayIcon.showBalloonMsg()
        if (Webcam.Previewer) Webcam.Previewer.closePreview()
        if (Webcam.Controller) Webcam.Controller.setCurUIMode(Webcam.Controller.SystemTray)
    }

    // ---- Recording questions and their answers ----

    // The close request of the main window: refused; the window goes to the tray, after
    // asking first while a recording runs.
    function requestCloseMainWin() {
        if (Webcam.Previewer && Webcam.Previewer.onRecording)
            popup.winState = "closeMainWin"
        else
            closeMainWinToTray()
    }

    // record() toggles: a recording that ended while the question was shown must not be
    // started again by the answer. True when a recording was stopped.
    function stopRunningRecording(byButton) {
        if (!Webcam.Previewer || !Webcam.Previewer.onRecording)
            return false
        Webcam.Previewer.record(byButton)
        return true
    }

    // The confirmed exit quits once the stopped recording has finished its file (or
    // failed), at most after quitWaitTimer's interval.
    function exitConfirmed(reason) {
        var waiting = stopRunningRecording(false)
        if (Webcam.QmlHelper)
            Webcam.QmlHelper.quitApp(reason)
        if (reason === "preference")
            trayIcon.visible = false
        if (waiting)
            quitWaitTimer.start()
        else
            Qt.quit()
    }

    Timer {
        id: quitWaitTimer
        objectName: "quitWaitTimer"
        interval: 10000
        onTriggered: Qt.quit()
    }

    Connections {
        target: Webcam.Previewer
        enabled: quitWaitTimer.running
        // The previewer reports the end of the stopped recording (finished or failed).
        function onOnRecordingChanged() {
            if (!Webcam.Previewer.onRecording) {
                quitWaitTimer.stop()
                Qt.quit()
            }
        }
    }

    Connections {
        target: popup
        function onStopRecording(stop) {
            if (!stop)
                return
            root.stopRunningRecording(true)
            mainWin.hide()
            toolbar.showToolbar(true)
            if (Webcam.Controller)
                Webcam.Controller.setCurUIMode(Webcam.Controller.Toolbar)
        }
        function onExitApp(exit) {
            if (exit)
                root.exitConfirmed(popup.exitReason)
        }
        function onCloseMainWin(close) {
            if (!close)
                return
            root.stopRunningRecording(true)
            root.closeMainWinToTray()
        }
    }

    // Asks once per new client version whether usage data may be collected.
    Timer {
        id: collectUserDataTimer
        objectName: "collectUserDataTimer"
        interval: 300
        onTriggered: {
            if (Webcam.Settings && Webcam.Settings.shouldAskUserAboutCollectingData())
                popup.winState = "collectUserData"
        }
    }

    Window {
        id: mainWin
        objectName: "mainWin"
        width: 1280
        height: 718
        minimumWidth: 1136
        minimumHeight: 600
        color: "white"
        visible: true

        onVisibleChanged: {
            if (visible && Webcam.BeginnerGuide && Webcam.BeginnerGuide.enableBeginnerGuide()) {
                previewer.setGuideModulesVisible(true)
                beginnerGuide.visible = true
                Webcam.BeginnerGuide.start()
            } else {
                btnGuide.visible = false
                beginnerGuide.visible = false
                gestureGuide.visible = false
            }
            if (visible)
                collectUserDataTimer.start()
        }

        onVisibilityChanged: {
            if (Webcam.Controller)
                Webcam.Controller.setWinFrameless()
        }

        onClosing: {
            close.accepted = false
            root.requestCloseMainWin()
        }

        // ---- Frame: title strip, preview area and settings column ----
        flags: root.frameless ? (Qt.Window | Qt.FramelessWindowHint | Qt.WindowMinimizeButtonHint) : Qt.Window

        function toggleMaximized(restoreFullScreen) {
            var full = restoreFullScreen && mainWin.visibility === Window.FullScreen
            if (mainWin.visibility === Window.Maximized || full)
                mainWin.showNormal()
            else
                mainWin.showMaximized()
        }

        function updateToolbarEnabled() {
            if (loaderTopBar.item)
                loaderTopBar.item.toolbarEnabled = mainWin.visibility !== Window.FullScreen
                        && Webcam.Controller !== null && Webcam.Controller.camera !== null
        }

        Column {
            anchors.fill: parent

            Item {
                id: titleStrip
                width: parent.width
                height: 36

                // Under the bar: without a system frame a press on the strip moves the window
                // (by the window manager where it can) and a double click maximises or restores.
                MouseArea {
                    property point pressPoint
                    // "system" once the window manager moves the window, "manual" without one.
                    property string moveMode: ""
                    anchors.fill: parent
                    enabled: root.frameless
                    onPressed: {
                        pressPoint = Qt.point(mouse.x, mouse.y)
                        moveMode = ""
                    }
                    onPositionChanged: {
                        if (moveMode === "")
                            moveMode = mainWin.startSystemMove() ? "system" : "manual"
                        if (moveMode === "manual") {
                            mainWin.x += mouse.x - pressPoint.x
                            mainWin.y += mouse.y - pressPoint.y
                        }
                    }
                    onDoubleClicked: {
                        if (loaderTopBar.item)
                            loaderTopBar.item.maxClicked()
                    }
                }

                Loader {
                    id: loaderTopBar
                    anchors.fill: parent
                    onLoaded: {
                        if (root.frameless)
                            item.isMaximum = Qt.binding(function() {
                                return mainWin.visibility === Window.Maximized || mainWin.visibility === Window.FullScreen
                            })
                        mainWin.updateToolbarEnabled()
                    }
                }

                Component.onCompleted: loaderTopBar.source = root.frameless
                                       ? "qrc:/qml/qml/modules/main_window/TopBarWin.qml"
                                       : "qrc:/qml/qml/modules/main_window/TopBar.qml"
            }

            RowLayout {
                width: parent.width
                height: parent.height - titleStrip.height
                spacing: 0

                Previewer {
                    id: previewer
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    Rectangle {
                        id: toast
                        objectName: "toast"
                        width: toastText.implicitWidth + 40
                        height: 50
                        radius: 6
                        color: "black"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 60
                        visible: false

                        Text {
                            id: toastText
                            objectName: "toastText"
                            anchors.centerIn: parent
                            color: "#FFFFFF"
                            text: Webcam.Settings ? Webcam.ToastNotifier.toastDesc : ""
                            font.pixelSize: 18
                            font.bold: true
                            font.weight: Font.Black
                            font.family: Helper.isMacOS() ? "PingFang SC" : Theme.bodyFamily
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                }

                Settings {
                    id: settings
                    objectName: "settings"
                    Layout.preferredWidth: 320
                    Layout.maximumWidth: 320
                    Layout.fillHeight: true
                }
            }
        }

        Connections {
            target: loaderTopBar.item
            ignoreUnknownSignals: true
            function onShowToolbar() { root.openToolbar() }
            function onMinimizeToTrayIcon() { mainWin.hide() }
            function onMinClicked() { mainWin.showMinimized() }
            function onMaxClicked() { mainWin.toggleMaximized(true) }
            function onCloseClicked() { mainWin.close() }
            function onTitleDoubleClicked() { mainWin.toggleMaximized(false) }
        }

        Connections {
            target: Webcam.Controller
            function onCameraChanged() { mainWin.updateToolbarEnabled() }
        }

        // ---- end of frame ----

        BtnGuide {
            id: btnGuide
            objectName: "btnGuide"
            visible: false
            y: mainWin.height - 374

            readonly property var guideCentres: ({
                "whiteboard": 458, "overheadShot": 515, "verticalScreen": 548, "deskview": 584
            })

            // Under the mode button of that name.
            function setPosition(name) {
                if (guideCentres[name] === undefined)
                    return
                x = guideCentres[name] - width / 2
                state = name
            }

            function play() {
                if (!visible)
                    visible = true
                setSource()
            }

            onVisibleChanged: {
                if (visible && gestureGuide.visible) {
                    gestureGuide.play(-1, false)
                    gestureGuide.close()
                }
            }
        }

        BeginnerGuide {
            id: beginnerGuide
            objectName: "beginnerGuide"
            anchors.fill: parent
            visible: false
            started: root.guideStarted
            focusItem: root.guideStarted && Webcam.BeginnerGuide ? Webcam.BeginnerGuide.focusItem : Qt.rect(0, 0, 0, 0)
        }
    }

    Toolbar.Toolbar {
        id: toolbar
        objectName: "toolbar"
        visible: false
        onShowMainWin: root.openMainWin()
    }

    GestureGuide {
        id: gestureGuide
        objectName: "gestureGuide"
        visible: root.guideStarted && Webcam.BeginnerGuide ? Webcam.BeginnerGuide.isGuideFinished : false
        x: mainWin.visible ? mainWin.x + 20 : (Screen.desktopAvailableWidth - 280) / 2
        y: mainWin.visible ? mainWin.y + mainWin.height - height - 20 : (Screen.desktopAvailableHeight - height) / 2

        onVisibleChanged: {
            if (visible && btnGuide.visible)
                btnGuide.visible = false
            if (Webcam.QmlHelper)
                Webcam.QmlHelper.reportGestureGuideVisibleChangeEvent(visible)
        }
    }

    // The shared popup, centred on the main window (180 px left of its middle) each time it
    // shows or hides there. Its page "hotkey" holds the program's hotkey manager.
    Preference.DefPopup {
        id: popup
        objectName: "popup"
        onVisibleChanged: {
            if (mainWin.visible) {
                x = mainWin.x + (mainWin.width - width) / 2 - 180
                y = mainWin.y + (mainWin.height - height) / 2
            }
        }
    }

    SystemTrayIcon {
        id: trayIcon
        objectName: "trayIcon"
        visible: true
        onShowMainWindowChanged: root.openMainWin()
        onShowToolbarChanged: root.openToolbar()
        onShowSettingsChanged: popup.winState = "software settings"
        // Sent only while a recording runs; the icon stays as it is.
        onQuitAppToggled: {
            popup.exitReason = "system_tray"
            popup.winState = "exitFromApp"
        }
    }

    Connections {
        target: Webcam.BeginnerGuide
        function onTextChanged() { root.guideStarted = true }
        function onIsGuideFinishedChanged() {
            if (Webcam.BeginnerGuide.isGuideFinished) {
                beginnerGuide.visible = false
                previewer.setGuideModulesVisible(Webcam.Controller && Webcam.Controller.camera !== null)
                previewer.rebindingOfGuideModules()
            } else {
                beginnerGuide.visible = true
            }
        }
    }

    Connections {
        target: Webcam.Settings
        function onCurLanguageChanged() {
            trayIcon.translate()
            if (Webcam.Controller && Webcam.Controller.camera) Webcam.Controller.camera.translate()
            if (Webcam.Previewer) Webcam.Previewer.translate()
        }
    }

    UpdateVersionInfoWin {
        id: appUpdateWin
        objectName: "appUpdateWin"
        isAppUpdate: true
    }

    // An important client release opens its window, unless the user postponed it lately.
    Connections {
        target: Webcam.AppUpgradeTask
        function onImportantUpdateChanged() {
            appUpdateWin.visible = Webcam.AppUpgradeTask.importantUpdate
        }
    }

    // ---- Firmware update windows ----

    UpdateVersionInfoWin {
        id: firmwareUpdateWin
        objectName: "firmwareUpdateWin"
        isAppUpdate: false
        onOkClicked: {
            var camera = Webcam.Controller ? Webcam.Controller.camera : null
            if (!camera)
                return
            firmwareUpdateWin.close()
            firmwareDownloadProgress.upgradeTask = camera.upgradeTask
            firmwareDownloadProgress.init()
            firmwareDownloadProgress.show()
        }
    }

    FirmwareUpdateProgress {
        id: firmwareDownloadProgress
        objectName: "firmwareDownloadProgress"
    }

    // An important update is flashed as soon as its download is there, whoever started the
    // download: the progress window is on screen first, so the user is told to keep the
    // camera plugged in before anything is sent to it.
    function firmwareDownloaded(task) {
        if (!task || task.importantUpdate !== true)
            return
        firmwareDownloadProgress.showAndUpgrade(task)
    }

    // ---- Toast: each shows for 2000 ms from the first one; a second toast in that time
    // replaces the text without restarting the time ----

    Timer {
        id: toastTimer
        objectName: "toastTimer"
        interval: 2000
        onTriggered: toast.visible = false
    }

    Connections {
        target: Webcam.ToastNotifier
        function onToastDescChanged() {
            toast.visible = true
            if (!toastTimer.running)
                toastTimer.start()
        }
    }

    // ---- Errors shown in the popup ----

    Connections {
        target: Webcam.Previewer
        function onRecordErrorOccurred(errStr) {
            popup.setRecordErrText(errStr)
            popup.winState = "recordingError"
        }
    }

    // The current camera's own signals.
    Connections {
        target: Webcam.Controller ? Webcam.Controller.camera : null
        ignoreUnknownSignals: true
        function onEnterVideoModeFailed(video_mode) {
            popup.winState = video_mode === 1 ? "whiteboardModeError" : "deskviewModeError"
        }
        function onImportantUpdateChanged() {
            var task = Webcam.Controller.camera.upgradeTask
            firmwareUpdateWin.visible = !!task && task.importantUpdate === true
        }
        function onDownloadFinished() {
            root.firmwareDownloaded(Webcam.Controller.camera.upgradeTask)
        }
    }

    Connections {
        target: Webcam.Controller
        function onCameraChanged() {
            if (!Webcam.Controller.camera)
                firmwareUpdateWin.close()
        }
    }
}
