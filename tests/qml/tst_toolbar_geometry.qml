import QtQuick 2.14
import QtTest 1.14
import "../../qml/modules/toolbar/popup_geometry.js" as Geometry

// Where the toolbar's popup goes: one row per case, from the state, the bar's position and
// the available area of the bar's screen.
TestCase {
    name: "ToolbarPopupGeometry"

    readonly property var screen: ({ x: 0, y: 0, width: 1920, height: 1040 })
    // The bar at the bottom centre of that screen.
    readonly property var home: ({ x: 592, y: 952 })

    function test_sizeAndPlacePerState_data() {
        return [
            // Centred on a bar at the bottom edge it would be cut off: above the bar.
            { tag: "joystick above a bar at the bottom", state: "ptzControlState", bar: home, w: 140, h: 150, x: 657, y: 800, radius: 70, up: false, down: false },
            { tag: "joystick beside the bar", state: "ptzControlState", bar: { x: 592, y: 500 }, w: 140, h: 150, x: 657, y: 469, radius: 70, up: false, down: false },
            { tag: "joystick below a bar at the top", state: "ptzControlState", bar: { x: 592, y: 0 }, w: 140, h: 150, x: 657, y: 90, radius: 70, up: false, down: false },
            { tag: "joystick kept inside at the right", state: "ptzControlState", bar: { x: 1800, y: 500 }, w: 140, h: 150, x: 1780, y: 469, radius: 70, up: false, down: false },
            { tag: "focus slider", state: "mfControlState", bar: home, w: 304, h: 60, x: 515, y: 890, radius: 5, up: false, down: true },
            { tag: "zoom slider", state: "zoomControlState", bar: home, w: 184, h: 60, x: 695, y: 890, radius: 8, up: false, down: true },
            { tag: "tracking preview", state: "previewState", bar: home, w: 320, h: 300, x: 974, y: 650, radius: 12, up: false, down: true },
            { tag: "whiteboard guide, no pointer", state: "whiteboardState", bar: home, w: 442, h: 292, x: 963, y: 658, radius: 5, up: false, down: false },
            { tag: "overhead guide", state: "overheadShot", bar: home, w: 442, h: 292, x: 999, y: 658, radius: 5, up: false, down: false },
            { tag: "desk view guide", state: "deskViewState", bar: home, w: 442, h: 292, x: 1035, y: 658, radius: 5, up: false, down: false },
            { tag: "settings tabs", state: "moreSettingsState", bar: home, w: 320, h: 574, x: 1118, y: 376, radius: 15, up: false, down: true },
            // No room above: the popup opens below the bar with the upper pointer.
            { tag: "bar at the top: below", state: "previewState", bar: { x: 592, y: 0 }, w: 320, h: 300, x: 974, y: 90, radius: 12, up: true, down: false },
            { tag: "just fits above (y = -10)", state: "zoomControlState", bar: { x: 592, y: 52 }, w: 184, h: 60, x: 695, y: -10, radius: 8, up: false, down: true },
            { tag: "one pixel short: below", state: "zoomControlState", bar: { x: 592, y: 51 }, w: 184, h: 60, x: 695, y: 141, radius: 8, up: true, down: false },
            { tag: "guide below the bar has no pointer", state: "overheadShot", bar: { x: 592, y: 0 }, w: 442, h: 292, x: 999, y: 90, radius: 5, up: false, down: false }
        ]
    }

    function test_sizeAndPlacePerState(data) {
        var g = Geometry.compute(data.state, data.bar, screen)
        compare(g.width, data.w)
        compare(g.height, data.h)
        compare(g.x, data.x)
        compare(g.y, data.y)
        compare(g.radius, data.radius)
        compare(g.upperTriangle, data.up)
        compare(g.lowerTriangle, data.down)
        verify(g.visible)
        compare(g.transparent, ["whiteboardState", "overheadShot", "deskViewState"].indexOf(data.state) >= 0)
    }

    // Clamped into the screen, the pointers shift so they still point at the button.
    function test_clampsKeepThePointerOnTheButton_data() {
        return [
            { tag: "left edge", state: "mfControlState", bar: { x: 0, y: 952 }, area: screen, x: 0, triangle: 144 - 77 },
            { tag: "right edge", state: "moreSettingsState", bar: { x: 1184, y: 952 }, area: screen, x: 1600, triangle: 152 + 110 },
            { tag: "inside: centred pointer", state: "zoomControlState", bar: home, area: screen, x: 695, triangle: 84 },
            // The bar on a second screen to the right: that screen's edges count (a whole
            // desktop's width would let the popup run off the screen).
            { tag: "second screen, right edge", state: "moreSettingsState", bar: { x: 2400, y: 700 },
              area: { x: 1920, y: 0, width: 1280, height: 800 }, x: 2880, triangle: 152 + 46 },
            { tag: "second screen, left edge", state: "mfControlState", bar: { x: 1900, y: 700 },
              area: { x: 1920, y: 0, width: 1280, height: 800 }, x: 1920, triangle: 144 - 97 }
        ]
    }

    function test_clampsKeepThePointerOnTheButton(data) {
        var g = Geometry.compute(data.state, data.bar, data.area)
        compare(g.x, data.x)
        compare(g.triangleX, data.triangle)
        // The pointer's centre sits over the button's centre whatever the clamp did.
        var button = data.bar.x + Geometry.states[data.state].anchor
        compare(g.x + g.triangleX + 8, button)
    }

    function test_secondScreenTopCountsForTheFlip() {
        // A screen below another: its own top edge decides, not the desktop's.
        var area = { x: 0, y: 1080, width: 1920, height: 1080 }
        var g = Geometry.compute("zoomControlState", { x: 592, y: 1090 }, area)
        verify(g.below)
        compare(g.y, 1090 + 88 + 2)
    }

    function test_hideStateKeepsThePlaceAndHides() {
        var g = Geometry.compute("hideState", home, screen)
        verify(!g.visible)
        compare(g.width, 0)
        compare(g.height, 0)
        compare(g.x, null)
        compare(g.radius, null)
    }

    function test_settingsTakeTheTabsSize() {
        var g = Geometry.compute("moreSettingsState", home, screen, { width: 300, height: 500 })
        compare(g.width, 300)
        compare(g.height, 520)
    }
}
