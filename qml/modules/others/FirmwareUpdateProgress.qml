import QtQuick 2.14
import QtQuick.Window 2.14
import "../../theme"

// The progress of an important firmware update.
Window {
    id: root

    property var upgradeTask: null

    function init() {
        bar.value = 0
    }

    width: 400
    height: 200
    flags: Qt.Dialog | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    color: "transparent"

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.white

        Rectangle {
            id: bar
            property real value: root.upgradeTask && root.upgradeTask.downloadProgress !== undefined
                                 ? root.upgradeTask.downloadProgress : 0
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: (parent.width - 40) * Math.max(0, Math.min(1, value))
            height: 5
            radius: height
            color: Theme.accent
        }

        Image {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            width: 16
            height: 16
            source: "qrc:/image/close"
            MouseArea {
                anchors.fill: parent
                onClicked: root.close()
            }
        }
    }
}
