import QtQuick 2.14
import QtQuick.Layouts 1.14
import QtQuick.Window 2.14
import "../custom" as Custom
import "../theme"

// A labelled slider with a minus and a plus area. A click on an area moves the value one
// step and reports moved; holding an area reports its press-and-hold signal at once and
// then every 100 ms until release.
RowLayout {
    id: root

    property string labelText: ""
    property string valueText: ""
    property alias value: slider.value
    property alias from: slider.from
    property alias to: slider.to
    property alias stepSize: slider.stepSize
    property string reducePic: ":/image/reduce"
    property string addPic: ":/image/slider_add"
    property alias labelFont: label.font
    property alias desFont: caption.font
    property alias sliderBgColor: slider.bgColor
    property bool imageVisible: true
    property bool isActive: true
    property real imgWidth: 12
    property real imgAreaWidth: 20

    signal moved()
    signal reducePressAndHold()
    signal addPressAndHold()

    implicitHeight: 38
    spacing: 0

    Column {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        visible: root.valueText !== ""
        Text {
            id: label
            text: root.labelText
            color: root.isActive ? Theme.textSliderLabel : Theme.switchOff
            font.pixelSize: 14
            font.family: Theme.latinFamily
        }
        Text {
            id: caption
            text: root.valueText
            color: root.isActive ? Theme.textCaption : Theme.switchOff
            font.pixelSize: 12
            font.family: Theme.latinFamily
        }
    }

    // One timer repeats whichever area is held; a new hold restarts it.
    Timer {
        id: repeat
        objectName: "holdRepeat"
        property var emitter: null
        interval: 100
        repeat: true
        onTriggered: if (emitter) emitter()
    }

    function hold(emitter) {
        emitter()
        repeat.emitter = emitter
        repeat.restart()
    }

    // Also on every interruption: a hold begun before it does not start afterwards.
    function release() {
        repeat.stop()
        repeat.emitter = null
        reduceArea.armed = false
        addArea.armed = false
    }

    onEnabledChanged: if (!enabled) release()
    onVisibleChanged: if (!visible) release()
    onIsActiveChanged: if (!isActive) release()

    // A lost activation or the modal popup takes the release away.
    readonly property bool windowActive: Window.active
    onWindowActiveChanged: if (!windowActive) release()

    Connections {
        target: typeof popup !== "undefined" ? popup : null
        ignoreUnknownSignals: true
        function onShowPopup() { root.release() }
    }

    component StepArea: MouseArea {
        property string picture
        property bool armed: false
        Layout.preferredWidth: root.imgAreaWidth
        Layout.fillHeight: true
        enabled: root.isActive
        cursorShape: Qt.PointingHandCursor
        Image {
            anchors.centerIn: parent
            width: root.imgWidth
            height: root.imgWidth
            visible: root.imageVisible
            opacity: parent.enabled ? 1 : 0.4
            source: Theme.image(parent.picture)
            sourceSize.width: root.imgWidth
            sourceSize.height: root.imgWidth
        }
        onPressed: armed = true
        onReleased: root.release()
        onCanceled: root.release()
    }

    StepArea {
        id: reduceArea
        objectName: "reduceArea"
        picture: root.reducePic
        onClicked: {
            slider.decrease()
            root.moved()
        }
        onPressAndHold: if (armed) root.hold(root.reducePressAndHold)
    }

    Custom.CustomSlider {
        id: slider
        readonly property bool thick: hovered || pressed
        Layout.preferredWidth: 112
        Layout.preferredHeight: thick ? 14 : 8
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        Layout.alignment: Qt.AlignVCenter
        enabled: root.isActive
        stepSize: 0.1
        barEnableColor: Theme.accent
        barColor: Theme.textDisabled
        handleBorderColor: Theme.separator
        handleBorderWidth: thick ? 2 : 1.5
        Behavior on Layout.preferredHeight { NumberAnimation { duration: 500 } }
        onMoved: root.moved()
    }

    StepArea {
        id: addArea
        objectName: "addArea"
        picture: root.addPic
        onClicked: {
            slider.increase()
            root.moved()
        }
        onPressAndHold: if (armed) root.hold(root.addPressAndHold)
    }
}
