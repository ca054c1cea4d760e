import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// A slider drawn as a rounded bar that fills the control: the filled part runs from the
// left edge to the round handle, which is as high as the bar.
Slider {
    id: root

    property color barColor: Theme.textDisabled
    property color barEnableColor: Theme.accent
    property color handleColor: Theme.white
    property color handleBorderColor: Theme.separator
    property real handleBorderWidth: 0
    property color bgColor: Theme.fillLight
    property bool hoverChangeSize: false
    property color dotBordorColor: Theme.accent

    // Where the handle's centre travels: half a bar height in from either end.
    readonly property real barHeight: availableHeight
    readonly property real travel: Math.max(0, availableWidth - barHeight)

    hoverEnabled: true
    padding: 0
    implicitWidth: 112
    implicitHeight: 8

    background: Rectangle {
        x: root.leftPadding
        y: root.topPadding
        width: root.availableWidth
        height: root.barHeight
        radius: height / 2
        color: root.bgColor

        Rectangle {
            objectName: "fill"
            width: root.barHeight + root.visualPosition * root.travel
            height: parent.height
            radius: height / 2
            color: root.enabled ? root.barEnableColor : root.barColor
        }
    }

    // Only drawn: a press on it reaches the slider underneath.
    handle: Rectangle {
        readonly property real size: root.hoverChangeSize && root.hovered ? 18 : root.barHeight
        x: root.leftPadding + root.barHeight / 2 + root.visualPosition * root.travel - width / 2
        y: root.topPadding + (root.barHeight - height) / 2
        width: size
        height: size
        radius: size / 2
        color: root.handleColor
        border.color: root.handleBorderColor
        border.width: root.handleBorderWidth
    }
}
