import QtQuick 2.14
import Webcam 1.0 as Webcam
import "../others/qml/paint.js" as Paint

// The tone-curve canvas: grid, curve and control points of the current camera's curve;
// a press on the curve adds a point, a press on a point grabs it for dragging.
Canvas {
    id: root

    // True while a point is dragged; the panel stops scrolling meanwhile.
    property bool isDragging: false
    readonly property var model: Webcam.SplineManager

    function updatePoints() {
        Paint.updatePoints(model, width, height)
    }

    // Deletes the selected point (the model refuses the end points and no selection).
    function delPoint() {
        if (model)
            model.delControlPoint(Paint.selectedIndex())
        Paint.clearSelection()
        requestPaint()
    }

    function clearSelectiong() {
        Paint.clearSelection()
        requestPaint()
    }

    // Index of the selected control point, -1 for none.
    function selectedIndex() {
        return Paint.selectedIndex()
    }

    function redraw() {
        updatePoints()
        requestPaint()
    }

    onPaint: Paint.draw(getContext("2d"), width, height)
    Component.onCompleted: redraw()
    // Points are kept in pixels; a new size places them again.
    onWidthChanged: redraw()
    onHeightChanged: redraw()
    onVisibleChanged: {
        if (visible && model)
            model.updateCoordinateAxisSize(width, height)
    }

    Connections {
        target: root.model
        function onPointChanged() { root.redraw() }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton

        onPressed: {
            if (root.model)
                root.model.updateCoordinateAxisSize(root.width, root.height)
            root.requestPaint()
            Paint.canvasClick(mouse.x, mouse.y, root.width, root.height, root.model)
        }
        onPositionChanged: {
            root.isDragging = Paint.draggingState()
            if (mouse.x < 0 || mouse.x > root.width || mouse.y < 0 || mouse.y > root.height)
                return
            root.requestPaint()
            Paint.dragPoint(mouse.x, mouse.y, root.width, root.height, root.model)
        }
        onReleased: {
            root.requestPaint()
            Paint.stopDragging()
            root.isDragging = false
        }
    }
}
