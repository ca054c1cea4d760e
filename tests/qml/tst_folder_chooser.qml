import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "../../qml/def" as Def

// The folder button of a path row opens a chooser of folders, not files, at the folder the
// row shows.
Item {
    id: scene
    width: 420
    height: 100

    Def.DefTextEditorSelector {
        id: selector
        width: 380
    }

    TestCase {
        name: "FolderChooser"
        when: windowShown

        function cleanup() {
            TestSupport.closeFileDialogs()
        }

        function test_folderButtonOpensAFolderChooserAtTheShownFolder() {
            var file = TestSupport.outputFile("chooser-probe")
            var folder = file.substring(0, file.lastIndexOf("/"))
            selector.txt = folder
            var button = findChild(selector, "folderButton")
            verify(button)
            mouseClick(button)
            verify(selector.fileDialogOpened)
            tryVerify(function() { return TestSupport.shownFileDialog().folder !== undefined }, 5000,
                      "no dialog came up")
            var shown = TestSupport.shownFileDialog()
            compare(shown.folder, folder)
            verify(shown.foldersOnly, "the dialog chooses files")

            // Opened again after the path changed: at the new folder.
            TestSupport.closeFileDialogs()
            tryVerify(function() { return TestSupport.shownFileDialog().folder === undefined }, 5000)
            var parent = folder.substring(0, folder.lastIndexOf("/"))
            selector.txt = parent
            mouseClick(button)
            tryVerify(function() { return TestSupport.shownFileDialog().folder !== undefined }, 5000)
            compare(TestSupport.shownFileDialog().folder, parent)

            // A folder not made yet (as the default save folders before the first save):
            // the chooser opens at the folder that would hold it.
            TestSupport.closeFileDialogs()
            tryVerify(function() { return TestSupport.shownFileDialog().folder === undefined }, 5000)
            selector.txt = folder + "/Pictures/Orlo"
            mouseClick(button)
            tryVerify(function() { return TestSupport.shownFileDialog().folder !== undefined }, 5000)
            compare(TestSupport.shownFileDialog().folder, folder)
            compare(selector.txt, folder + "/Pictures/Orlo")
        }
    }
}
