import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// The round download button of the firmware row. While downloading, its arrow keeps
// dropping out at the bottom and coming back in from the top.
RoundButton {
    id: root

    property bool downloading: false
    readonly property real arrowRestY: (height - arrow.height) / 2
    property alias arrow: arrow

    implicitHeight: 14
    implicitWidth: height
    width: height
    padding: 0
    hoverEnabled: true
    background: Item {}

    contentItem: Item {
        clip: true
        Image {
            anchors.fill: parent
            source: Theme.image("/image/images/more/ota/download_circle.svg")
            sourceSize.width: width
            sourceSize.height: height
        }
        Image {
            id: arrow
            objectName: "downloadArrow"
            x: (parent.width - width) / 2
            y: root.arrowRestY
            width: 6
            height: 7
            source: Theme.image("/image/images/more/ota/download_arrow.svg")
            sourceSize.width: 6
            sourceSize.height: 7
        }
    }

    SequentialAnimation {
        id: drop
        loops: Animation.Infinite
        running: root.downloading
        PauseAnimation { duration: 200 }
        NumberAnimation {
            target: arrow
            property: "y"
            from: root.arrowRestY
            to: root.height
            duration: 400
            easing.type: Easing.InCubic
        }
        NumberAnimation {
            target: arrow
            property: "y"
            from: -arrow.height
            to: root.arrowRestY
            duration: 400
            easing.type: Easing.OutCubic
        }
    }

    onDownloadingChanged: arrow.y = Qt.binding(function() { return root.arrowRestY })

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }
}
