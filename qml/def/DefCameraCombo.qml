import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../theme"

// The camera chooser of the title bar. It acts on the user's choice only (activated), and
// the entry it shows is the current camera's place in the list: a list rebuilt by hot-plug
// never switches the camera, and a switch made elsewhere (hotkeys) shows here.
ComboBox {
    id: root

    readonly property var cameras: Webcam.Controller ? Webcam.Controller.cameraList : []
    readonly property int currentCameraIndex: indexOfCamera(cameras, Webcam.Controller ? Webcam.Controller.camera : null)

    function indexOfCamera(list, camera) {
        if (!camera)
            return -1
        for (var i = 0; i < list.length; ++i) {
            if (list[i] === camera)
                return i
        }
        return -1
    }

    // The box resets its index when its model changes; the shown entry follows the
    // controller again afterwards.
    function followController() {
        currentIndex = Qt.binding(function() { return root.currentCameraIndex })
    }

    model: cameras
    currentIndex: currentCameraIndex
    enabled: count > 0
    implicitHeight: 28
    implicitWidth: leftPadding + shownRow.implicitWidth + rightPadding
    leftPadding: 12
    rightPadding: 16
    hoverEnabled: true
    font.pixelSize: 14
    font.family: Theme.latinFamily
    displayText: currentIndex >= 0 && currentIndex < cameras.length && cameras[currentIndex]
                 ? cameras[currentIndex].displayName : ""
    indicator: null

    onActivated: {
        if (index >= 0 && Webcam.Controller)
            Webcam.Controller.setCurCameraIndex(index)
        followController()
    }
    onModelChanged: Qt.callLater(followController)

    contentItem: Item {
        Row {
            id: shownRow
            anchors.centerIn: parent
            spacing: 4
            Text {
                id: shownText
                objectName: "cameraComboText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.displayText
                font: root.font
                color: Theme.textLabel
            }
            Image {
                id: arrow
                objectName: "cameraComboArrow"
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                visible: root.count > 0
                source: root.popup.visible || root.pressed ? "qrc:/image/images/arrow_up.svg"
                                                          : "qrc:/image/images/arrow_down.svg"
                sourceSize.width: 12
                sourceSize.height: 12
            }
        }
    }

    background: Rectangle {
        radius: 4
        color: root.popup.visible || root.pressed ? Theme.fillPressed
             : root.hovered ? Theme.fillLight : Theme.white
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    delegate: ItemDelegate {
        id: entry
        width: root.width - 16
        height: 32
        leftPadding: 12
        hoverEnabled: true
        contentItem: Text {
            text: modelData ? modelData.displayName : ""
            font: root.font
            color: Theme.textLabel
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 4
            color: entry.pressed || root.currentIndex === index ? Theme.fillPressed
                 : entry.hovered ? Theme.fillLight : "transparent"
        }
    }

    popup: Popup {
        y: root.height + 8
        width: root.width
        height: Math.min(list.contentHeight + 16, 160)
        padding: 8
        contentItem: ListView {
            id: list
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
        }
        background: Item {
            // A soft shadow on both sides without shader effects, so it draws in every backend.
            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: -2
                anchors.rightMargin: -2
                anchors.bottomMargin: -2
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
