import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// A combo box for plain string models (languages, microphones); its list opens 8 px below
// and scrolls past 208 px.
ComboBox {
    id: root

    readonly property bool opened: popup.visible || pressed

    implicitHeight: 32
    leftPadding: 15
    rightPadding: 12
    hoverEnabled: true
    font.pixelSize: 14
    font.family: Theme.latinFamily

    contentItem: Text {
        text: root.displayText
        font: root.font
        color: Theme.textLabel
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        rightPadding: 15 + 5
    }

    indicator: Image {
        x: root.width - root.rightPadding - width - 5
        y: (root.height - height) / 2
        width: 15
        height: 13
        source: "qrc:/image/images/arrow_up.svg"
        sourceSize.width: 15
        sourceSize.height: 13
        rotation: root.popup.visible ? 0 : 180
    }

    background: Rectangle {
        radius: 4
        color: !root.enabled ? Theme.fillDisabled
             : root.opened ? Theme.white
             : root.hovered ? Theme.fillPressed : Theme.fillLight
        opacity: root.opened ? 1 : 0.8
        border.width: root.popup.visible ? 1 : 0
        border.color: Theme.separator
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    delegate: ItemDelegate {
        id: entry
        width: root.width - 16
        height: 32
        leftPadding: 5
        hoverEnabled: true
        contentItem: Text {
            text: modelData
            font: root.font
            color: Theme.textPrimary
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 4
            color: root.currentIndex === index ? Theme.fillPressed
                 : entry.pressed || entry.hovered ? Theme.fillLight : "transparent"
        }
    }

    popup: Popup {
        y: root.height + 8
        width: root.width
        height: Math.min(list.contentHeight + 16, 208)
        padding: 8
        contentItem: ListView {
            id: list
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                width: 6
                contentItem: Rectangle {
                    radius: 3
                    color: Theme.textDisabled
                }
            }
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
