import QtQuick 2.14
import QtTest 1.14

// Every picture alias the screens use loads: a misspelt alias or a missing SVG plugin
// leaves an image in the Error or Null status.
Item {
    id: scene
    width: 400
    height: 400

    readonly property var aliases: [
        "appIcon", "logo_image", "close",
        "images/normal.svg", "images/max.svg", "images/min.svg", "images/software_settings.svg",
        "images/subtract.svg", "images/arrow_up.svg", "images/arrow_down.svg",
        "images/ptz-control/arrow.svg",
        "hideToolbar", "showMainWin", "triangle", "drag1", "wheel1", "fold", "add", "reduce",
        "slider_add", "slider_add1", "slider_reduce1", "check", "help", "reset", "del",
        "ptz_circle", "ball", "mf", "af", "toolbar_rocker", "zoom",
        "palm_guide", "l_guide", "v_guide", "head", "half_body", "whole_body",
        "tracking_h", "whiteboard_h", "overheadShot_h", "deskview_h", "moreSettings",
        "images/more/ota/download_circle.svg", "images/more/ota/download_arrow.svg", "warning",
        "tracking_n", "tracking_dis", "whiteboard_n", "whiteboard_dis", "overheadShot_n", "overheadShot_dis",
        "deskview_n", "deskview_dis", "openPreview_n", "openPreview_h", "openPreview_hover", "openPreview_dis",
        "capture_n", "capture_h", "capture_dis", "recording_n", "recording_h", "recording_dis", "recording_w",
        "person", "open_hdr", "close_hdr", "no_orlo_detected", "close1",
        "images/preview/combo_arrow.svg", "images/preview/combo_arrow_expend.svg"
    ]

    Repeater {
        id: images
        model: scene.aliases
        Image {
            asynchronous: false
            source: "qrc:/image/" + modelData
        }
    }

    TestCase {
        name: "Images"

        function test_everyAliasLoads() {
            compare(images.count, aliases.length)
            var failed = []
            for (var i = 0; i < images.count; ++i) {
                var image = images.itemAt(i)
                if (image.status !== Image.Ready || image.sourceSize.width <= 0)
                    failed.push(aliases[i])
            }
            compare(failed, [])
        }

        function test_appIconScalesFrom16To256() {
            var sizes = [16, 32, 48, 64, 128, 256]
            for (var i = 0; i < sizes.length; ++i) {
                var image = Qt.createQmlObject('import QtQuick 2.14; Image {}', scene)
                image.sourceSize = Qt.size(sizes[i], sizes[i])
                image.source = "qrc:/image/appIcon"
                compare(image.status, Image.Ready)
                compare(image.implicitWidth, sizes[i])
                image.destroy()
            }
        }
    }
}
