import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"
import "../../qml/modules/toolbar" as Toolbar

// The panels' texts come from the catalogues: English mends the wording of the source
// texts, the other languages translate them.
Item {
    id: scene
    width: 640
    height: 720

    Component {
        id: tabComponent
        PanelHarness {
            source: "../../qml/modules/main_window/tabs/MoreSettings.qml"
        }
    }

    Component {
        id: rowComponent
        Toolbar.MoreSettings {}
    }

    TestCase {
        name: "MoreSettingsTexts"
        when: windowShown

        property string startLanguage: ""

        function initTestCase() {
            startLanguage = Webcam.Settings.curLanguage
        }

        function cleanupTestCase() {
            Webcam.Settings.curLanguage = startLanguage
        }

        function text(parent, name, property) {
            var item = findChild(parent, name)
            verify(item, "no item " + name)
            return item[property]
        }

        function test_english() {
            // The runner installs no catalogue at start, and a language it already has
            // changes nothing: go through another one.
            Webcam.Settings.curLanguage = "de"
            Webcam.Settings.curLanguage = "English"
            var tab = createTemporaryObject(tabComponent, scene).panel
            compare(text(tab, "autoTracking", "label1Name"), "Enable Auto-tracking")
            compare(text(tab, "autoTracking", "label2Name"),
                    "Orlo will start tracking when you manually adjust the gimbal towards someone.")
            compare(text(tab, "singleTap", "label1Name"), "Enable Single-tap tracking")
            compare(text(tab, "singleTap", "label2Name"), "Single tap Orlo to start/stop tracking.")
            compare(text(findChild(tab, "compositionTile2"), "tileText", "text"), "Half Body")
            compare(text(findChild(tab, "compositionTile3"), "tileText", "text"), "Whole Body")
            compare(text(tab, "autoFocus", "text"), "Autofocus (AF)")
            compare(text(tab, "manualFocus", "text"), "Manual Focus (MF)")
            compare(text(tab, "hdr", "label2Name"), "HDR does not support 4K or 50/60fps.")
            compare(text(tab, "factoryReset", "text"), "Reset")
            compare(text(tab, "antiFlicker", "combo").model, ["Auto", "50Hz", "60Hz"])

            var row = createTemporaryObject(rowComponent, scene)
            compare(text(row, "overheadButton", "tipText"), "Overhead Mode")
            compare(text(row, "deskViewButton", "tipText"), "DeskView Mode")
            compare(text(row, "moreSettingsButton", "tipText"), "More Settings")
        }

        function test_otherLanguage() {
            Webcam.Settings.curLanguage = "ja"
            var tab = createTemporaryObject(tabComponent, scene).panel
            compare(text(tab, "gestureMaster", "labelName"), "ジェスチャー設定")
            // The frequencies are the same in every language.
            compare(text(tab, "antiFlicker", "combo").model[1], "50Hz")
            var row = createTemporaryObject(rowComponent, scene)
            compare(text(row, "trackingButton", "tipText"), "追跡")
        }
    }
}
