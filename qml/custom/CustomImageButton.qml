import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// A button with a picture and a text side by side; while showAnimation a busy spinner of
// the picture's size stands between them.
Button {
    id: root

    property color bgColor: "transparent"
    property color bgColorHover: bgColor
    property color bgColorPress: bgColorHover
    property color bgColorDisable: Qt.lighter(bgColor, 2)
    property color txtColor: "black"
    property color txtColorHover: txtColor
    property color txtColorPress: txtColorHover
    property color txtColorDisable: Qt.lighter(txtColor, 2)
    property string pic: ""
    property string picHover: pic
    property string picPress: picHover
    property string picDisable: pic
    property real picW: 16
    property real picH: 16
    property real picScale: 1
    property real bgRadius: 0
    property bool showAnimation: false
    property string textFontFamily: Theme.latinFamily
    property int textSize: 14
    property bool fontbold: false

    function pick(normal, hover, press, disable) {
        if (!enabled)
            return disable
        if (pressed)
            return press
        return hovered ? hover : normal
    }

    hoverEnabled: true
    font.family: textFontFamily
    font.pixelSize: textSize
    font.bold: fontbold

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Item {
                width: root.picW
                height: root.picH
                anchors.verticalCenter: parent.verticalCenter
                visible: picture.source != ""
                Image {
                    id: picture
                    anchors.fill: parent
                    scale: root.picScale
                    source: Theme.image(root.pick(root.pic, root.picHover, root.picPress, root.picDisable))
                    sourceSize.width: root.picW
                    sourceSize.height: root.picH
                    fillMode: Image.PreserveAspectFit
                }
            }
            Canvas {
                id: spinner
                objectName: "spinner"
                width: root.picW
                height: root.picH
                anchors.verticalCenter: parent.verticalCenter
                visible: root.showAnimation
                onPaint: {
                    var ctx = getContext("2d")
                    var ring = width / 6
                    var radius = (Math.min(width, height) - ring) / 2
                    ctx.reset()
                    var gradient = ctx.createConicalGradient(width / 2, height / 2, Math.PI / 2)
                    gradient.addColorStop(0, "#FFFFFF")
                    gradient.addColorStop(1, "transparent")
                    ctx.lineWidth = ring
                    ctx.strokeStyle = gradient
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, radius, 0, 2 * Math.PI)
                    ctx.stroke()
                    ctx.fillStyle = "#FFFFFF"
                    ctx.beginPath()
                    ctx.arc(width / 2, ring / 2, ring / 2, 0, 2 * Math.PI)
                    ctx.fill()
                }
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                    running: spinner.visible
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: root.text
                font: root.font
                color: root.pick(root.txtColor, root.txtColorHover, root.txtColorPress, root.txtColorDisable)
            }
        }
    }

    background: Rectangle {
        radius: root.bgRadius
        color: root.pick(root.bgColor, root.bgColorHover, root.bgColorPress, root.bgColorDisable)
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }
}
