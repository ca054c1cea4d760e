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
    // True while the video output holds a picture, which covers contentRect opaquely: what
    // lies under it need not be filled again with every picture. The previewer starts the
    // surface and presents its first picture in one call, so no empty frame is drawn between.
    property bool pictureShown: false

    function reportSize() {
        if (root.source !== Webcam.Previewer)
            return
        var ratio = Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
        Webcam.Previewer.setDisplaySize(Math.round(width * ratio), Math.round(height * ratio))
    }

    onWidthChanged: reportSize()
    onHeightChanged: reportSize()
    onSourceChanged: reportSize()

    Connections {
        target: root.software ? null : video.videoSurface
        function onActiveChanged(active) { root.pictureShown = active }
    }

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
