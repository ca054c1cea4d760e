import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0
import "harness"

// The round buttons over the preview: in every state the picture they show stands out from
// the disc behind it (a contrast ratio of at least 3:1).
Item {
    id: scene
    width: 960
    height: 600

    PreviewHarness {
        id: host
        anchors.fill: parent
        source: "../../qml/modules/main_window/Previewer.qml"
    }

    TestCase {
        name: "PreviewButtonContrast"
        when: windowShown

        readonly property var buttons: ["switchPreview", "track", "whiteboard", "overheadShot", "deskview",
                                        "screenshot", "recordButton"]
        // The looks of a button: its state and whether its feature is on.
        readonly property var looks: [{ state: "disable", working: false },
                                      { state: "enable-normal", working: false },
                                      { state: "enable-hover", working: false },
                                      { state: "enable-hover", working: true },
                                      { state: "working", working: true }]

        function button(name) {
            var found = findChild(host.area.area, name)
            verify(found, "no button " + name)
            return found
        }

        // The picture the button draws on its disc.
        function picture(item) {
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (child.fillMode !== undefined && child.sourceSize !== undefined)
                    return child
            }
            return null
        }

        // The screenshot button is on only within its click, and the record button hides while
        // it records: neither is ever hovered while on.
        readonly property var neverHoveredOn: ["screenshot", "recordButton"]

        function test_contrast_data() {
            var rows = []
            for (var b = 0; b < buttons.length; ++b) {
                for (var l = 0; l < looks.length; ++l) {
                    if (looks[l].state === "enable-hover" && looks[l].working && neverHoveredOn.indexOf(buttons[b]) >= 0)
                        continue
                    rows.push({ tag: buttons[b] + " " + looks[l].state + (looks[l].working ? " (on)" : ""),
                                name: buttons[b], state: looks[l].state, working: looks[l].working })
                }
            }
            return rows
        }

        function test_contrast(data) {
            var item = button(data.name)
            item.isWorking = data.working
            item.state = data.state
            var drawn = picture(item)
            verify(drawn, "no picture")
            var source = String(drawn.source)
            verify(source !== "", "no picture in this state")
            var ratio = LayoutProbe.pictureContrast(source, item.color)
            verify(ratio >= 3, source + " on " + item.color + ": " + ratio.toFixed(2) + ":1")
        }
    }
}
