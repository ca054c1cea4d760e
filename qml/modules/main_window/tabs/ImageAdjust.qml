import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../../../custom" as Custom
import "../../../def" as Def
import "../../../theme"

// The main window's image tab: exposure (with the tone curve while it is manual), white
// balance, the four picture values, the start-up parameters and the image reset. Every
// control shows the current camera's cached value and writes through its setter; after a
// write the control is bound to the camera again, so a refused value snaps back.
Flickable {
    id: root

    readonly property var camera: Webcam.Controller.camera
    readonly property bool hasCamera: camera !== null
    readonly property bool hdrOn: hasCamera && camera.hdrChecked
    readonly property bool manualExposure: hasCamera && !autoExposureSwitch.checked
    readonly property alias curve: canvas

    // The four picture values: label, property, steppers.
    readonly property var pictureRows: [
        { name: "brightness", label: qsTr("Brightness"), prop: "brightness", add: "addBrightness", reduce: "reduceBrightness" },
        { name: "contrast", label: qsTr("Contrast"), prop: "contrast", add: "addContrast", reduce: "reduceContrast" },
        { name: "saturation", label: qsTr("Saturation"), prop: "saturation", add: "addSaturation", reduce: "reduceSaturation" },
        { name: "sharpness", label: qsTr("Sharpness"), prop: "sharpeningLevel", add: "addSharpness", reduce: "reduceSharpness" }
    ]

    function cameraValue(prop, neutral) {
        return hasCamera ? camera[prop] : neutral
    }

    // Puts a control's property back on a binding to the camera's cached value.
    function follow(control, property, prop, neutral) {
        control[property] = Qt.binding(function() { return root.cameraValue(prop, neutral) })
    }

    function onStartupToggled(checked) {
        if (!hasCamera)
            return
        if (checked && !camera.supportSetStartupParamsToCamera()) {
            popup.winState = "setStartupParamsToCamera"
            return
        }
        camera.enableStartupParams = checked
        follow(startupSwitch, "checked", "enableStartupParams", false)
    }

    boundsBehavior: Flickable.StopAtBounds
    interactive: !canvas.isDragging
    clip: true
    contentWidth: width
    contentHeight: column.height + 20

    ScrollBar.vertical: ScrollBar {
        id: scrollBar
        policy: size === 1 ? ScrollBar.AlwaysOff : ScrollBar.AsNeeded
        visible: pageHover.containsMouse
    }

    MouseArea {
        id: pageHover
        width: root.width
        height: Math.max(root.height, root.contentHeight)
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    component Separator: Item {
        property int margin: 20
        width: parent.width
        height: 2 * margin + 1
        Rectangle {
            y: parent.margin
            width: parent.width
            height: 1
            color: Theme.separator
        }
    }

    component PanelSwitch: Def.DefSwitch {
        width: parent.width
        labelColor: Theme.textLabel
        labelFont.pixelSize: 14
        labelFont.weight: Font.Medium
        labelFont.family: Theme.bodyFamily
    }

    component PanelSlider: Def.DefSlider {
        width: parent.width
        labelFont.family: Theme.bodyFamily
        labelFont.weight: Font.Normal
        desFont.pixelSize: 12
        desFont.weight: Font.Medium
    }

    component CurveButton: Custom.CustomImageButton {
        width: 134
        height: 24
        picW: 14
        picH: 14
        textSize: 12
        bgColor: Theme.fillLight
        bgColorHover: Theme.fillPressed
        bgColorPress: Theme.textDisabled
        bgColorDisable: Theme.fillDisabled
        txtColor: Theme.textSecondary
        txtColorDisable: Theme.textDisabled
        bgRadius: 4
    }

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40

        PanelSwitch {
            id: autoExposureSwitch
            objectName: "autoExposureSwitch"
            labelName: qsTr("Auto exposure")
            enabled: root.hasCamera && !root.hdrOn
            checked: root.cameraValue("autoExposure", false)
            onToggle: {
                var on = checked
                if (root.hasCamera)
                    root.camera.setAutoExposure(on)
                if (on)
                    canvas.clearSelectiong()
                root.follow(autoExposureSwitch, "checked", "autoExposure", false)
            }
        }

        PanelSlider {
            id: isoSlider
            objectName: "isoSlider"
            labelText: qsTr("ISO")
            visible: root.manualExposure
            isActive: root.hasCamera && !root.hdrOn
            from: 0
            to: root.hasCamera ? root.camera.isoList.length - 1 : 0
            stepSize: 1
            value: root.cameraValue("iso", 0)
            valueText: root.hasCamera ? String(root.camera.isoList[Math.round(value)]) : "0"
            onMoved: {
                if (root.hasCamera)
                    root.camera.setIso(Math.round(value))
                root.follow(isoSlider, "value", "iso", 0)
            }
        }

        PanelSlider {
            id: shutterSlider
            objectName: "shutterSlider"
            labelText: qsTr("Shutter")
            visible: root.manualExposure
            isActive: root.manualExposure && !root.hdrOn
            from: 0
            to: root.hasCamera ? root.camera.shutterList.length - 1 : 0
            stepSize: 1
            value: root.cameraValue("shutter", 0)
            valueText: root.hasCamera ? "1/" + root.camera.shutterList[Math.round(value)] : "0"
            onMoved: {
                if (root.hasCamera)
                    root.camera.setShutter(Math.round(value))
                root.follow(shutterSlider, "value", "shutter", 0)
            }
        }

        Custom.CustomLabel {
            objectName: "curveLabel"
            width: parent.width
            height: 24
            visible: root.manualExposure
            text: qsTr("Exposure Curve")
            font.family: Theme.bodyFamily
        }

        Item {
            id: curveArea
            objectName: "curveArea"
            width: parent.width
            height: 340
            visible: root.manualExposure
            enabled: root.hasCamera && !root.hdrOn

            Def.DefSplineCanvas {
                id: canvas
                objectName: "curveCanvas"
                width: 280
                height: 280
                y: 12
                anchors.horizontalCenter: parent.horizontalCenter
            }

            CurveButton {
                objectName: "curveReset"
                anchors.left: canvas.left
                anchors.top: canvas.bottom
                anchors.topMargin: 12
                text: qsTr("Reset")
                pic: "/image/reset"
                onClicked: if (Webcam.SplineManager) Webcam.SplineManager.resetControlPoint()
            }

            CurveButton {
                objectName: "curveDelete"
                anchors.right: canvas.right
                anchors.top: canvas.bottom
                anchors.topMargin: 12
                text: qsTr("Delete")
                pic: "/image/del"
                onClicked: canvas.delPoint()
            }
        }

        PanelSlider {
            id: compensationSlider
            objectName: "compensationSlider"
            labelText: qsTr("Compensation")
            visible: root.hasCamera && autoExposureSwitch.checked
            isActive: root.hasCamera && !root.hdrOn
            from: -3
            to: 3
            stepSize: 0.25
            value: root.cameraValue("compensation", -3)
            valueText: value.toFixed(2) + "EV"
            onMoved: {
                if (root.hasCamera)
                    root.camera.setCompensation(value)
                root.follow(compensationSlider, "value", "compensation", -3)
            }
        }

        Separator {}

        PanelSwitch {
            id: whiteBalanceSwitch
            objectName: "autoWhiteBalanceSwitch"
            labelName: qsTr("Auto White Balance")
            enabled: root.hasCamera
            checked: root.cameraValue("autoWhiteBalance", false)
            onToggle: {
                if (root.hasCamera)
                    root.camera.setAutoWhiteBalance(checked)
                root.follow(whiteBalanceSwitch, "checked", "autoWhiteBalance", false)
            }
        }

        PanelSlider {
            id: temperatureSlider
            objectName: "temperatureSlider"
            labelText: qsTr("Temperature")
            isActive: root.hasCamera && !whiteBalanceSwitch.checked
            from: root.cameraValue("whiteBalanceMin", 0)
            to: root.cameraValue("whiteBalanceMax", 0)
            stepSize: 50
            value: root.cameraValue("whiteBalance", 0)
            valueText: Math.round(value) + "K"
            onMoved: {
                if (root.hasCamera)
                    root.camera.setWhiteBalance(Math.round(value))
                root.follow(temperatureSlider, "value", "whiteBalance", 0)
            }
        }

        Separator {}

        Repeater {
            model: root.pictureRows

            delegate: PanelSlider {
                id: pictureSlider
                objectName: modelData.name + "Slider"
                labelText: modelData.label
                labelFont.weight: Font.Medium
                isActive: root.hasCamera
                from: 0
                to: 1
                stepSize: 0.01
                value: root.cameraValue(modelData.prop, 0)
                valueText: String(Math.round(value * 100))
                onMoved: {
                    if (root.hasCamera)
                        root.camera[modelData.prop] = value
                    root.follow(pictureSlider, "value", modelData.prop, 0)
                }
                onReducePressAndHold: if (root.hasCamera) root.camera[modelData.reduce](0.03)
                onAddPressAndHold: if (root.hasCamera) root.camera[modelData.add](0.03)
            }
        }

        Separator { margin: 28 }

        PanelSwitch {
            id: startupSwitch
            objectName: "startupSwitch"
            labelName: qsTr("Set to startup param")
            enabled: root.hasCamera
            checked: root.cameraValue("enableStartupParams", false)
            onToggle: root.onStartupToggled(checked)
        }

        Item {
            width: parent.width
            height: 28
        }

        Custom.CustomImageButton {
            id: resetButton
            objectName: "imageReset"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.hasCamera
            height: 32
            width: resetMetrics.width + picW + 40
            text: qsTr("Reset")
            pic: "/image/reset"
            picW: 16
            picH: 16
            bgRadius: 16
            textSize: 14
            bgColor: Theme.fillLight
            bgColorHover: Theme.fillPressed
            bgColorPress: Theme.textDisabled
            bgColorDisable: Theme.fillDisabled
            txtColor: Theme.textSecondary
            txtColorDisable: Theme.textDisabled
            onClicked: if (root.hasCamera) root.camera.resetImageSettings()

            TextMetrics {
                id: resetMetrics
                font.family: Theme.latinFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                text: resetButton.text
            }
        }

        Item {
            width: parent.width
            height: 12
        }
    }

    // The popup answers whether the old firmware's user still wants the start-up
    // parameters; the switch then shows the camera again.
    Connections {
        target: typeof popup !== "undefined" ? popup : null
        ignoreUnknownSignals: true
        function onSetStartupParamsChanged(okClicked) {
            if (!root.hasCamera)
                return
            root.camera.enableStartupParams = okClicked
            root.follow(startupSwitch, "checked", "enableStartupParams", false)
        }
    }
}
