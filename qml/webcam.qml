import QtQuick 2.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import SystemTrayIcon 1.0
import "modules/guide"
import "modules/others"
import "modules/preference" as Preference

// The root of the program's QML: the main window, the toolbar window and the tray icon.
// The camera controller finds the windows by their object names.
Item {
    id: root

    // Its hotkey manager keeps the global hotkeys registered from the loading of the QML on;
    // the preferences popup shows the page once that popup exists.
    Preference.HotKeySettings {
        id: hotKeySettings
        visible: false
    }

    function openToolbar() {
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
                beginnerGuide.visible = true
                Webcam.BeginnerGuide.start()
            } else {
                beginnerGuide.visible = false
            }
        }

        onClosing: {
            close.accepted = false
            root.closeMainWinToTray()
        }

        BeginnerGuide {
            id: beginnerGuide
            objectName: "beginnerGuide"
            anchors.fill: parent
            visible: false
            focusItem: Webcam.BeginnerGuide ? Webcam.BeginnerGuide.focusItem : Qt.rect(0, 0, 0, 0)
        }
    }

    Item {
        id: toolbar
        objectName: "toolbar"
        visible: false

        function showToolbar(show) {
            if (show) {
                bar.show()
                bar.raise()
                bar.requestActivate()
            } else {
                bar.hide()
            }
        }

        Window {
            id: bar
            objectName: "bar"
            width: 736
            height: 88
            visible: false
        }
    }

    SystemTrayIcon {
        id: trayIcon
        objectName: "trayIcon"
        visible: true
        onShowMainWindowChanged: root.openMainWin()
        onShowToolbarChanged: root.openToolbar()
    }

    Connections {
        target: Webcam.BeginnerGuide
        function onIsGuideFinishedChanged() {
            beginnerGuide.visible = !Webcam.BeginnerGuide.isGuideFinished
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
}
