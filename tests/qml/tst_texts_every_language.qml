import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// The image panel and the other settings tabs, the settings menu, every page of the
// preferences popup and the gesture guide with each clip playing, in each of the eleven
// languages the preferences offer: no text is wider than its box or cut by what holds it
// (the window's edge too) unless it elides with a tooltip of the whole, and no two texts
// overlap.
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
        name: "TextsEveryLanguage"
        when: windowShown

        property var loader: null
        property var faults: []

        function probe(language, page, window) {
            var found = textFaults(window, true)
            for (var i = 0; i < found.length; ++i)
                faults.push(language + ", " + page + ": " + found[i])
        }

        // A panel taller than its view, one view at a time from its top to its end.
        function probeScrolled(language, page, window, flickable) {
            var last = Math.max(0, flickable.contentHeight - flickable.height)
            for (var y = 0; ; y += flickable.height) {
                flickable.contentY = Math.min(y, last)
                probe(language, page + " at " + flickable.contentY, window)
                if (y >= last)
                    break
            }
            flickable.contentY = 0
        }

        function cleanup() {
            part("popup").winState = "hide"
            part("gestureGuide").play(-1, false)
            part("gestureGuide").visible = false
        }

        function initTestCase() {
            // No consent question and no beginner guide over the pages.
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            Webcam.Settings.enableReportData = true
            TestSupport.setSetting("enable_beginner_guide", false)
            TestSupport.plugCamera()
            loader = rootFile.createObject(scene)
            tryCompare(loader, "status", Loader.Ready)
            root = loader.item
            tryVerify(function() { return part("mainWin").visible })
        }

        function cleanupTestCase() {
            Webcam.Settings.curLanguage = "English"
            TestSupport.retranslateEngine()
            loader.destroy()
            TestSupport.unplugCamera()
        }

        // The languages as the preferences list them.
        function test_pages_data() {
            var values = part("popup").softwareSettings.languageValues
            compare(values.length, 11)
            var rows = []
            for (var i = 0; i < values.length; ++i)
                rows.push({ tag: values[i], language: values[i] })
            return rows
        }

        function test_pages(data) {
            faults = []
            // The program's own switch; a language it already has changes nothing, so go
            // through another one.
            Webcam.Settings.curLanguage = data.language === "de" ? "fr" : "de"
            Webcam.Settings.curLanguage = data.language
            TestSupport.retranslateEngine()
            var language = data.tag
            var mainWin = part("mainWin")
            var camera = Webcam.Controller.camera

            // The settings column; the image panel with exposure automatic and manual, the
            // more-settings panel with the focus manual so its slider shows too.
            var tabBar = part("settings").tabBar
            var panels = ["ptzControlPanel", "imageAdjustPanel", "moreSettingsPanel"]
            for (var tab = 0; tab < 3; ++tab) {
                tabBar.currentIndex = tab
                probeScrolled(language, panels[tab], mainWin, part(panels[tab]))
            }
            tabBar.currentIndex = 1
            camera.setAutoExposure(!camera.autoExposure)
            probeScrolled(language, "imageAdjustPanel, exposure " + (camera.autoExposure ? "auto" : "manual"), mainWin,
                          part("imageAdjustPanel"))
            camera.setAutoExposure(!camera.autoExposure)
            tabBar.currentIndex = 2
            camera.autoFocusChecked = !camera.autoFocusChecked
            probeScrolled(language, "moreSettingsPanel, focus " + (camera.autoFocusChecked ? "auto" : "manual"), mainWin,
                          part("moreSettingsPanel"))
            camera.autoFocusChecked = !camera.autoFocusChecked
            tabBar.currentIndex = 0

            var button = part("settingsButton")
            mouseClick(button)
            var menu = button.menu
            tryVerify(function() { return menu.opened })
            probe(language, "settings menu", mainWin)
            menu.close()
            tryVerify(function() { return !menu.visible })

            // Every page of the popup but the recording error, whose text the previewer gives.
            var popup = part("popup")
            var pages = ["software settings", "hotkey", "factory settings", "vertical mode", "toolbar",
                         "exitFromApp", "closeMainWin", "setStartupParamsToCamera", "whiteboardModeError",
                         "deskviewModeError", "cameraLog", "autoTrackingByCamera", "smartAdjustment",
                         "collectUserData"]
            for (var i = 0; i < pages.length; ++i) {
                popup.winState = pages[i]
                tryVerify(function() { return popup.visible }, 5000, pages[i])
                probe(language, "popup " + pages[i], popup)
            }
            popup.winState = "hide"

            // The gesture guide, then with each row's clip and its captions.
            var guide = part("gestureGuide")
            guide.visible = true
            tryVerify(function() { return guide.visible })
            probe(language, "gesture guide", guide)
            for (var row = 0; row < 3; ++row) {
                guide.play(row, true)
                probe(language, "gesture guide, row " + row, guide)
            }
            guide.play(-1, false)
            guide.visible = false

            // One line each: a long list would be cut short in the failure message.
            for (var f = 0; f < faults.length; ++f)
                console.warn(faults[f])
            compare(faults.length, 0, "texts cut or overlapping, listed above")
        }
    }
}
