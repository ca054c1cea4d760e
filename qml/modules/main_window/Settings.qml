import QtQuick 2.14
import QtQuick.Layouts 1.14
import "tabs"

// The camera panels, one at a time: gimbal, image and more settings.
Rectangle {
    id: root

    property int curIndex: 0

    width: 320
    height: 554

    StackLayout {
        anchors.fill: parent
        currentIndex: root.curIndex
        PTZControl {}
        ImageAdjust {}
        MoreSettings {}
    }
}
