import QtQuick 2.14
import QtTest 1.14
import OrloTest 1.0
import "../../qml/custom" as Custom
import "../../qml/def" as Def
import "../../qml/modules/toolbar" as Toolbar
import "../../qml/modules/main_window/customcontrol" as CCtl

// The shared controls in their states, drawn on the X display and kept as a picture.
Rectangle {
    id: gallery
    width: 640
    height: 480
    color: "#FFFFFF"

    Column {
        x: 20
        y: 20
        spacing: 12

        Row {
            spacing: 12
            Custom.CustomButton {
                width: 100; height: 32; text: "Button"; bgColor: "#1F1F29"; txtColor: "#FFFFFF"; bgRadius: 6
            }
            Custom.CustomButton {
                width: 32; height: 32; showPic: true; pic: "/image/close"; picW: 20; picH: 20
                bgColor: "#F2F3F5"; bgRadius: 4; text: "Close"
            }
            Custom.CustomButton { width: 100; height: 32; text: "Disabled"; enabled: false; bgColor: "#F7F8FA" }
            Custom.CustomImageButton {
                height: 32; text: "Reset"; pic: "/image/reset"; picW: 20; picH: 20; bgColor: "#F2F3F5"; bgRadius: 16
            }
            Custom.CustomImageButton {
                height: 32; text: "Updating"; picW: 16; picH: 16; showAnimation: true; bgColor: "#1F1F29"
                txtColor: "#FFFFFF"; bgRadius: 16
            }
        }

        Row {
            spacing: 12
            Custom.CustomTabButton { width: 110; height: 36; text: "PTZ"; isActive: true; txtColorActive: "#1F1F29" }
            Custom.CustomTabButton { width: 110; height: 36; text: "Image" }
            Custom.CustomPreviewButton { image: "/image/zoom"; isWorking: true }
            Custom.CustomPreviewButton { image: "/image/zoom"; Component.onCompleted: enabled = true }
            Custom.CustomContextMenuButton { showPic: true }
            Custom.CustomContextMenuButton { showPic: false; name: "Desk"; selected: true; defaultColor: "#1F1F29" }
        }

        Row {
            spacing: 16
            Custom.CustomSwitch { checked: true }
            Custom.CustomSwitch { checked: false }
            Custom.CustomSwitch { checked: true; enabled: false }
            Custom.CustomSwitch { checked: false; enabled: false }
            Custom.CustomRadioButton { text: "Auto Focus"; checked: true }
            Custom.CustomRadioButton { text: "Manual Focus" }
            CCtl.CustomCheckBox { text: "Checked" }
            CCtl.CustomCheckBox { text: "Unchecked"; checked: false }
        }

        Row {
            spacing: 12
            Custom.CustomSlider { width: 160; height: 8; value: 0.3 }
            Custom.CustomSlider { width: 160; height: 8; value: 0.7; enabled: false }
            Custom.CustomLabel { text: "Label 标签"; showPic: true; picSource: "/image/help"; height: 20 }
            CCtl.CustomText { text: "Serial Number" }
        }

        Def.DefSwitch { width: 300; labelName: "Mirror Image"; checked: true }
        Def.DefSlider { width: 300; labelText: "Brightness"; valueText: "50"; value: 0.5 }
        Def.DefCombox { width: 300; labelName: "Anti-Flicker"; combo.model: ["Auto", "50Hz", "60Hz"] }
        Def.DefGestureControl {
            labelPicVisible: true; labelPic: "/image/palm_guide"; label1Name: "Auto Tracking"; label2Name: "Palm"
            checked: true
        }
        Def.DefGestureControl { labelName: "Gesture Settings"; labelPic2: "/image/help"; toolTipEnabled: true }

        Row {
            spacing: 8
            Toolbar.CustomButton { image: "/image/tracking_h"; picScale: 0.5; defaultColor: "#E9E9EB" }
            Toolbar.CustomButton { image: "/image/whiteboard_h"; picScale: 0.5; defaultColor: "#FFFFFF" }
            Toolbar.CustomButton { name: "1" }
        }
    }

    TestCase {
        name: "Gallery"
        when: windowShown

        function test_galleryIsDrawn() {
            waitForRendering(gallery)
            wait(300)
            var image = grabImage(gallery)
            compare(image.width, gallery.width)
            var path = TestSupport.outputFile("qml_gallery.png")
            image.save(path)
            var colours = TestSupport.colourCount(path)
            verify(colours > 50, "the gallery has " + colours + " colours")
            // The accent of an "on" switch is drawn.
            var accentFound = false
            for (var x = 20; x < 300 && !accentFound; ++x)
                for (var y = 100; y < 200 && !accentFound; ++y)
                    accentFound = image.red(x, y) === 0xFF && image.green(x, y) === 0xD0 && image.blue(x, y) === 0
            verify(accentFound, "no switch drawn in the accent colour")
        }
    }
}
