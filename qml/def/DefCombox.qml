import QtQuick 2.14
import QtQuick.Controls 2.14
import "../custom" as Custom
import "../theme"

// A label with a compact combo box at its right; the list opens below, right-aligned.
Item {
    id: root

    property alias labelName: label.text
    property alias labelFont: label.font
    property alias combo: box
    property color enabledColor: Theme.textSecondary

    signal currentIndexChanged()
    // The user's own pick. A rebuilt model (a change of language) moves the index without one.
    signal activated(int index)
    signal modelChanged()

    implicitWidth: 280
    implicitHeight: 24

    Custom.CustomLabel {
        id: label
        anchors.left: parent.left
        anchors.right: box.left
        anchors.rightMargin: 8
        height: parent.height
        elide: Text.ElideRight
    }

    ComboBox {
        id: box
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: shown.implicitWidth + 24
        implicitHeight: 24
        leftPadding: 12
        rightPadding: 12
        font.pixelSize: 12
        font.family: Theme.latinFamily
        indicator: Item {}
        onCurrentIndexChanged: root.currentIndexChanged()
        onActivated: root.activated(index)
        onModelChanged: root.modelChanged()

        contentItem: Text {
            id: shown
            text: box.displayText
            font: box.font
            color: box.enabled ? root.enabledColor : Theme.textDisabled
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            radius: 4
            color: !box.enabled ? Theme.fillDisabled
                 : (box.popup.visible || box.pressed) ? Theme.textDisabled
                 : box.hovered ? Theme.fillPressed : Theme.fillLight
            opacity: box.popup.visible || box.pressed ? 1 : 0.8
            Behavior on color { ColorAnimation { duration: 200 } }
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }

        delegate: ItemDelegate {
            id: entry
            width: 120 - 16
            height: 32
            leftPadding: 12
            highlighted: box.highlightedIndex === index
            contentItem: Text {
                text: box.textRole ? (Array.isArray(box.model) ? modelData[box.textRole] : model[box.textRole])
                                   : modelData
                font: box.font
                color: Theme.textLabel
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 4
                color: entry.pressed ? Theme.fillPressed : entry.hovered ? Theme.fillLight : "transparent"
            }
        }

        popup: Popup {
            x: box.width - width
            y: box.height + 8
            width: 120
            height: Math.min(list.contentHeight + 16, 144)
            padding: 8
            contentItem: ListView {
                id: list
                clip: true
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
            }
            background: Item {
                // A soft shadow without shader effects, so it draws in every backend.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -2
                    anchors.topMargin: 0
                    radius: 10
                    color: Theme.shadow
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Theme.white
                }
            }
        }
    }
}
