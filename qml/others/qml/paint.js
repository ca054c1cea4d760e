// Drawing and mouse handling of the tone-curve canvas. Imported without ".pragma library",
// so every canvas keeps its own copy of this state.

var linePoints = []        // {x, y, radius} in pixels
var controlPoints = []     // {x, y, radius} in pixels
var isDragging = false
var previousSelectedPointInd = -1
var offsetX = 0
var offsetY = 0

var kLinePointRadius = 0.5
var kControlPointRadius = 6
var kStrokeColor = Qt.rgba(0, 0, 0, 1)
var kPointFill = "#E9E9EB"
var kGridSpacing = 28
var kGridColor = "#EBEBED"
// A press this many radii from a control point's centre grabs it.
var kGrabRadii = 1.5
// A press nearer than this to the drawn line adds a point there.
var kMaxLineDistance = 100
// Share of the canvas a dragged point keeps from either neighbour.
var kNeighbourGap = 0.01

// The radius argument is ignored: every point of a kind has the same size.
function addLinePoint(x, y, radius) {
    linePoints.push({ x: x, y: y, radius: kLinePointRadius })
}

function addControlPoint(x, y, radius) {
    controlPoints.push({ x: x, y: y, radius: kControlPointRadius })
}

// Takes the model's points again, scaled to the canvas.
function updatePoints(model, width, height) {
    linePoints = []
    controlPoints = []
    if (!model)
        return
    var line = model.getLinePoint()
    for (var i = 0; i < line.length; ++i)
        addLinePoint(line[i].x * width, line[i].y * height, line[i].radius)
    var control = model.getControlPoint()
    for (var j = 0; j < control.length; ++j)
        addControlPoint(control[j].x * width, control[j].y * height, control[j].radius)
}

function draw(ctx, width, height) {
    ctx.clearRect(0, 0, width, height)

    ctx.lineWidth = 0.5
    ctx.strokeStyle = kGridColor
    ctx.beginPath()
    for (var gx = kGridSpacing; gx < width; gx += kGridSpacing) {
        ctx.moveTo(gx, 0)
        ctx.lineTo(gx, height)
    }
    for (var gy = kGridSpacing; gy < height; gy += kGridSpacing) {
        ctx.moveTo(0, gy)
        ctx.lineTo(width, gy)
    }
    ctx.stroke()

    ctx.lineWidth = 3
    ctx.strokeStyle = kStrokeColor
    ctx.beginPath()
    ctx.moveTo(0, 0)
    ctx.lineTo(0, height)
    ctx.lineTo(width, height)
    ctx.stroke()

    ctx.save()
    ctx.globalAlpha = 0.85
    ctx.lineWidth = 1.5
    ctx.beginPath()
    for (var i = 0; i < linePoints.length; ++i) {
        if (i === 0)
            ctx.moveTo(linePoints[i].x, linePoints[i].y)
        else
            ctx.lineTo(linePoints[i].x, linePoints[i].y)
    }
    ctx.stroke()
    ctx.restore()

    ctx.lineWidth = 1
    ctx.strokeStyle = kStrokeColor
    for (var j = 0; j < controlPoints.length; ++j) {
        var p = controlPoints[j]
        ctx.beginPath()
        ctx.arc(p.x, p.y, p.radius, 0, 2 * Math.PI)
        ctx.fillStyle = j === previousSelectedPointInd ? kStrokeColor : kPointFill
        ctx.fill()
        ctx.stroke()
    }
}

function distance(ax, ay, bx, by) {
    return Math.sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by))
}

// A press grabs the control point under it, adds a point on the line near it, or clears
// the selection.
function canvasClick(mouseX, mouseY, width, height, model) {
    for (var i = controlPoints.length - 1; i >= 0; --i) {
        var p = controlPoints[i]
        if (distance(mouseX, mouseY, p.x, p.y) <= kGrabRadii * p.radius) {
            previousSelectedPointInd = i
            offsetX = mouseX - p.x
            offsetY = mouseY - p.y
            isDragging = true
            return
        }
    }

    var reach = kLinePointRadius + Math.max(0.1 * width, 0.1 * height)
    var nearest = -1
    var nearestDistance = kMaxLineDistance
    for (var j = linePoints.length - 1; j >= 0; --j) {
        var d = distance(mouseX, mouseY, linePoints[j].x, linePoints[j].y)
        if (d <= reach && d < nearestDistance) {
            nearest = j
            nearestDistance = d
        }
    }
    if (nearest < 0 || !model) {
        previousSelectedPointInd = -1
        return
    }
    // The new control point is the selection (-1 when the model refused it).
    previousSelectedPointInd = model.addControlPoint(linePoints[nearest].x, linePoints[nearest].y)
}

// Moves the grabbed point, kept 1 % of the canvas right of and above its left neighbour and
// left of and below its right neighbour; the left neighbour wins a conflict.
function dragPoint(mouseX, mouseY, width, height, model) {
    var index = previousSelectedPointInd
    if (!isDragging || index < 0 || index >= controlPoints.length || !model)
        return
    var x = mouseX - offsetX
    var y = mouseY - offsetY
    if (index + 1 < controlPoints.length) {
        var right = controlPoints[index + 1]
        x = Math.min(x, right.x - kNeighbourGap * width)
        y = Math.max(y, right.y + kNeighbourGap * height)
    }
    if (index > 0) {
        var left = controlPoints[index - 1]
        x = Math.max(x, left.x + kNeighbourGap * width)
        y = Math.min(y, left.y - kNeighbourGap * height)
    }
    model.controlPointMoved(index, x, y)
}

function stopDragging() {
    isDragging = false
}

function draggingState() {
    return isDragging
}

function selectedIndex() {
    return previousSelectedPointInd
}

function clearSelection() {
    previousSelectedPointInd = -1
}
