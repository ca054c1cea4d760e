import QtQuick 2.14
import QtQuick.Window 2.14
import QtMultimedia 5.15
import Webcam 1.0 as Webcam

// The live picture: the video output, or under the software scene graph (which draws no
// video nodes) the picture item. Whichever draws holds the source's surface; while the
// source is the previewer, the area tells it the size it shows, so that a larger stream
// is decoded smaller.
Item {
    id: root

    property QtObject source: null
    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
    readonly property rect contentRect: software ? picture.contentRect : video.contentRect
    readonly property var videoSurface: software ? picture.videoSurface : video.videoSurface

    function reportSize() {
        if (root.source !== Webcam.Previewer)
            return
        var ratio = Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
        Webcam.Previewer.setDisplaySize(Math.round(width * ratio), Math.round(height * ratio))
    }

    onWidthChanged: reportSize()
    onHeightChanged: reportSize()
    onSourceChanged: reportSize()

    VideoOutput {
        id: video
        anchors.fill: parent
        visible: !root.software
        source: root.software ? null : root.source
    }

    Webcam.PreviewPicture {
        id: picture
        anchors.fill: parent
        visible: root.software
        source: root.software ? root.source : null
    }
}
