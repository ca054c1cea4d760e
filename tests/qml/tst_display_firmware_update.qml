import QtQuick 2.14
import QtTest 1.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/def" as Def
import "../../qml/modules/others" as Others
import "harness" as Harness

// The firmware row and its progress window on the X display, clicked through XTest as a
// user would: download, then update, then "Done". The stand-in task moves through the
// states the way the camera's task does.
Rectangle {
    id: scene
    width: 360
    height: 80
    color: "#FFFFFF"

    Harness.FakeFirmwareTask {
        id: task
        onDownloadsChanged: state = Webcam.FWTask.Downloading
        onUpgradesChanged: state = Webcam.FWTask.Prepare
    }

    Def.DefOtaItem {
        id: row
        x: 20
        y: 30
        upgradeTask: task
    }

    Component {
        id: windowComponent
        Others.FirmwareUpdateProgress {}
    }

    TestCase {
        name: "FirmwareUpdateDisplay"
        when: windowShown

        function initTestCase() {
            UpgradeSupport.installLanguage("English")
            TestSupport.plugCamera()
        }

        function cleanupTestCase() {
            TestSupport.unplugCamera()
        }

        // A real click in the middle of an item, on top of whatever else the display shows.
        function realClick(item) {
            item.Window.window.raise()
            wait(50)
            var centre = item.mapToGlobal(item.width / 2, item.height / 2)
            verify(TestSupport.xtestClick(Math.round(centre.x), Math.round(centre.y)), "no XTest on the display")
        }

        function test_downloadThenUpgradeThenDone() {
            task.state = Webcam.FWTask.FoundNew
            waitForRendering(row)
            compare(row.state, "canDownload")
            realClick(row.downloadButton)
            tryCompare(task, "downloads", 1, 5000)
            compare(row.state, "downloading")
            task.downloadProgress = 0.42
            compare(row.infoLabel.text, "42%")
            task.state = Webcam.FWTask.Downloaded
            compare(row.state, "canUpgrade")

            waitForRendering(row)
            realClick(row.updateButton)
            tryCompare(task, "upgrades", 1, 5000)
            var win = row.progressWindow
            tryCompare(win, "visible", true)
            waitForRendering(win.contentItem)
            compare(win.titleText.text, "Prepare for firmware uploading...")
            verify(!win.doneButton.enabled)

            task.state = Webcam.FWTask.Uploading
            task.upgradeProgress = 25
            tryCompare(win.bar, "value", 0.25)
            compare(win.titleText.text, "Uploading firmware...")
            task.state = Webcam.FWTask.Upgrading
            task.upgradeProgress = 60
            tryCompare(win.bar, "value", 0.6)
            waitForRendering(win.contentItem)
            var grab = grabImage(win.contentItem)
            var origin = win.bar.mapToItem(win.contentItem, 0, win.bar.height / 2)
            var pixel = function(fraction) {
                return grab.pixel(Math.round(origin.x + win.bar.width * fraction), Math.round(origin.y))
            }
            // The filled part is drawn in the accent colours, the rest in the bar's grey.
            verify(Qt.colorEqual(pixel(0.9), "#E9E9EB"))
            verify(!Qt.colorEqual(pixel(0.3), "#E9E9EB"))
            task.state = Webcam.FWTask.UpgradeSuccess
            compare(win.titleText.text, "Firmware upgrade successfully")
            tryCompare(win.bar, "value", 1)
            verify(win.doneButton.enabled)

            waitForRendering(win.contentItem)
            realClick(win.doneButton)
            tryCompare(win, "visible", false, 5000)
        }

        // The service refused the image: the window says so and "Done" lets the user go.
        function test_failedDownloadClosesOnDone() {
            task.state = Webcam.FWTask.FoundNew
            var win = createTemporaryObject(windowComponent, scene, {upgradeTask: task, x: 600, y: 300})
            win.init()
            win.show()
            task.state = Webcam.FWTask.Downloading
            tryCompare(win, "visible", true)
            waitForRendering(win.contentItem)
            compare(win.heading.text, "Downloading...")
            verify(!win.doneButton.enabled)
            task.state = Webcam.FWTask.DownloadFailed
            compare(win.titleText.text, "Download failed")
            verify(win.warning.visible)
            verify(win.doneButton.enabled)
            waitForRendering(win.contentItem)
            realClick(win.doneButton)
            tryCompare(win, "visible", false, 5000)
        }
    }
}
