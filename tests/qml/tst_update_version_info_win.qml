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
        Harness.FakeUpgradeTask {
            updateVersion: "v2.1.0"
            importantUpdate: true
            updateNotes: ["Faster start", "<b>not bold</b>"]
        }
    }

    Component {
        id: windowComponent
        Others.UpdateVersionInfoWin {}
    }

    TestCase {
        name: "UpdateVersionInfoWin"
        when: windowShown

        function initTestCase() {
            UpgradeSupport.installLanguage("English")
        }

        property var task
        property var win

        function open(isAppUpdate) {
            task = createTemporaryObject(taskComponent, scene)
            win = createTemporaryObject(windowComponent, scene, {isAppUpdate: isAppUpdate, task: task})
            win.show()
            tryCompare(win, "visible", true)
            waitForRendering(win.contentItem)
        }

        function test_clientTitleNotesAndSize() {
            open(true)
            compare(win.titleText.text, "Zentavix Orlo Controller Important update - v2.1.0")
            // Server notes are text, never markup, all in one item.
            compare(win.notesText.textFormat, Text.PlainText)
            compare(win.notesText.text, "Faster start\n<b>not bold</b>")
            compare(win.notesText.lineCount, 2)
            compare(win.width, 450)
            verify(win.height > win.downloadButton.y + win.downloadButton.height)
            compare(win.laterButton.text, "Remind me later")
            compare(win.downloadButton.text, "Download")
            compare(win.laterButton.x, 80)
            compare(win.downloadButton.x + win.downloadButton.width, win.width - 80)
        }

        function test_clientRemindMeLaterStoresThePostponement() {
            open(true)
            var before = UpgradeSupport.now()
            mouseClick(win.laterButton)
            tryCompare(win, "visible", false)
            verify(UpgradeSupport.appIgnoreTime() >= before)
            verify(UpgradeSupport.appIgnoreTime() <= UpgradeSupport.now())
            compare(task.clientDownloads, 0)
        }

        function test_clientDownloadOpensThePageAndCloses() {
            open(true)
            mouseClick(win.downloadButton)
            compare(task.clientDownloads, 1)
            tryCompare(win, "visible", false)
        }

        function test_firmwareWindow() {
            open(false)
            compare(win.titleText.text, "Zentavix Orlo Firmware Important update - v2.1.0")
            var before = UpgradeSupport.now()
            mouseClick(win.laterButton)
            verify(UpgradeSupport.firmwareIgnoreTime() >= before)
            tryCompare(win, "visible", false)

            win.show()
            var ok = signalSpy.createObject(win, {target: win, signalName: "okClicked"})
            mouseClick(win.downloadButton)
            compare(task.firmwareDownloads.length, 1)
            compare(task.firmwareDownloads[0], 1)
            compare(ok.count, 1)
        }

        function test_firmwareWithoutACameraHasNoVersion() {
            win = createTemporaryObject(windowComponent, scene, {isAppUpdate: false})
            compare(win.task, null)
            compare(win.titleText.text, "Zentavix Orlo Firmware Important update - ")
            compare(win.notesText.text, "")
        }

        function test_longNotesScroll() {
            open(true)
            var lines = []
            for (var i = 0; i < 40; ++i)
                lines.push("Line " + i)
            task.updateNotes = lines
            compare(win.notesText.lineCount, 40)
            verify(win.height < 20 + 24 + 172 + 32 + 32 + 24 + 60)
        }

        // The most the program hands over (the notes are cut before): one text item, a
        // window of the usual size with the text scrolling inside it.
        function test_largestNotesStayInOneScrollingItem() {
            open(true)
            var line = ""
            for (var c = 0; c < 500; ++c)
                line += "x"
            var lines = []
            for (var i = 0; i < 101; ++i)
                lines.push(line)
            task.updateNotes = lines
            verify(win.notesText.lineCount > 101)
            verify(win.height < 20 + 24 + 172 + 32 + 32 + 24 + 60)
        }

        function test_dragMovesTheWindow() {
            open(true)
            var x0 = win.x
            var y0 = win.y
            mousePress(win.contentItem, 10, 10)
            mouseMove(win.contentItem, 40, 30)
            mouseRelease(win.contentItem, 40, 30)
            compare(win.x - x0, 30)
            compare(win.y - y0, 20)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
