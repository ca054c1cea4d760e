import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// The root file with the program's singletons and a simulated camera: the recording
// questions and their answers, the toast, the error pages, the firmware windows, the
// guides, the language change and the switch to the toolbar.
Item {
    id: scene
    width: 400
    height: 300

    Component {
        id: rootFile
        Loader {
            source: "qrc:/qml/qml/webcam.qml"
        }
    }

    QtObject {
        id: fakeTask
        property bool importantUpdate: false
        property int state: 0
        property real downloadProgress: 0
        property int upgradeProgress: 0
        property int upgrades: 0
        // The progress window as the flashing starts.
        property var progressWindow: null
        property bool progressShownAtUpgrade: false
        function upgradeFirmware() {
            upgrades++
            progressShownAtUpgrade = !!progressWindow && progressWindow.visible && progressWindow.drawn
                                     && progressWindow.upgradeTask === fakeTask
        }
    }

    TestCase {
        name: "RootFlows"
        when: windowShown

        property var root: null

        function named(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            var parts = item.data || []
            for (var i = 0; i < parts.length; ++i) {
                var found = named(parts[i], name)
                if (found)
                    return found
            }
            return null
        }

        function part(name) {
            var item = named(root, name)
            verify(item, "no " + name)
            return item
        }

        function hasReport(operation, firstArgument) {
            var reports = TestSupport.reports()
            for (var i = 0; i < reports.length; ++i) {
                if (reports[i].operation === operation
                        && (firstArgument === undefined || reports[i].arguments[0] === firstArgument))
                    return true
            }
            return false
        }

        function initTestCase() {
            // The consent question was answered in an earlier version: it stays away.
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            Webcam.Settings.enableReportData = true
            TestSupport.setSetting("enable_beginner_guide", false)
        }

        function init() {
            TestSupport.plugCamera()
            var loader = createTemporaryObject(rootFile, scene)
            tryCompare(loader, "status", Loader.Ready)
            root = loader.item
            verify(part("mainWin").visible)
            part("popup").winState = "hide"
            TestSupport.clearReports()
            TestSupport.clearQuitRequests()
        }

        function cleanup() {
            TestSupport.setRecording(false)
            TestSupport.stopPreview()
            TestSupport.unplugCamera()
            Webcam.Controller.setCurUIMode(Webcam.Controller.MainWindow)
            root = null
        }

        // A real recording of the simulated camera's preview.
        function startRecording() {
            verify(TestSupport.startPreview(), "no preview")
            Webcam.Previewer.record()
            tryCompare(Webcam.Previewer, "onRecording", true, 10000)
        }

        function test_closingWhileRecordingAsksFirst() {
            var mainWin = part("mainWin")
            var popup = part("popup")
            var before = TestSupport.recordings().length
            startRecording()

            mainWin.close()
            compare(popup.winState, "closeMainWin")
            verify(mainWin.visible)
            // Cancelled: nothing changes.
            popup.winState = "hide"
            popup.closeMainWin(false)
            verify(mainWin.visible)
            verify(Webcam.Previewer.onRecording)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.MainWindow)

            mainWin.close()
            compare(popup.winState, "closeMainWin")
            popup.winState = "hide"
            popup.closeMainWin(true)
            verify(!mainWin.visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.SystemTray)
            tryVerify(function() { return Webcam.Previewer.state !== 3 }, 10000)
            tryVerify(function() { return TestSupport.recorderStatus() === 7 }, 10000)
            // Stopped, not started again: one more file, and no recording running.
            tryVerify(function() { return TestSupport.recordings().length === before + 1 }, 10000)
            verify(!Webcam.Previewer.onRecording)
            compare(TestSupport.recorderStatus(), 7)
        }

        // The answer comes after the recording ended by itself: it must not start one.
        function test_answerAfterTheRecordingEndedStartsNone_data() {
            return [
                { tag: "close main window", page: "closeMainWin", ask: function() { part("mainWin").close() },
                  answer: function(p) { p.closeMainWin(true) }, mode: 2 },
                { tag: "toolbar", page: "toolbar", ask: function() { root.openToolbar() },
                  answer: function(p) { p.stopRecording(true) }, mode: 1 },
                { tag: "exit", page: "exitFromApp", ask: function() { part("trayIcon").onQuitToggled(false) },
                  answer: function(p) { p.exitApp(true) }, mode: 0 }
            ]
        }

        function test_answerAfterTheRecordingEndedStartsNone(data) {
            var popup = part("popup")
            TestSupport.setRecording(true)
            data.ask()
            compare(popup.winState, data.page)
            TestSupport.setRecording(false)
            popup.winState = "hide"
            data.answer(popup)
            verify(!Webcam.Previewer.onRecording)
            verify(TestSupport.recorderStatus() !== 4, "a recording was started")
            compare(Webcam.Controller.curUIMode, data.mode)
        }

        function test_toolbarWhileRecordingAsksFirst() {
            var mainWin = part("mainWin")
            var bar = part("bar")
            var popup = part("popup")
            TestSupport.setRecording(true)
            root.openToolbar()
            compare(popup.winState, "toolbar")
            verify(mainWin.visible)
            popup.winState = "hide"
            popup.stopRecording(false)
            verify(mainWin.visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.MainWindow)
            popup.stopRecording(true)
            verify(!mainWin.visible)
            verify(bar.visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.Toolbar)
        }

        // The confirmed exit reports the quit and ends the loop once the file is finished.
        function test_exitWhileRecordingQuitsAfterTheFile() {
            var popup = part("popup")
            startRecording()
            part("trayIcon").onQuitToggled(false)
            compare(popup.winState, "exitFromApp")
            verify(part("trayIcon").visible)
            popup.winState = "hide"
            popup.exitApp(false)
            compare(TestSupport.quitRequests(), 0)
            verify(Webcam.Previewer.onRecording)

            popup.exitApp(true)
            verify(hasReport("ReportCloseAppEvent", "system_tray"))
            tryVerify(function() { return TestSupport.quitRequests() === 1 }, 12000)
            compare(TestSupport.recorderStatusAtQuit(), 7)
            verify(!part("quitWaitTimer").running)
        }

        // The settings menu's entries, found by what they offer.
        function settingsMenu(item) {
            if (!item)
                return null
            if (typeof item.quit === "function" && item.hotkeyClicked !== undefined)
                return item
            var parts = item.data || []
            for (var i = 0; i < parts.length; ++i) {
                var found = settingsMenu(parts[i])
                if (found)
                    return found
            }
            return null
        }

        // Quit from the settings menu asks first while recording; the confirmed quit is
        // reported as the menu's, not the tray's, and takes the tray icon away.
        function test_menuQuitWhileRecordingKeepsItsReason() {
            var popup = part("popup")
            var menu = settingsMenu(part("mainWin"))
            verify(menu, "no settings menu")
            TestSupport.setRecording(true)
            menu.quit()
            compare(popup.winState, "exitFromApp")
            compare(TestSupport.quitRequests(), 0)
            TestSupport.setRecording(false)
            popup.answer("ok")
            compare(TestSupport.quitRequests(), 1)
            verify(hasReport("ReportCloseAppEvent", "preference"))
            verify(!hasReport("ReportCloseAppEvent", "system_tray"))
            verify(!part("trayIcon").visible)
        }

        function test_exitWithoutRecordingQuitsAtOnce() {
            part("popup").exitApp(true)
            compare(TestSupport.quitRequests(), 1)
            verify(hasReport("ReportCloseAppEvent", "system_tray"))
        }

        function test_closingWithoutRecordingGoesToTheTray() {
            var mainWin = part("mainWin")
            mainWin.close()
            verify(!mainWin.visible)
            compare(part("popup").winState, "hide")
            compare(Webcam.Controller.curUIMode, Webcam.Controller.SystemTray)
            verify(part("trayIcon").visible)
            part("trayIcon").onShowMainWinToggled(false)
            verify(mainWin.visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.MainWindow)
        }

        // Two toasts a second apart end together, 2000 ms after the first.
        function test_toastsEndTogether() {
            var toast = part("toast")
            var timer = part("toastTimer")
            var starts = 0
            var count = function() { if (timer.running) starts++ }
            timer.runningChanged.connect(count)
            TestSupport.showToast("first")
            verify(toast.visible)
            compare(part("toastText").text, "first")
            wait(1000)
            TestSupport.showToast("second")
            compare(part("toastText").text, "second")
            verify(toast.visible)
            compare(starts, 1)
            tryCompare(toast, "visible", false, 2500)
            timer.runningChanged.disconnect(count)
            // The same text again shows again.
            TestSupport.showToast("second")
            verify(toast.visible)
        }

        function test_errorPages_data() {
            return [
                { tag: "whiteboard refused", mode: 1, page: "whiteboardModeError" },
                { tag: "desk view refused", mode: 2, page: "deskviewModeError" },
                { tag: "any other", mode: 6, page: "deskviewModeError" }
            ]
        }

        function test_errorPages(data) {
            Webcam.Controller.camera.enterVideoModeFailed(data.mode)
            compare(part("popup").winState, data.page)
        }

        function test_recordingErrorPage() {
            var popup = part("popup")
            Webcam.Previewer.recordErrorOccurred("Disk space is not enough!")
            compare(popup.winState, "recordingError")
            compare(popup.recordErrText, "Disk space is not enough!")
        }

        function test_popupCentredOnTheMainWindow() {
            var mainWin = part("mainWin")
            var popup = part("popup")
            part("trayIcon").onSettingsToggled(false)
            compare(popup.winState, "software settings")
            verify(popup.visible)
            compare(popup.x, mainWin.x + (mainWin.width - popup.width) / 2 - 180)
            compare(popup.y, mainWin.y + (mainWin.height - popup.height) / 2)
        }

        function test_firmwareWindows() {
            var updateWin = part("firmwareUpdateWin")
            var progress = part("firmwareDownloadProgress")
            var camera = Webcam.Controller.camera
            // The window follows the camera's task: no important update, no window.
            verify(camera.upgradeTask.importantUpdate === false)
            updateWin.show()
            camera.importantUpdateChanged()
            verify(!updateWin.visible)
            // Accepting the important update shows the camera's task in the progress window.
            updateWin.show()
            updateWin.okClicked()
            verify(!updateWin.visible)
            verify(progress.visible)
            verify(progress.upgradeTask === camera.upgradeTask)
            progress.close()

            // A finished download of an important update flashes at once; of another, not.
            // Whoever started the download (here no window was open, as after the row's
            // Download button), the progress window is on screen before the flashing starts.
            fakeTask.progressWindow = progress
            fakeTask.importantUpdate = false
            root.firmwareDownloaded(fakeTask)
            compare(fakeTask.upgrades, 0)
            verify(!progress.visible)
            fakeTask.importantUpdate = true
            root.firmwareDownloaded(fakeTask)
            verify(progress.visible)
            tryCompare(fakeTask, "upgrades", 1)
            verify(fakeTask.progressShownAtUpgrade)
            // Shown and drawn already: a second finished download flashes at once.
            root.firmwareDownloaded(fakeTask)
            compare(fakeTask.upgrades, 2)
            progress.close()
            progress.upgradeTask = null
            camera.downloadFinished()

            // Unplugging the current camera closes the update window.
            updateWin.show()
            TestSupport.unplugCamera()
            verify(!updateWin.visible)
            // Without a camera, accepting does nothing.
            updateWin.show()
            updateWin.okClicked()
            verify(updateWin.visible)
            verify(!progress.visible)
            updateWin.close()
        }

        function test_hidingTheMainWindowHidesTheGuides() {
            var mainWin = part("mainWin")
            var btnGuide = part("btnGuide")
            var gestureGuide = part("gestureGuide")
            var overlay = part("beginnerGuide")

            btnGuide.setPosition("overheadShot")
            compare(btnGuide.x, 515 - btnGuide.width / 2)
            compare(btnGuide.state, "overheadShot")
            // The two video guides never show together.
            gestureGuide.visible = true
            btnGuide.play()
            verify(btnGuide.visible)
            verify(!gestureGuide.visible)
            gestureGuide.visible = true
            verify(!btnGuide.visible)
            verify(hasReport("ReportGestureTutorialEvent"))

            btnGuide.visible = true
            gestureGuide.visible = true
            overlay.visible = true
            mainWin.hide()
            verify(!btnGuide.visible)
            verify(!gestureGuide.visible)
            verify(!overlay.visible)

            // Shown again: the beginner guide comes back only while it is enabled.
            mainWin.show()
            verify(!overlay.visible)
            mainWin.hide()
            TestSupport.setSetting("enable_beginner_guide", true)
            mainWin.show()
            verify(overlay.visible)
            TestSupport.setSetting("enable_beginner_guide", false)
        }

        // The root re-translates the tray and the previewer; the engine's re-translation
        // (the settings do it in the program) reaches the tabs and the open popup page.
        function test_languageChange() {
            var tray = part("trayIcon")
            // The tab bar makes its tabs again for new labels.
            var tab = function() { return part("tab0") }
            var popup = part("popup")
            popup.winState = "toolbar"
            var pageText = function() {
                var box = named(popup.contentItem, "messageBox")
                return box ? box.description : ""
            }
            var englishPage = pageText()
            compare(TestSupport.trayMenuTexts(tray)[0], "Preferences")
            compare(tab().text, qsTranslate("Settings", "PTZ Control"))

            Webcam.Settings.curLanguage = "de"
            TestSupport.retranslateEngine()
            var german = qsTranslate("Webcam::SystemTrayIcon", "Preferences")
            verify(german !== "Preferences", "no German catalogue")
            compare(TestSupport.trayMenuTexts(tray)[0], german)
            compare(TestSupport.previewerSavedText(), qsTranslate("QObject", "Video has been saved to "))
            compare(tab().text, qsTranslate("Settings", "PTZ Control"))
            verify(tab().text !== "PTZ Control")
            verify(englishPage !== "")
            compare(pageText(), qsTranslate("DefPopup", "Switching to Toolbar will quit recording, are you sure to continue?"))
            verify(pageText() !== englishPage, "the open page keeps its English text")

            Webcam.Settings.curLanguage = "English"
            TestSupport.retranslateEngine()
            compare(TestSupport.trayMenuTexts(tray)[0], "Preferences")
            compare(TestSupport.previewerSavedText(), "Video has been saved to ")
            compare(tab().text, qsTranslate("Settings", "PTZ Control"))
            popup.winState = "hide"
        }

        function test_toolbarSwitchAndBack() {
            var mainWin = part("mainWin")
            var bar = part("bar")
            root.openToolbar()
            verify(!mainWin.visible)
            verify(bar.visible)
            compare(bar.width, 736)
            compare(bar.x, (Webcam.Controller.primaryScreenW() - 736) / 2)
            compare(bar.y, Webcam.Controller.primaryScreenH() - 88)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.Toolbar)
            part("toolbar").showMainWin()
            verify(mainWin.visible)
            verify(!bar.visible)
            compare(Webcam.Controller.curUIMode, Webcam.Controller.MainWindow)
        }

        function test_consentQuestionAfterAnUpdateWithDataCollectionOff() {
            var mainWin = part("mainWin")
            mainWin.hide()
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            Webcam.Settings.enableReportData = false
            mainWin.show()
            tryCompare(part("popup"), "winState", "collectUserData", 3000)
            // Asked once for this version.
            part("popup").winState = "hide"
            mainWin.hide()
            mainWin.show()
            wait(400)
            compare(part("popup").winState, "hide")
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            Webcam.Settings.enableReportData = true
        }
    }
}
