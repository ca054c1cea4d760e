import QtQuick 2.14
import QtQuick.Controls 2.14
import QtQuick.Dialogs 1.3
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../../def" as Def
import "../../theme"

// The developer window: the switches of the developer model, USB storage mode, and
// flashing a firmware file picked by hand. The developer labels stay Chinese on purpose.
Window {
    id: root

    property var develop: Webcam.Controller.develop
    readonly property var camera: Webcam.Controller.camera
    // The in-camera tracking boxes have no property to read back: the switch remembers.
    property bool trackingRectInCamera: false
    property alias scroller: scroller
    property alias switchRepeater: switchRepeater
    property alias storageButton: storageButton
    property alias pathField: pathField
    property alias selectButton: selectButton
    property alias upgradeButton: upgradeButton
    property alias fileDialog: fileDialog
    property alias upgradeWindow: upgradeWindow

    // A switch of the developer model; off without one.
    function developValue(name) {
        return !!develop && develop[name] !== undefined && !!develop[name]
    }

    // Calls a slot of the developer model when it has one; tells whether it did.
    function callDevelop(name, value) {
        if (!develop || typeof develop[name] !== "function")
            return false
        develop[name](value)
        return true
    }

    // Writes a property of the developer model: the read/write ones go through their setter.
    function writeDevelop(name, value) {
        if (develop && develop[name] !== undefined)
            develop[name] = value
    }

    // Each switch: what it shows and what a toggle does; some need a camera. The stored
    // print switch is read-only and has its own slot.
    readonly property var switches: [
        { name: "showFPS", label: "打印帧率",
          read: function() { return root.developValue("showFPS") },
          write: function(on) { root.writeDevelop("showFPS", on) } },
        { name: "showUI", label: "显示调试UI",
          read: function() { return root.developValue("showUI") },
          write: function(on) { root.writeDevelop("showUI", on) } },
        { name: "useTestServer", label: "切换测试服务器环境",
          read: function() { return root.developValue("useTestServer") },
          write: function(on) { root.writeDevelop("useTestServer", on) } },
        { name: "printParams", label: "打印轮询参数",
          read: function() { return root.developValue("printParamsFromCamera") },
          write: function(on) { root.callDevelop("setPrintParamsFromCamera", on) } },
        { name: "trackingRectInCamera", label: "显示追踪目标(相机内)",
          read: function() { return root.trackingRectInCamera },
          write: function(on) {
              if (root.callDevelop("setShowTrackingRect", on))
                  root.trackingRectInCamera = on
          } },
        { name: "trackingRectInApp", label: "显示追踪目标(客户端)",
          read: function() { return root.developValue("showTrackingRectInApp") },
          write: function(on) { root.writeDevelop("showTrackingRectInApp", on) } },
        { name: "reportData", label: "埋点上报",
          read: function() { return Webcam.Settings.enableReportData },
          write: function(on) { Webcam.Settings.enableReportData = on } },
        { name: "hdr", label: qsTr("HDR"), needsCamera: true, hiddenWithoutCamera: true,
          read: function() { return !!root.camera && root.camera.hdrChecked },
          write: function(on) { if (root.camera) root.camera.hdrChecked = on } },
        { name: "audioDenoise", label: qsTr("Microphone noise reduction"), needsCamera: true,
          read: function() { return !!root.camera && root.camera.audioDenoise },
          write: function(on) { if (root.camera) root.camera.setAudioDenoise(on) } }
    ]

    // A picked file's URL as the path the upgrade is given.
    function acceptFile(url) {
        pathField.text = Webcam.QmlHelper.urlToLocalPath(url)
    }

    function startUpgrade() {
        if (!develop)
            return
        upgradeWindow.show()
        callDevelop("startUpgrade", pathField.text)
    }

    width: 500
    height: 400
    title: qsTr("Develop")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    color: Theme.white

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 20
            y: 20
            width: scroller.width - 40
            spacing: 20

            Repeater {
                id: switchRepeater
                // By index: a model made of the table would lose its functions.
                model: root.switches.length
                Def.DefSwitch {
                    readonly property var entry: root.switches[index]
                    objectName: entry.name
                    width: column.width
                    labelName: entry.label
                    visible: !entry.hiddenWithoutCamera || !!root.camera
                    enabled: !entry.needsCamera || !!root.camera
                    checked: entry.read()
                    // The switch shows what the model holds, also when it refused the change.
                    onToggle: {
                        entry.write(checked)
                        checked = Qt.binding(function() { return entry.read() })
                    }
                }
            }

            Custom.CustomButton {
                id: storageButton
                objectName: "storageMode"
                height: 32
                width: 140
                bgRadius: 3
                bgColor: "#F2F3F5"
                bgColorHover: "#FFDD00"
                text: "启动U盘模式"
                onClicked: root.callDevelop("enterStorageMode")
            }

            Column {
                width: column.width
                Item { width: 1; height: 10 }
                Rectangle { width: parent.width; height: 1; color: Theme.textDisabled }
                Item { width: 1; height: 10 }
            }

            Custom.CustomLabel {
                text: qsTr("Firmware Upgrade")
            }

            Row {
                width: column.width
                height: 32
                spacing: 8
                TextField {
                    id: pathField
                    objectName: "firmwarePath"
                    width: parent.width - selectButton.width - upgradeButton.width - 2 * parent.spacing
                    height: parent.height
                    selectByMouse: true
                    font.pixelSize: 12
                }
                Custom.CustomButton {
                    id: selectButton
                    objectName: "selectFirmware"
                    width: 60
                    height: parent.height
                    bgRadius: 3
                    bgColor: "#F2F3F5"
                    bgColorHover: "#FFDD00"
                    text: qsTr("Select")
                    onClicked: fileDialog.open()
                }
                Custom.CustomButton {
                    id: upgradeButton
                    objectName: "startUpgrade"
                    width: 70
                    height: parent.height
                    bgRadius: 3
                    bgColor: "#F2F3F5"
                    bgColorHover: "#FFDD00"
                    text: qsTr("Upgrade")
                    onClicked: root.startUpgrade()
                }
            }
        }
    }

    FileDialog {
        id: fileDialog
        title: qsTr("Please choose a file")
        nameFilters: [qsTr("Firmware Bin File (*.bin)")]
        selectMultiple: false
        onAccepted: root.acceptFile(fileUrl)
    }

    // The manual upgrade's progress. It cannot be closed while the image is on its way to
    // the camera, only before or after.
    Window {
        id: upgradeWindow

        readonly property bool uploading: !!root.develop && root.develop.upgradeState !== undefined
                                          && root.develop.upgradeState === Webcam.Develop.Uploading
        property alias titleText: upgradeTitle
        property alias description: upgradeDescription
        property alias bar: upgradeBar

        function showState() {
            var state = root.develop ? root.develop.upgradeState : undefined
            if (state === undefined)
                return
            upgradeTitle.color = "black"
            var words = {}
            words[Webcam.Develop.PrepareState] = [qsTr("Prepare for firmware uploading..."),
                                                  qsTr("Please keep the webcam connected.")]
            words[Webcam.Develop.Uploading] = [qsTr("Uploading firmware..."), qsTr("Please keep the webcam connected.")]
            words[Webcam.Develop.UpgradeFailed] = [qsTr("Upgrade failed"), ""]
            words[Webcam.Develop.Upgrading] = [qsTr("Upgrading..."), qsTr("It may take several minutes.")]
            words[Webcam.Develop.UpgradeSuccess] = [qsTr("Firmware upgrade successfully"), ""]
            var shown = words[state]
            if (shown) {
                upgradeTitle.text = shown[0]
                upgradeDescription.text = shown[1]
            }
        }

        width: 380
        height: 180
        title: qsTr("Firmware Upgrade")
        flags: Qt.Dialog
        modality: Qt.ApplicationModal
        color: Theme.white

        onClosing: close.accepted = !uploading

        Connections {
            target: root.develop
            ignoreUnknownSignals: true
            function onUpgradeStateChanged() { upgradeWindow.showState() }
            function onReconnectDevice() {
                upgradeTitle.text = qsTr("Please replug the camera and wait for several minutes.")
                upgradeTitle.color = "red"
                upgradeDescription.text = ""
            }
        }

        Column {
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 20
            Text {
                id: upgradeTitle
                objectName: "developUpgradeTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                font.family: Theme.latinFamily
                color: "black"
            }
            Text {
                id: upgradeDescription
                objectName: "developUpgradeDescription"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                font.family: Theme.latinFamily
                color: "#4E5161"
            }
        }

        Def.DefProgress {
            id: upgradeBar
            objectName: "developUpgradeBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.bottomMargin: 16
            height: 5
            visible: upgradeWindow.visible
            value: root.develop && root.develop.upgradeProgress !== undefined ? root.develop.upgradeProgress / 100 : 0
            Behavior on value { NumberAnimation { duration: 100 } }
        }
    }
}
