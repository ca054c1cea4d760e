import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// A change of language re-reads every text; it must never write to the camera. The root file
// with its singletons and a simulated camera goes through all eleven languages with each
// panel shown in turn, chosen in the preferences as the user does.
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

    TestCase {
        name: "LanguageKeepsCamera"
        when: windowShown

        property var root: null
        property string startLanguage: ""
        readonly property var languages: ["English", "Chinese-Simplified", "Chinese-Traditional", "de", "es",
                                          "fr", "it", "ko", "pt", "ja", "ru"]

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

        function part(name, within) {
            var item = named(within || root, name)
            verify(item, "no " + name)
            return item
        }

        function initTestCase() {
            startLanguage = Webcam.Settings.curLanguage
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            TestSupport.setSetting("enable_beginner_guide", false)
        }

        function cleanupTestCase() {
            Webcam.Settings.curLanguage = startLanguage
        }

        function init() {
            TestSupport.plugCamera()
            var loader = createTemporaryObject(rootFile, scene)
            tryCompare(loader, "status", Loader.Ready)
            root = loader.item
            part("popup").winState = "hide"
            // Clicks reach the main window once it has been laid out and drawn.
            waitForRendering(part("mainWin").contentItem)
            Webcam.Settings.curLanguage = "English"
        }

        function cleanup() {
            if (root)
                part("popup").winState = "hide"
            TestSupport.unplugCamera()
            root = null
        }

        // Both copies of the More Settings tab: the main window's and the toolbar popup's.
        function moreSettingsTabs() {
            return [part("moreSettingsPanel", part("settings")),
                    part("moreSettingsPanel", part("toolbarSettings"))]
        }

        function checkCombosShowTheCamera(language) {
            var camera = Webcam.Controller.camera
            var tabs = moreSettingsTabs()
            for (var i = 0; i < tabs.length; ++i) {
                compare(part("trackingSpeed", tabs[i]).combo.currentIndex, camera.trackingSpeed, language)
                compare(part("antiFlicker", tabs[i]).combo.currentIndex, camera.antiFlash, language)
            }
        }

        function chooseLanguages(panelName) {
            var popup = part("popup")
            popup.winState = "software settings"
            var combo = part("languageCombo", popup)
            var order = languages.slice(1).concat(["English"])
            for (var i = 0; i < order.length; ++i) {
                combo.activated(languages.indexOf(order[i]))
                compare(Webcam.Settings.curLanguage, order[i])
                // The program's engine re-reads its texts on the change; this one is the test's.
                TestSupport.retranslate()
                checkCombosShowTheCamera(panelName + ", " + order[i])
            }
            popup.winState = "hide"
        }

        function test_everyLanguageWithEveryPanelWritesNothing() {
            var camera = Webcam.Controller.camera
            // Normal speed and 50 Hz: neither is the combos' first entry.
            camera.trackingSpeed = 1
            camera.setAntiFlash(1)
            tryVerify(function() { return TestSupport.cameraState().powerLine === 1 }, 5000)
            compare(TestSupport.cameraState().trackingSpeed, 1)
            checkCombosShowTheCamera("start")
            TestSupport.clearJournal()

            var mainTabs = part("settings")
            for (var tab = 0; tab < 3; ++tab) {
                mouseClick(part("tab" + tab, mainTabs))
                tryVerify(function() { return part("tab" + tab, mainTabs).isActive }, 3000)
                chooseLanguages("main window tab " + tab)
                verify(part("tab" + tab, mainTabs).isActive, "the language change left tab " + tab)
            }

            root.openToolbar()
            var popupWin = part("toolbarPopup")
            popupWin.setState("moreSettingsState")
            tryCompare(popupWin, "visible", true)
            var toolbarTabs = part("toolbarSettings")
            for (tab = 0; tab < 3; ++tab) {
                mouseClick(part("tab" + tab, toolbarTabs))
                tryVerify(function() { return part("tab" + tab, toolbarTabs).isActive }, 3000)
                chooseLanguages("toolbar tab " + tab)
                verify(part("tab" + tab, toolbarTabs).isActive, "the language change left tab " + tab)
            }

            compare(TestSupport.settingWritesReceived(), [])
            compare(TestSupport.cameraState().trackingSpeed, 1)
            compare(TestSupport.cameraState().powerLine, 1)
            compare(part("trackingSpeed", moreSettingsTabs()[0]).combo.displayText, "Normal")
            compare(part("tab2", mainTabs).text, "More Settings")
            compare(part("antiFlicker", moreSettingsTabs()[0]).combo.displayText, "50Hz")
        }

        // The user's own pick still reaches the camera.
        function test_userPickWrites() {
            var combo = part("trackingSpeed", moreSettingsTabs()[0])
            TestSupport.clearJournal()
            combo.combo.activated(2)
            tryVerify(function() { return TestSupport.cameraState().trackingSpeed === 2 }, 5000)
            compare(combo.combo.currentIndex, 2)
            compare(part("trackingSpeed", moreSettingsTabs()[1]).combo.currentIndex, 2)
        }
    }
}
