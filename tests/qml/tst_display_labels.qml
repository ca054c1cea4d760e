import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/theme"
import "harness"

// Every page of the program in English, German and Japanese, drawn with the program's own
// fonts: no English text is cut off, and in any language no text runs out of its parent
// or into another one; a text that cannot fit elides and has a tooltip with the whole.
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

    PagesTestCase {
        name: "Labels"
        when: windowShown

        property var loader: null
        property var faults: []

        // English texts that the fixed widths of the design cannot hold in any font at their
        // size; they elide and show a tooltip. "Camera Log Directory" needs 134 px in the
        // 120 px settings menu (108 px inside its padding) with Lato, 131 with Inter Display.
        readonly property var englishTooWide: ["cameraLogEntry"]

        // Looks at one page once it is drawn; faults are gathered for all pages.
        function probe(language, page, window) {
            var found = textFaults(window, language !== "English")
            for (var i = 0; i < found.length; ++i) {
                var known = false
                for (var k = 0; k < englishTooWide.length; ++k)
                    known = known || (found[i].indexOf("cut off, with tooltip:") === 0
                                      && found[i].indexOf(englishTooWide[k] + "/") > 0)
                if (!known)
                    faults.push(language + ", " + page + ": " + found[i])
            }
        }

        // A page left open by a failed run must not hide the next language's pages.
        function cleanup() {
            part("popup").winState = "hide"
            part("toolbarPopup").setState("hideState")
            if (!part("mainWin").visible)
                part("toolbar").showMainWin()
        }

        function initTestCase() {
            // No consent question and no beginner guide over the pages.
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            Webcam.Settings.enableReportData = true
            TestSupport.setSetting("enable_beginner_guide", false)
            TestSupport.plugCamera()
            // One root for all pages and languages.
            loader = rootFile.createObject(scene)
            tryCompare(loader, "status", Loader.Ready)
            root = loader.item
            tryVerify(function() { return part("mainWin").visible })
        }

        function cleanupTestCase() {
            Webcam.Settings.curLanguage = "English"
            TestSupport.retranslateEngine()
            loader.destroy()
        }

        function test_fontsComeFromTheResources() {
            compare(LayoutProbe.resolvedFamily(Theme.latinFamily), Theme.latinFamily)
            compare(LayoutProbe.resolvedFamily(Theme.bodyFamily), Theme.bodyFamily)
            // The application font of the design resolves to the shipped Latin face.
            compare(LayoutProbe.resolvedFamily("Gilroy"), Theme.latinFamily)
        }

        function test_pages_data() {
            return [{ tag: "English", language: "English" }, { tag: "German", language: "de" },
                    { tag: "Japanese", language: "ja" }]
        }

        function test_pages(data) {
            faults = []
            // A language it already has changes nothing: go through another one.
            Webcam.Settings.curLanguage = data.language === "de" ? "fr" : "de"
            Webcam.Settings.curLanguage = data.language
            TestSupport.retranslateEngine()
            var mainWin = part("mainWin")
            var language = data.tag
            if (data.language === "English")
                compare(part("tab0").text, "Gimbal Control")

            // The settings column, each tab with its whole panel laid out.
            var tabBar = part("settings").tabBar
            for (var tab = 0; tab < 3; ++tab) {
                tabBar.currentIndex = tab
                probe(language, "tab " + tab, mainWin)
            }
            tabBar.currentIndex = 0

            // The settings menu, then each page it opens.
            var button = part("settingsButton")
            mouseClick(button)
            var menu = button.menu
            tryVerify(function() { return menu.opened })
            probe(language, "settings menu", mainWin)
            var entry = named(menu.contentItem, "aboutEntry")
            waitForRendering(entry)
            mouseClick(entry)
            var about = menu.aboutDialog
            tryVerify(function() { return about.opened })
            probe(language, "about", mainWin)
            about.close()
            tryVerify(function() { return !about.visible })

            var popup = part("popup")
            var pages = ["software settings", "hotkey", "cameraLog", "collectUserData", "factory settings",
                         "vertical mode", "whiteboardModeError"]
            for (var i = 0; i < pages.length; ++i) {
                popup.winState = pages[i]
                tryVerify(function() { return popup.visible }, 5000, pages[i])
                probe(language, "preferences " + pages[i], popup)
            }
            popup.winState = "hide"

            var windows = ["appUpdateWin", "firmwareUpdateWin", "firmwareDownloadProgress"]
            for (var w = 0; w < windows.length; ++w) {
                var window = part(windows[w])
                window.show()
                tryVerify(function() { return window.visible }, 5000, windows[w])
                probe(language, windows[w], window)
                window.close()
            }

            // The toolbar and each of its popups; the mode guides show once per settings file.
            Webcam.Settings.setWhiteboardGuideEnabled(true)
            Webcam.Settings.setOverheadGuideEnabled(true)
            Webcam.Settings.setDeskViewGuideEnabled(true)
            root.openToolbar()
            var bar = part("bar")
            tryVerify(function() { return bar.visible })
            probe(language, "toolbar", bar)
            var toolbarPopup = part("toolbarPopup")
            var states = ["ptzControlState", "mfControlState", "zoomControlState", "previewState",
                          "whiteboardState", "deskViewState", "moreSettingsState"]
            for (var s = 0; s < states.length; ++s) {
                toolbarPopup.setState(states[s])
                tryVerify(function() { return toolbarPopup.visible }, 5000, "toolbar " + states[s])
                probe(language, "toolbar " + states[s], toolbarPopup)
            }
            toolbarPopup.setState("hideState")
            part("toolbar").showMainWin()
            tryVerify(function() { return mainWin.visible })

            compare(faults, [])
        }
    }
}
