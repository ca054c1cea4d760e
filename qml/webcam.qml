import QtQuick 2.14
import QtQuick.Layouts 1.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import SystemTrayIcon 1.0
import "modules/guide"
import "modules/main_window"
import "modules/others"
import "modules/preference" as Preference

// The root of the program's QML: the main window, the toolbar window and the tray icon.
// The camera controller finds the windows by their object names.
Item {
    id: root

    // Whether the main window goes without the system frame, with its own window buttons;
    // main sets it from a build option.
    property bool frameless: typeof framelessMainWindow !== "undefined" && framelessMainWindow === true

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

                // The preview area goes here.
                Item {
                    id: previewArea
                    Layout.fillWidth: true
                    Layout.fillHeight: true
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
