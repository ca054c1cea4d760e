import QtQuick 2.14
import QtQuick.Window 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/modules/preference" as Preference

// The shared popup: every page with its size, buttons and answers, the camera calls behind
// them, the consent question and the rule for losing the focus.
Item {
    id: scene
    width: 400
    height: 300

    Component {
        id: popupComponent
        Preference.DefPopup {}
    }

    // Stands in for another application's window.
    Window {
        id: otherApplication
        width: 100
        height: 100
    }

    TestCase {
        name: "DefPopup"
        when: windowShown

        property var popup: null
        property var log: []

        // What each page shows and answers: the page, the cancel button, and the signals
        // heard for the confirm button, cancel and the close button.
        readonly property var table: [
            { state: "factory settings", okText: "Reset", cancel: true, ok: [], no: [], close: [] },
            { state: "vertical mode", cancel: true, ok: ["verticalChanged:true"], no: ["verticalChanged:false"],
              close: ["verticalChanged:false"] },
            { state: "toolbar", cancel: true, ok: ["stopRecording:true"], no: ["stopRecording:false"],
              close: ["stopRecording:false"] },
            { state: "exitFromApp", cancel: true, ok: ["exitApp:true"], no: ["exitApp:false"], close: ["exitApp:false"] },
            { state: "closeMainWin", cancel: true, ok: ["closeMainWin:true"], no: ["closeMainWin:false"],
              close: ["closeMainWin:false"] },
            { state: "setStartupParamsToCamera", cancel: false, ok: ["setStartupParamsChanged:false"],
              close: ["setStartupParamsChanged:false"] },
            { state: "recordingError", cancel: false, ok: [], close: [] },
            { state: "whiteboardModeError", cancel: false, remind: true, ok: [], close: [] },
            { state: "deskviewModeError", cancel: false, remind: true, ok: [], close: [] },
            { state: "cameraLog", cancel: true, title: true, ok: [], no: [], close: [] },
            { state: "autoTrackingByCamera", cancel: false, ok: ["trackingByCameraConfirmed"],
              close: ["trackingByCameraConfirmed"] },
            { state: "smartAdjustment", cancel: false, ok: ["smartAdjustmentConfirmed"],
              close: ["smartAdjustmentConfirmed"] },
            { state: "collectUserData", okText: "Agree", cancel: true, title: true, ok: [], no: [], close: [] }
        ]

        function initTestCase() {
            // The catalogues' English wording, as the program shows it.
            Webcam.Settings.curLanguage = "de"
            Webcam.Settings.curLanguage = "English"
        }

        function init() {
            log = []
            // No parent window: the program's popup is a window of its own, nobody's transient.
            popup = createTemporaryObject(popupComponent, null)
            var names = ["stopRecording", "exitApp", "closeMainWin", "verticalChanged", "setStartupParamsChanged"]
            names.forEach(function(name) {
                popup[name].connect(function(value) { log.push(name + ":" + value) })
            })
            popup.trackingByCameraConfirmed.connect(function() { log.push("trackingByCameraConfirmed") })
            popup.smartAdjustmentConfirmed.connect(function() { log.push("smartAdjustmentConfirmed") })
            popup.showPopup.connect(function() { log.push("showPopup") })
        }

        function cleanup() {
            TestSupport.setRecording(false)
            TestSupport.unplugCamera()
            TestSupport.clearReports()
        }

        function named(name) {
            var item = findChild(popup.contentItem, name)
            verify(item, "no item " + name)
            return item
        }

        function open(state) {
            popup.winState = state
            compare(popup.visible, true, state)
            compare(log, ["showPopup"], state)
            log = []
        }

        function answerWith(kind) {
            var button = named(kind === "ok" ? "okButton" : kind === "no" ? "cancelButton" : "messageCloseButton")
            waitForRendering(button)
            mouseClick(button)
        }

        function test_stateTable() {
            TestSupport.setRecording(false)
            var box = named("messageBox")
            for (var i = 0; i < table.length; ++i) {
                var row = table[i]
                var kinds = row.cancel ? ["ok", "no", "close"] : ["ok", "close"]
                for (var k = 0; k < kinds.length; ++k) {
                    open(row.state)
                    verify(box.visible, row.state)
                    verify(!named("softwareSettings").visible && !named("hotKeySettings").visible, row.state)
                    compare(popup.width, 540, row.state)
                    compare(popup.height, box.height, row.state)
                    compare(named("okButton").text, row.okText || "OK", row.state)
                    compare(named("cancelButton").visible, row.cancel, row.state)
                    compare(named("donotRemind").visible, row.remind === true, row.state)
                    compare(named("messageTitle").visible, row.title === true, row.state)
                    verify(named("messageDescription").text.length > 0 || row.state === "recordingError", row.state)
                    answerWith(kinds[k])
                    compare(popup.winState, "hide", row.state + " " + kinds[k])
                    compare(popup.visible, false, row.state + " " + kinds[k])
                    compare(log, row[kinds[k]], row.state + " " + kinds[k])
                    log = []
                }
            }
        }

        function test_pages() {
            var pages = [{ state: "software settings", page: "softwareSettings", w: 420, h: 600 },
                         { state: "hotkey", page: "hotKeySettings", w: 540, h: 520 }]
            for (var i = 0; i < pages.length; ++i) {
                open(pages[i].state)
                var page = named(pages[i].page)
                verify(page.visible)
                verify(!named("messageBox").visible)
                compare(popup.width, pages[i].w)
                compare(popup.height, pages[i].h)
                // Assigning the state shown again changes nothing.
                popup.winState = pages[i].state
                compare(log, [])
                page.closed()
                compare(popup.winState, "hide")
                verify(!popup.visible)
            }
            // A page opened over another replaces it and the window takes its size.
            open("software settings")
            open("factory settings")
            verify(!named("softwareSettings").visible)
            compare(popup.width, 540)
        }

        // A language chosen while the preferences are open changes their texts at once, the
        // popup's own included.
        function test_languageSwitchWhileOpen() {
            open("software settings")
            compare(named("preferencesTitle").text, "Preferences")
            var combo = named("languageCombo")
            compare(combo.currentText, "English")
            Webcam.Settings.curLanguage = "de"
            TestSupport.retranslate()
            compare(named("preferencesTitle").text, "Einstellungen")
            compare(combo.currentText, "Deutsch")
            verify(popup.visible)
            open("toolbar")
            compare(named("okButton").text, "OK")
            compare(named("cancelButton").text, "Abbrechen")
            Webcam.Settings.curLanguage = "English"
            TestSupport.retranslate()
            compare(named("cancelButton").text, "Cancel")
            compare(named("messageDescription").text,
                    "Switching to the Toolbar will end the recording, are you sure you wish to continue?")
        }

        // A folder chosen in the dialog is shown and stored as a local path.
        function test_chosenFolderIsStored() {
            open("software settings")
            var folder = TestSupport.outputFile("")
            var rows = [{ selector: "captureSelector", key: "preference/capture_path", property: "capturePath" },
                        { selector: "recordingSelector", key: "preference/recording_path", property: "recordingPath" }]
            for (var i = 0; i < rows.length; ++i) {
                var selector = named(rows[i].selector)
                selector.fileDialogOpened = true
                selector.acceptFolder(Webcam.QmlHelper.localPathToUrl(folder))
                compare(selector.txt, folder)
                verify(!selector.fileDialogOpened)
                compare(TestSupport.setting(rows[i].key), folder)
                compare(Webcam.Settings[rows[i].property], folder)
            }
        }

        function test_recordingErrorShowsTheGivenText() {
            popup.setRecordErrText("Disk full")
            open("recordingError")
            compare(named("messageDescription").text, "Disk full")
        }

        function test_englishTexts() {
            open("factory settings")
            compare(named("messageDescription").text, "Do you want to reset to original settings?")
            compare(named("okButton").text, "Reset")
            open("cameraLog")
            compare(named("messageDescription").text,
                    "Please copy the contents of the log folder in the disk named \"'ZENTAVIX'\" and send it to Zentavix customer service to help solve the problem.")
            open("autoTrackingByCamera")
            compare(named("messageDescription").text,
                    "Firmware version 1.1.4 or above is needed to use this function. Please go to More Settings to download the latest version ")
        }

        function test_cameraCallsNeedACamera() {
            // Without a camera the confirmations only close.
            open("factory settings")
            answerWith("ok")
            open("cameraLog")
            answerWith("ok")
            open("vertical mode")
            answerWith("ok")
            compare(log, ["verticalChanged:true"])
            log = []

            TestSupport.plugCamera()
            TestSupport.clearJournal()
            open("factory settings")
            answerWith("no")
            compare(TestSupport.settingWritesReceived(), [])
            open("factory settings")
            answerWith("ok")
            verify(TestSupport.settingWritesReceived().length > 0, "the reset reached the camera")

            TestSupport.clearJournal()
            open("cameraLog")
            answerWith("ok")
            var writes = TestSupport.settingWritesReceived()
            verify(writes.length > 0, "the storage switch reached the camera")
        }

        function test_doNotRemindStoresTheIgnoreFlag() {
            var rows = [{ state: "whiteboardModeError", key: "notify/ignoreWhiteboardError" },
                        { state: "deskviewModeError", key: "notify/ignoreDeskViewError" }]
            for (var i = 0; i < rows.length; ++i) {
                TestSupport.setSetting(rows[i].key, false)
                // Checked, then closed: nothing stored.
                open(rows[i].state)
                named("donotRemind").checked = true
                answerWith("close")
                compare(TestSupport.setting(rows[i].key), false)
                // Each opening starts unchecked; OK alone stores nothing.
                open(rows[i].state)
                compare(named("donotRemind").checked, false)
                answerWith("ok")
                compare(TestSupport.setting(rows[i].key), false)
                open(rows[i].state)
                named("donotRemind").checked = true
                answerWith("ok")
                compare(TestSupport.setting(rows[i].key), true)
            }
        }

        function test_collectUserData() {
            var answers = [{ kind: "ok", allow: true }, { kind: "no", allow: false }, { kind: "close", allow: false }]
            for (var i = 0; i < answers.length; ++i) {
                Webcam.Settings.enableReportData = true
                TestSupport.clearReports()
                open("collectUserData")
                answerWith(answers[i].kind)
                compare(Webcam.Settings.enableReportData, answers[i].allow, answers[i].kind)
                var reports = TestSupport.reports()
                var operations = reports.map(function(r) { return r.operation + "(" + r.arguments.join(", ") + ")" })
                // The question is reported while consent still holds; the answer is always reported.
                compare(operations, ["ReportShowAboutCollectionWindowEvent(false)",
                                     "ReportAboutCollectionClickEvent(false, " + answers[i].allow + ")"],
                        answers[i].kind)
            }
            Webcam.Settings.enableReportData = true
        }

        function test_preferencesRefreshTheMicrophones() {
            TestSupport.setRecording(true)
            open("software settings")
            verify(!named("audioSection").enabled)
            popup.winState = "hide"
            TestSupport.setRecording(false)
            open("software settings")
            verify(named("audioSection").enabled)
        }

        // Another application takes the focus: some pages stay, the others close with no
        // answer, and the two firmware notices give their only answer.
        function test_focusLoss() {
            var rows = [
                { state: "software settings", stays: true, heard: [] },
                { state: "hotkey", stays: true, heard: [] },
                { state: "vertical mode", stays: true, heard: [] },
                { state: "setStartupParamsToCamera", stays: true, heard: [] },
                { state: "collectUserData", stays: true, heard: [] },
                { state: "factory settings", stays: false, heard: [] },
                { state: "toolbar", stays: false, heard: [] },
                { state: "exitFromApp", stays: false, heard: [] },
                { state: "closeMainWin", stays: false, heard: [] },
                { state: "cameraLog", stays: false, heard: [] },
                { state: "autoTrackingByCamera", stays: false, heard: ["trackingByCameraConfirmed"] },
                { state: "smartAdjustment", stays: false, heard: ["smartAdjustmentConfirmed"] }
            ]
            // The program's other windows are blocked while the popup is modal; a window of
            // this test stands in for another application.
            popup.modality = Qt.NonModal
            var other = otherApplication
            for (var i = 0; i < rows.length; ++i) {
                open(rows[i].state)
                tryCompare(popup, "active", true, 2000, rows[i].state)
                // Shown anew, the window takes the focus on every platform plugin.
                other.hide()
                other.show()
                other.requestActivate()
                tryCompare(popup, "active", false, 2000, rows[i].state)
                compare(popup.winState, rows[i].stays ? rows[i].state : "hide", rows[i].state)
                compare(popup.visible, rows[i].stays, rows[i].state)
                compare(log, rows[i].heard, rows[i].state)
                log = []
                popup.winState = "hide"
            }
            otherApplication.hide()
        }
    }
}
