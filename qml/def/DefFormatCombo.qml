import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// The preview-format pill over the video. Its list opens above it, since the combo sits at
// the bottom edge of the preview; at most five rows show before the list scrolls.
ComboBox {
    id: root

    readonly property bool expanded: popup.visible || pressed
    readonly property int rowHeight: 32
    readonly property int maxListHeight: 160

    hoverEnabled: true
    // The text keeps clear of the arrow; "3840x2160" fits in 14 pixels of the free faces.
    leftPadding: 10
    rightPadding: 10 + arrow.width + 4
    font.pixelSize: 14
    // The design's face where it is installed; elsewhere the font matcher's nearest one.
    font.family: Theme.latinFamily

    background: Rectangle {
        objectName: "comboBackground"
        radius: height
        color: root.expanded ? "#FFFFFF" : "#4E5161"
        opacity: root.expanded ? 1 : 0.8
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    contentItem: Text {
        objectName: "comboText"
        text: root.displayText
        font: root.font
        color: root.expanded ? "#4E5161" : root.enabled ? "#FFFFFF" : Theme.textDisabled
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Image {
        id: arrow
        objectName: "comboArrow"
        x: root.width - 10 - width
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        sourceSize.width: 12
        sourceSize.height: 12
        source: root.enabled && root.expanded ? Theme.image("/image/images/preview/combo_arrow_expend.svg")
                                               : Theme.image("/image/images/preview/combo_arrow.svg")
    }

    delegate: ItemDelegate {
        id: entry
        width: ListView.view ? ListView.view.width : root.width
        height: root.rowHeight
        leftPadding: 12
        rightPadding: 8
        highlighted: root.highlightedIndex === index
        contentItem: Text {
            text: root.textRole ? (Array.isArray(root.model) ? modelData[root.textRole] : model[root.textRole])
                                : modelData
            font.family: root.font.family
            font.pixelSize: 12
            color: Theme.textPrimary
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: root.currentIndex === index ? Theme.fillPressed
                 : (entry.hovered || entry.pressed) ? Theme.fillLight : Theme.white
        }
    }

    popup: Popup {
        objectName: "formatList"
        margins: 16
        y: -height - 12
        width: root.width
        height: Math.min(list.contentHeight + 16, root.maxListHeight)
        padding: 8

        contentItem: ListView {
            id: list
            objectName: "formatListView"
            clip: true
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            radius: 8
            color: Theme.white
            // Soft shadows on both sides: a pale outline wider than the list.
            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.leftMargin: -2
                anchors.rightMargin: -2
                radius: parent.radius + 2
                color: Theme.shadow
            }
        }
    }
}
