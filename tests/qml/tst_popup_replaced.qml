import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// A page that waits for the user's answer may be replaced by another before the user gives
// one (an error, a refused mode, the consent question). The replaced page answers "cancel":
// the switch that opened it shows the camera's value again.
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
        name: "PopupReplaced"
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

        function part(name, within) {
            var item = named(within || root, name)
            verify(item, "no " + name)
            return item
        }

        function initTestCase() {
            TestSupport.setSetting("update/cur_client_version", "v0.0.0")
            TestSupport.setSetting("enable_beginner_guide", false)
            Webcam.Settings.enableReportData = true
        }

        function init() {
            // Firmware older than every feature the notices stand for.
            TestSupport.plugCameraWithFirmware("v1.0.0.0_build1")
            var loader = createTemporaryObject(rootFile, scene)
            tryCompare(loader, "status", Loader.Ready)
            root = loader.item
            part("popup").winState = "hide"
            // Clicks reach the main window once it has been laid out and drawn.
            waitForRendering(part("mainWin").contentItem)
        }

        function cleanup() {
            if (root)
                part("popup").winState = "hide"
            Webcam.Settings.enableReportData = true
            TestSupport.unplugCamera()
            root = null
        }

        // Shows the main window's tab and scrolls it so that the row is in view.
        function reveal(tabIndex, panelName, rowName) {
            var tabs = part("settings")
            mouseClick(part("tab" + tabIndex, tabs))
            tryVerify(function() { return part("tab" + tabIndex, tabs).isActive }, 3000)
            var panel = part(panelName, tabs)
            var row = part(rowName, panel)
            panel.contentY = 0
            var top = row.mapToItem(panel.contentItem, 0, 0).y
            panel.contentY = Math.max(0, Math.min(top - 40, panel.contentHeight - panel.height))
            waitForRendering(panel)
            return row
        }

        // The switch sits at the row's right end.
        function clickSwitch(row) {
            mouseClick(row, row.width - 18, row.height / 2)
        }

        function test_replacedPageAnswersCancel_data() {
            var switches = [
                { page: "vertical mode", tab: 2, panel: "moreSettingsPanel", row: "streamerMode",
                  value: function(c) { return c.enableVerticalMode } },
                { page: "autoTrackingByCamera", tab: 2, panel: "moreSettingsPanel", row: "autoTracking",
                  value: function(c) { return c.enableAutoTracking } },
                { page: "smartAdjustment", tab: 2, panel: "moreSettingsPanel", row: "smartAdjustment",
                  value: function(c) { return c.smartAdjustmentChecked } },
                { page: "setStartupParamsToCamera", tab: 1, panel: "imageAdjustPanel", row: "startupSwitch",
                  value: function(c) { return c.enableStartupParams } }
            ]
            var replacers = [
                { page: "recordingError", show: function() { Webcam.Previewer.recordErrorOccurred("Disk space is not enough!") } },
                { page: "deskviewModeError", show: function() { Webcam.Controller.camera.enterVideoModeFailed(2) } },
                { page: "whiteboardModeError", show: function() { Webcam.Controller.camera.enterVideoModeFailed(1) } },
                { page: "collectUserData", show: function() { part("popup").winState = "collectUserData" } }
            ]
            var rows = []
            for (var s = 0; s < switches.length; ++s)
                for (var r = 0; r < replacers.length; ++r)
                    rows.push({ tag: switches[s].page + " replaced by " + replacers[r].page,
                                switchRow: switches[s], replacer: replacers[r] })
            return rows
        }

        function test_replacedPageAnswersCancel(data) {
            var popup = part("popup")
            var camera = Webcam.Controller.camera
            var row = reveal(data.switchRow.tab, data.switchRow.panel, data.switchRow.row)
            verify(!data.switchRow.value(camera))
            verify(!row.checked)
            clickSwitch(row)
            compare(popup.winState, data.switchRow.page)
            verify(row.checked, "the user's click shows on the switch while the page asks")

            data.replacer.show()
            compare(popup.winState, data.replacer.page)
            compare(row.checked, data.switchRow.value(camera))
            verify(!row.checked)

            // The switch still follows the camera afterwards.
            popup.winState = "hide"
            compare(row.checked, data.switchRow.value(camera))
        }

        // The consent question replaced by an error counts as "Cancel": no data collection.
        function test_replacedConsentCountsAsCancel() {
            var popup = part("popup")
            popup.winState = "collectUserData"
            Webcam.Previewer.recordErrorOccurred("Disk space is not enough!")
            compare(popup.winState, "recordingError")
            verify(!Webcam.Settings.enableReportData)
        }

        // A page that was answered is not answered again when the next one opens.
        function test_answeredPageIsNotAnsweredAgain() {
            var popup = part("popup")
            var heard = 0
            var count = function() { heard++ }
            popup.verticalChanged.connect(count)
            popup.winState = "vertical mode"
            popup.answer("ok")
            compare(heard, 1)
            popup.winState = "recordingError"
            compare(heard, 1)
            popup.verticalChanged.disconnect(count)
        }
    }
}
