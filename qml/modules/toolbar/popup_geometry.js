.pragma library

// Where the toolbar's popup goes for each of its states: a pure function of the state, the
// bar window's position and the available area of the screen the bar is on, so a table
// can check it without windows.

var barHeight = 88
var triangleWidth = 16
var gap = 2
// A popup may start up to this far above the screen's top before it goes below the bar.
var topTolerance = 10

// Per state: size, the horizontal centre (within the bar window) of the button that opens
// it, and the content's corner radius. The settings popup takes its size from the tabs.
var states = {
    "ptzControlState": { width: 140, height: 150, anchor: 65, radius: 70 },
    "mfControlState": { width: 304, height: 60, anchor: 75, radius: 5 },
    "zoomControlState": { width: 184, height: 60, anchor: 195, radius: 8 },
    "previewState": { width: 320, height: 300, anchor: 542, radius: 12 },
    "whiteboardState": { width: 442, height: 292, anchor: 592, radius: 5, guide: true },
    "overheadShot": { width: 442, height: 292, anchor: 628, radius: 5, guide: true },
    "deskViewState": { width: 442, height: 292, anchor: 664, radius: 5, guide: true },
    "moreSettingsState": { width: 320, height: 574, anchor: 686, radius: 15 }
}

// state: a popup state name; bar: {x, y} of the bar window; area: {x, y, width, height},
// the available area of the bar's screen; settings (optional): {width, height} of the
// settings tabs. The answer:
//   visible      the popup is shown
//   width, height
//   x, y         null for "hideState": the popup keeps its place
//   radius       corner radius of the content, null when unchanged
//   transparent  the content has no white panel (the guide videos)
//   upperTriangle, lowerTriangle  which pointer shows
//   triangleX    the pointers' x within the popup
//   below        the popup opens below the bar
function compute(state, bar, area, settings) {
    var entry = states[state]
    if (!entry)
        return { visible: false, width: 0, height: 0, x: null, y: null, radius: null,
                 transparent: false, upperTriangle: false, lowerTriangle: false,
                 triangleX: 0, below: false }

    var width = entry.width
    var height = entry.height
    if (state === "moreSettingsState" && settings) {
        width = settings.width
        height = settings.height + 20
    }
    var result = { visible: width * height !== 0, width: width, height: height,
                   radius: entry.radius, transparent: !!entry.guide,
                   triangleX: (width - triangleWidth) / 2, below: false }

    // The joystick sits beside the bar, centred on it, without pointers; where that would
    // leave the screen (a bar at the bottom edge) it goes above the bar, or below it.
    if (state === "ptzControlState") {
        result.x = Math.max(area.x, Math.min(bar.x + entry.anchor, area.x + area.width - width))
        result.y = bar.y - (height - barHeight) / 2
        if (result.y + height > area.y + area.height) {
            result.y = bar.y - height - gap
        } else if (result.y < area.y) {
            result.y = bar.y + barHeight + gap
            result.below = true
        }
        result.upperTriangle = false
        result.lowerTriangle = false
        return result
    }

    result.x = bar.x + entry.anchor - width / 2
    result.y = bar.y - height - gap
    if (result.y < area.y - topTolerance) {
        result.y = bar.y + barHeight + gap
        result.below = true
    }
    result.upperTriangle = !entry.guide && result.below
    result.lowerTriangle = !entry.guide && !result.below

    // Kept inside the screen; the pointers move the other way so they still point at
    // the button.
    var left = area.x
    var right = area.x + area.width
    if (result.x < left) {
        result.triangleX -= left - result.x
        result.x = left
    } else if (result.x + width > right) {
        var overflow = result.x + width - right
        result.triangleX += overflow
        result.x = right - width
    }
    return result
}
