import QtQuick 2.14
import QtTest 1.14
import OrloTest 1.0

// A test of the program's pages under the root file: finds their parts by object name and
// looks at the texts of a window once it is laid out.
TestCase {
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
        // A popup keeps its items under its content item.
        if (item.contentItem && item.contentItem !== item && item.contentItem.parent !== item)
            return named(item.contentItem, name)
        return null
    }

    function part(name) {
        var item = named(root, name)
        verify(item, "no " + name)
        return item
    }

    // LayoutProbe's faults of the window's texts. A new language or page lays out over a
    // few frames: look once two drawn frames in a row give the same answer.
    function textFaults(window, tipsAllowed) {
        waitForRendering(window.contentItem)
        var found = LayoutProbe.textFaults(window.contentItem, tipsAllowed)
        for (var frame = 0; frame < 10; ++frame) {
            window.update()
            waitForRendering(window.contentItem)
            var again = LayoutProbe.textFaults(window.contentItem, tipsAllowed)
            if (JSON.stringify(again) === JSON.stringify(found))
                break
            found = again
        }
        return found
    }
}
