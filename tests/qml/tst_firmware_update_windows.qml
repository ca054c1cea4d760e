import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/def" as Def
import "../../qml/modules/others" as Others
import "harness" as Harness

// The firmware row of the More Settings tab and the progress window, driven by a stand-in
// task whose state the tests set.
Item {
    id: scene
    width: 400
    height: 200

    Component {
        id: taskComponent
        Harness.FakeFirmwareTask {}
    }

    Component {
        id: rowComponent
        Def.DefOtaItem {}
    }

    Component {
        id: windowComponent
        Others.FirmwareUpdateProgress {}
    }

    TestCase {
        name: "FirmwareUpdateWindows"
        when: windowShown

        function initTestCase() {
            UpgradeSupport.installLanguage("English")
        }

        function cleanup() {
            TestSupport.unplugCamera()
        }

        function makeTask(state) {
            return createTemporaryObject(taskComponent, scene, {state: state})
        }

        function openWindow(task) {
            var win = createTemporaryObject(windowComponent, scene, {upgradeTask: task})
            win.init()
            win.show()
            tryCompare(win, "visible", true)
            return win
        }

        // What the row shows: [row state, red dot, info label, download button, "Update"].
        function test_rowFollowsTheTaskState_data() {
            var T = Webcam.FWTask
            return [
                {tag: "None", state: T.None, row: ["unable", false, true, false, false]},
                {tag: "Checking", state: T.Checking, row: ["unable", false, true, false, false]},
                {tag: "NoNew", state: T.NoNew, row: ["unable", false, true, false, false]},
                {tag: "CheckFailed", state: T.CheckFailed, row: ["unable", false, true, false, false]},
                {tag: "FoundNew", state: T.FoundNew, row: ["canDownload", true, true, true, false]},
                {tag: "DownloadFailed", state: T.DownloadFailed, row: ["canDownload", true, true, true, false]},
                {tag: "Downloading", state: T.Downloading, row: ["downloading", false, true, true, false]},
                {tag: "Downloaded", state: T.Downloaded, row: ["canUpgrade", true, false, false, true]},
                {tag: "Prepare", state: T.Prepare, row: ["canUpgrade", true, false, false, true]},
                {tag: "Uploading", state: T.Uploading, row: ["canUpgrade", true, false, false, true]},
                {tag: "Upgrading", state: T.Upgrading, row: ["canUpgrade", true, false, false, true]},
                {tag: "UpgradeSuccess", state: T.UpgradeSuccess, row: ["canUpgrade", true, false, false, true]},
                {tag: "UpgradeFailed", state: T.UpgradeFailed, row: ["canUpgrade", true, false, false, true]}
            ]
        }

        function test_rowFollowsTheTaskState(data) {
            TestSupport.plugCameraWithFirmware("v1.0.0.0_build1")
            var task = makeTask(Webcam.FWTask.None)
            var row = createTemporaryObject(rowComponent, scene, {upgradeTask: task})
            compare(row.state, "unable")
            task.state = data.state
            var shown = [row.state, row.redDot.visible, row.infoLabel.visible,
                         row.downloadButton.visible, row.updateButton.visible]
            compare(shown, data.row)
            compare(row.downloadButton.downloading, data.row[0] === "downloading")
            if (data.row[0] === "unable" || data.row[0] === "canDownload")
                compare(row.infoLabel.text, "v1.0.0.0_build1")
        }

        function test_rowShowsTheRoundedDownloadPercent() {
            TestSupport.plugCamera()
            var task = makeTask(Webcam.FWTask.Downloading)
            var row = createTemporaryObject(rowComponent, scene, {upgradeTask: task})
            task.downloadProgress = 0.375
            compare(row.infoLabel.text, "38%")
            task.state = Webcam.FWTask.Downloaded
            compare(row.state, "canUpgrade")
            // Back to the version once the download failed.
            task.state = Webcam.FWTask.DownloadFailed
            compare(row.infoLabel.text, Webcam.Controller.camera.version)
        }

        function test_rowWithoutCameraOrTask() {
            var row = createTemporaryObject(rowComponent, scene)
            compare(row.state, "unable")
            compare(row.infoLabel.text, "---")
            verify(Qt.colorEqual(row.nameLabel.color, "#BDBEBF"))
            compare(row.nameLabel.text, "Firmware Version")
            // A task handed over applies at once; taking it away falls back to "unable".
            row.upgradeTask = makeTask(Webcam.FWTask.Downloaded)
            compare(row.state, "canUpgrade")
            row.upgradeTask = null
            compare(row.state, "unable")
        }

        function test_downloadAndUpdateButtonsNeedACamera() {
            var task = makeTask(Webcam.FWTask.FoundNew)
            var row = createTemporaryObject(rowComponent, scene, {upgradeTask: task})
            row.download()
            compare(task.downloads, 0)
            TestSupport.plugCamera()
            verify(Qt.colorEqual(row.nameLabel.color, "#1F1F29"))
            mouseClick(row.downloadButton)
            compare(task.downloads, 1)
        }

        function test_updateWithAValidFileShowsTheWindowAndFlashes() {
            TestSupport.plugCamera()
            var task = makeTask(Webcam.FWTask.Downloaded)
            var row = createTemporaryObject(rowComponent, scene, {upgradeTask: task})
            mouseClick(row.updateButton)
            compare(row.progressWindow.upgradeTask, task)
            verify(row.progressWindow.visible)
            // The flash starts once the window has been drawn.
            tryCompare(task, "upgrades", 1)
            verify(row.progressWindow.drawn)
            compare(row.progressWindow.modality, Qt.ApplicationModal)
            row.progressWindow.close()
        }

        function test_updateWithAStaleFileOffersTheDownloadAgain() {
            TestSupport.plugCamera()
            var task = makeTask(Webcam.FWTask.Downloaded)
            task.fileValid = false
            var row = createTemporaryObject(rowComponent, scene, {upgradeTask: task})
            mouseClick(row.updateButton)
            compare(task.upgrades, 0)
            compare(task.state, Webcam.FWTask.FoundNew)
            compare(row.state, "canDownload")
            verify(!row.progressWindow.visible)
        }

        // Title, description, red bar and warning for each state the window names.
        function test_windowTitleTable_data() {
            var T = Webcam.FWTask
            var keep = "Please keep the webcam connected."
            return [
                {tag: "Downloading", state: T.Downloading, title: "Downloading...", text: "", failed: false},
                {tag: "DownloadFailed", state: T.DownloadFailed, title: "Download failed", text: "", failed: true},
                {tag: "Prepare", state: T.Prepare, title: "Prepare for firmware uploading...", text: keep, failed: false},
                {tag: "Uploading", state: T.Uploading, title: "Uploading firmware...", text: keep, failed: false},
                {tag: "Upgrading", state: T.Upgrading, title: "Upgrading...", text: "It may take several minutes.",
                 failed: false},
                {tag: "UpgradeFailed", state: T.UpgradeFailed, title: "Upgrade failed", text: "", failed: true},
                {tag: "UpgradeSuccess", state: T.UpgradeSuccess, title: "Firmware upgrade successfully", text: "",
                 failed: false}
            ]
        }

        function test_windowTitleTable(data) {
            var task = makeTask(Webcam.FWTask.Downloaded)
            var win = openWindow(task)
            task.state = data.state
            compare(win.titleText.text, data.title)
            compare(win.description.text, data.text)
            compare(win.description.visible, data.text !== "")
            compare(win.warning.visible, data.failed)
            verify(Qt.colorEqual(win.bar.finishedColor, data.failed ? "red" : "#FFD000"))
            verify(Qt.colorEqual(win.titleText.color, "#4E5161"))
            compare(win.heading.text, data.state === Webcam.FWTask.Downloading ? "Downloading..." : "Upgrade")
        }

        function test_otherStatesKeepTheWords() {
            var task = makeTask(Webcam.FWTask.Downloaded)
            var win = openWindow(task)
            task.state = Webcam.FWTask.Prepare
            task.state = Webcam.FWTask.Checking
            compare(win.titleText.text, "Prepare for firmware uploading...")
            compare(win.description.text, "Please keep the webcam connected.")
        }

        function test_replugRequestTurnsTheTitleRed() {
            var task = makeTask(Webcam.FWTask.Uploading)
            var win = openWindow(task)
            task.state = Webcam.FWTask.Upgrading
            task.reconnectDevice()
            compare(win.titleText.text, "Please replug the camera and wait for several minutes.")
            verify(Qt.colorEqual(win.titleText.color, "red"))
            compare(win.description.text, "")
            // The next state brings the usual colour back.
            task.state = Webcam.FWTask.UpgradeSuccess
            verify(Qt.colorEqual(win.titleText.color, "#4E5161"))
        }

        // Every end of a download or an upgrade, and no task at all, lets the window close.
        function test_doneIsEnabledOnlyWhenTheWorkIsOver_data() {
            var T = Webcam.FWTask
            var rows = [
                [T.None, false], [T.Checking, false], [T.NoNew, false], [T.FoundNew, false],
                [T.CheckFailed, false], [T.Downloading, false], [T.DownloadFailed, true],
                [T.Downloaded, false], [T.Prepare, false], [T.Uploading, false], [T.Upgrading, false],
                [T.UpgradeSuccess, true], [T.UpgradeFailed, true]
            ]
            return rows.map(function(row) { return {tag: "state " + row[0], state: row[0], enabled: row[1]} })
        }

        function test_doneIsEnabledOnlyWhenTheWorkIsOver(data) {
            var task = makeTask(Webcam.FWTask.Downloading)
            var win = openWindow(task)
            task.state = data.state
            compare(win.doneButton.enabled, data.enabled)
        }

        function test_failedDownloadClosesOnDone() {
            var task = makeTask(Webcam.FWTask.Downloading)
            var win = openWindow(task)
            compare(win.doneButton.enabled, false)
            task.state = Webcam.FWTask.DownloadFailed
            compare(win.titleText.text, "Download failed")
            mouseClick(win.doneButton)
            tryCompare(win, "visible", false)
        }

        function test_windowWithoutTask() {
            var win = openWindow(null)
            verify(win.doneButton.enabled)
            compare(win.heading.text, "Upgrade")
            compare(win.titleText.text, "")
            compare(win.percent.text, "0%")
        }

        function test_taskThatEndsItsLifeLeavesTheLastWords() {
            var task = taskComponent.createObject(scene, {state: Webcam.FWTask.Upgrading, upgradeProgress: 99})
            var win = openWindow(task)
            task.state = Webcam.FWTask.UpgradeSuccess
            compare(win.percent.text.indexOf("99%"), 0)
            task.destroy()
            tryCompare(win, "upgradeTask", null)
            compare(win.titleText.text, "Firmware upgrade successfully")
            tryCompare(win.bar, "value", 1)
            compare(win.percent.text, "100%")
            verify(win.doneButton.enabled)
        }

        function test_percentFollowsTheDownloadThenTheUpgrade() {
            var task = makeTask(Webcam.FWTask.Downloading)
            var win = openWindow(task)
            task.downloadProgress = 0.456
            compare(win.percent.text.replace(/\.+$/, ""), "46%")
            tryCompare(win.bar, "value", 0.456)
            task.state = Webcam.FWTask.Uploading
            task.upgradeProgress = 18
            compare(win.heading.text, "Upgrade")
            compare(win.percent.text.replace(/\.+$/, ""), "18%")
            tryCompare(win.bar, "value", 0.18)
        }

        function test_dotsCycleWhileTheUpgradeRuns() {
            var task = makeTask(Webcam.FWTask.Upgrading)
            task.upgradeProgress = 99
            var win = openWindow(task)
            tryVerify(function() { return win.percent.text === "99%..." }, 5000)
            tryVerify(function() { return win.percent.text === "99%" }, 3000)
            // At 100 the dots stop and start again from none.
            task.upgradeProgress = 100
            compare(win.percent.text, "100%")
        }

        function test_wordsComeFromTheCatalogue() {
            UpgradeSupport.installLanguage("de")
            var row = createTemporaryObject(rowComponent, scene)
            var task = makeTask(Webcam.FWTask.Downloading)
            var win = openWindow(task)
            task.state = Webcam.FWTask.DownloadFailed
            var words = [row.nameLabel.text, row.updateButton.text, win.titleText.text, win.heading.text,
                         win.doneButton.text]
            UpgradeSupport.installLanguage("English")
            compare(words, ["Firmware-Version", "Aktualisieren", "Download fehlgeschlagen", "Aktualisierung", "Fertig"])
        }

        // Another camera becomes current: the row follows the new camera's task at once,
        // while the open window goes on with the task it was given.
        function test_cameraSwitchWhileTheWindowIsOpen() {
            TestSupport.plugCamera()
            TestSupport.plugSecondCamera()
            var row = createTemporaryObject(rowComponent, scene)
            row.upgradeTask = Qt.binding(function() {
                return Webcam.Controller.camera ? Webcam.Controller.camera.upgradeTask : null
            })
            var first = Webcam.Controller.camera.upgradeTask
            verify(first)
            first.setState(Webcam.FWTask.Downloaded)
            compare(row.state, "canUpgrade")
            row.progressWindow.upgradeTask = first
            row.progressWindow.show()
            first.setState(Webcam.FWTask.Uploading)
            compare(row.progressWindow.titleText.text, "Uploading firmware...")

            TestSupport.switchCamera()
            var second = Webcam.Controller.camera.upgradeTask
            verify(second && second !== first)
            compare(second.state, Webcam.FWTask.None)
            compare(row.state, "unable")
            second.setState(Webcam.FWTask.FoundNew)
            compare(row.state, "canDownload")
            compare(row.progressWindow.upgradeTask, first)
            compare(row.progressWindow.titleText.text, "Uploading firmware...")
            verify(!row.progressWindow.doneButton.enabled)
            first.setState(Webcam.FWTask.UpgradeFailed)
            compare(row.progressWindow.titleText.text, "Upgrade failed")
            verify(row.progressWindow.doneButton.enabled)
            row.progressWindow.close()
            first.setState(Webcam.FWTask.None)
            second.setState(Webcam.FWTask.None)
        }
    }
}
