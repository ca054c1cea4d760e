import QtQuick 2.14
import QtQuick.Controls 2.14
import "../theme"

// A left-aligned label; with showPic a square of the label's height at its start holds a
// small picture.
Label {
    id: root

    property bool showPic: false
    property string picSource: ""

    leftPadding: showPic ? height + 1 : 1
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
    color: Theme.textLabel
    font.pixelSize: 14
    font.family: Theme.latinFamily

    Item {
        width: root.height
        height: root.height
        visible: root.showPic
        Image {
            anchors.centerIn: parent
            width: 20
            height: 15
            source: root.showPic ? Theme.image(root.picSource) : ""
            sourceSize.width: 20
            sourceSize.height: 15
            fillMode: Image.PreserveAspectFit
        }
    }
}
