import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/modules/others" as Others
import "harness" as Harness

Item {
    id: scene
    width: 600
    height: 600

    Component {
        id: taskComponent
        Harness.FakeUpgradeTask {}
    }

    Component {
        id: aboutComponent
        Others.AboutDialog {}
    }

    TestCase {
        name: "AboutDialog"
        when: windowShown

        function initTestCase() {
            UpgradeSupport.installLanguage("English")
        }

        property var task
        property var about

        function init() {
            Webcam.Settings.enableReportData = true
            UpgradeSupport.clearReports()
            task = createTemporaryObject(taskComponent, scene)
            about = createTemporaryObject(aboutComponent, scene, {upgradeTask: task})
            about.open()
            tryCompare(about, "opened", true)
        }

        function reportsNamed(operation) {
            return UpgradeSupport.reports().filter(function (r) { return r.operation === operation })
        }

        function test_showsProductAndVersion() {
            verify(findChild(about.contentItem, "aboutVersion"))
            compare(findChild(about.contentItem, "aboutVersion").text, Webcam.Settings.getVersion())
            compare(Webcam.Settings.getVersion(), "v1.3.1")
            var shown = reportsNamed("ReportShowAboutCollectionWindowEvent")
            compare(shown.length, 1)
            compare(shown[0].arguments[0], true)
        }

        function test_buttonFollowsTheState_data() {
            return [
                {tag: "None", state: Webcam.ClientUpgradeTask.None, text: "Check for updates", busy: false,
                    colour: "#1f1f29"},
                {tag: "Checking", state: Webcam.ClientUpgradeTask.Checking, text: "Checking...", busy: true,
                    colour: "#1f1f29"},
                {tag: "NoNew", state: Webcam.ClientUpgradeTask.NoNew, text: "Latest version installed",
                    busy: false, colour: "#f2f3f5"},
                {tag: "FoundNew", state: Webcam.ClientUpgradeTask.FoundNew, text: "Download v2.0.0", busy: false,
                    colour: "#1f1f29"},
                {tag: "CheckFailed", state: Webcam.ClientUpgradeTask.CheckFailed, text: "Check for updates",
                    busy: false, colour: "#1f1f29"},
            ]
        }

        function test_buttonFollowsTheState(data) {
            task.updateVersion = "v2.0.0"
            task.state = data.state
            var button = about.updateButton
            compare(button.text, data.text)
            compare(button.showAnimation, data.busy)
            compare(String(button.bgColor), data.colour)
            compare(String(button.txtColor), data.state === Webcam.ClientUpgradeTask.NoNew ? "#4e5161" : "#ffffff")
            // Clicking asks the task in every state; what happens then is the task's affair.
            mouseClick(button)
            compare(task.checks, 1)
        }

        function test_buttonWidthFitsItsText() {
            task.state = Webcam.ClientUpgradeTask.None
            var narrow = about.updateButton.width
            task.updateVersion = "v10.20.30_build40"
            task.state = Webcam.ClientUpgradeTask.FoundNew
            verify(about.updateButton.width > narrow)
            compare(about.updateButton.height, 48)
        }

        function test_consentBoxWritesTheSettingAndReports() {
            var box = about.consentBox
            compare(box.text, "Help us improve your experience")
            verify(box.checked)
            mouseClick(box)
            compare(Webcam.Settings.enableReportData, false)
            compare(box.checked, false)
            var clicks = reportsNamed("ReportAboutCollectionClickEvent")
            // Sent although collection has just been switched off.
            compare(clicks.length, 1)
            compare(clicks[0].arguments[0], true)
            compare(clicks[0].arguments[1], false)

            mouseClick(box)
            compare(Webcam.Settings.enableReportData, true)
            compare(reportsNamed("ReportAboutCollectionClickEvent").length, 2)

            // The box follows the setting when something else changes it.
            Webcam.Settings.enableReportData = false
            compare(box.checked, false)
        }

        function test_privacyLinkAndClose() {
            mouseClick(about.privacyLink)
            compare(task.privacyClicks, 1)
            var close = findChild(about.contentItem, "aboutCloseButton")
            verify(close)
            mouseClick(close)
            tryCompare(about, "visible", false)
        }

        function test_helpTooltip() {
            compare(about.helpTip.delay, 750)
            compare(about.helpTip.text.indexOf("Provide us with anonymous usage data"), 0)
        }
    }
}
