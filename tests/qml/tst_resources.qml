import QtQuick 2.14
import QtTest 1.14

// The shared controls as the program loads them: from its resources, where each one must
// be listed together with what it imports.
TestCase {
    name: "Resources"

    readonly property var controls: [
        "custom/CustomButton.qml", "custom/CustomContextMenuButton.qml", "custom/CustomImageButton.qml",
        "custom/CustomLabel.qml", "custom/CustomPreviewButton.qml", "custom/CustomRadioButton.qml",
        "custom/CustomSlider.qml", "custom/CustomSwitch.qml", "custom/CustomTabButton.qml",
        "def/DefCombox.qml", "def/DefGestureControl.qml", "def/DefSlider.qml", "def/DefSwitch.qml",
        "modules/toolbar/CustomButton.qml", "modules/main_window/customcontrol/CustomCheckBox.qml",
        "modules/main_window/customcontrol/CustomText.qml", "def/DefSplineCanvas.qml", "def/DefControlPanel.qml",
        "modules/toolbar/PTZController.qml", "modules/main_window/tabs/PTZControl.qml",
        "modules/main_window/tabs/ImageAdjust.qml", "def/DefFormatCombo.qml", "modules/others/BalloonToolTips.qml",
        "modules/main_window/DefCamera.qml", "modules/main_window/Previewer.qml",
        "modules/toolbar/TrackingPreviewer.qml", "modules/toolbar/Previewer2.qml",
        "def/DefCameraCombo.qml", "def/DefSoftwareSettingList.qml",
        "def/DefMessageBox.qml", "def/DefLanguageCombox.qml", "def/DefTextEditorSelector.qml",
        "modules/main_window/TopBar.qml", "modules/main_window/TopBarWin.qml",
        "modules/preference/SoftwareSettings.qml", "modules/others/DevelopSettings.qml",
        "def/DefProgress.qml", "def/DefDownloadButton.qml", "def/DefOtaItem.qml",
        "modules/others/FirmwareUpdateProgress.qml"
    ]

    function test_everyControlLoadsFromTheResources() {
        var failed = []
        for (var i = 0; i < controls.length; ++i) {
            var component = Qt.createComponent("qrc:/qml/qml/" + controls[i])
            var object = component.status === Component.Ready ? component.createObject(null) : null
            if (!object)
                failed.push(controls[i] + ": " + component.errorString())
            else
                object.destroy()
        }
        compare(failed, [])
    }

    function test_themeIsOneSingleton() {
        var probe = Qt.createQmlObject('import QtQuick 2.14; import "qrc:/qml/qml/theme"; '
                                       + 'QtObject { property color accent: Theme.accent; '
                                       + 'property string body: Theme.bodyFamily; '
                                       + 'property string icon: Theme.image("/image/help") }', this)
        compare(String(probe.accent), "#ffd000")
        compare(probe.body, "Noto Sans CJK SC")
        compare(probe.icon, "qrc:/image/help")
        probe.destroy()
    }
}
