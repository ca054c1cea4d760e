import QtQuick 2.14
import QtQuick.Window 2.14
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../../def" as Def
import "../../theme"

// The modal progress window of a firmware download or upgrade. It follows the task it is
// given; when that task ends its own life the window keeps its last words and can close.
Window {
    id: root

    // The task shown; null once it has deleted itself.
    property var upgradeTask: null
    readonly property int taskState: upgradeTask ? upgradeTask.state : -1
    readonly property bool downloading: taskState === Webcam.FWTask.Downloading
    // A download or an upgrade that failed is over as surely as one that succeeded: the
    // window must let the user go, or it would hold the whole program.
    readonly property bool failed: taskState === Webcam.FWTask.UpgradeFailed
                                   || taskState === Webcam.FWTask.DownloadFailed
    readonly property bool finished: !upgradeTask || failed || taskState === Webcam.FWTask.UpgradeSuccess
    // What the bar shows; kept when the task goes.
    property real barValue: 0
    property int dotCount: 0
    // Whether the window has been drawn since it was last shown, and the flash that waits
    // for that.
    property bool drawn: false
    property var pendingUpgrade: null

    property alias heading: heading
    property alias titleText: title
    property alias description: description
    property alias bar: bar
    property alias percent: percent
    property alias warning: warning
    property alias doneButton: doneButton

    function init() {
        title.text = ""
        description.text = ""
        warning.visible = false
        bar.finishedColor = "#FFD000"
    }

    // Shows the window for task and starts its flash only once the window is on screen:
    // the user is told to keep the camera plugged in before anything reaches the camera.
    function showAndUpgrade(task) {
        if (!task)
            return
        if (visible && drawn && upgradeTask === task) {
            task.upgradeFirmware()
            return
        }
        if (!visible || upgradeTask !== task) {
            upgradeTask = task
            init()
        }
        pendingUpgrade = task
        show()
        // A window already on screen draws again only when asked.
        root.update()
    }

    function updateBar() {
        if (!upgradeTask)
            return
        if (taskState === Webcam.FWTask.UpgradeSuccess)
            barValue = 1
        else
            barValue = downloading ? upgradeTask.downloadProgress : upgradeTask.upgradeProgress / 100
    }

    function percentText() {
        if (!upgradeTask)
            return Math.round(barValue * 100) + "%"
        var value = downloading ? Math.round(upgradeTask.downloadProgress * 100) : upgradeTask.upgradeProgress
        return value + "%" + ".".repeat(dotCount)
    }

    function showState() {
        title.color = "#4E5161"
        bar.finishedColor = failed ? "red" : "#FFD000"
        warning.visible = failed
        var words = {}
        words[Webcam.FWTask.Downloading] = [qsTr("Downloading..."), ""]
        words[Webcam.FWTask.DownloadFailed] = [qsTr("Download failed"), ""]
        words[Webcam.FWTask.Prepare] = [qsTr("Prepare for firmware uploading..."), qsTr("Please keep the webcam connected.")]
        words[Webcam.FWTask.Uploading] = [qsTr("Uploading firmware..."), qsTr("Please keep the webcam connected.")]
        words[Webcam.FWTask.UpgradeFailed] = [qsTr("Upgrade failed"), ""]
        words[Webcam.FWTask.Upgrading] = [qsTr("Upgrading..."), qsTr("It may take several minutes.")]
        words[Webcam.FWTask.UpgradeSuccess] = [qsTr("Firmware upgrade successfully"), ""]
        var shown = words[taskState]
        if (shown) {
            title.text = shown[0]
            description.text = shown[1]
        }
        updateBar()
    }

    width: 400
    height: 200
    flags: Qt.Dialog | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    color: "transparent"

    onUpgradeTaskChanged: updateBar()
    // A window closed before it was drawn never told the user anything: nothing is flashed.
    onVisibleChanged: {
        if (visible)
            return
        drawn = false
        pendingUpgrade = null
    }
    // Reaches the GUI thread queued from the render thread.
    onFrameSwapped: {
        if (!visible)
            return
        drawn = true
        var task = pendingUpgrade
        pendingUpgrade = null
        if (task)
            task.upgradeFirmware()
    }

    Connections {
        target: root.upgradeTask
        ignoreUnknownSignals: true
        function onStateChanged() { root.showState() }
        function onDownloadProgressChanged() { root.updateBar() }
        function onUpgradeProgressChanged() { root.updateBar() }
        function onReconnectDevice() {
            title.text = qsTr("Please replug the camera and wait for several minutes.")
            title.color = "red"
            description.text = ""
        }
    }

    Timer {
        id: dots
        interval: 1000
        repeat: true
        running: root.visible && !!root.upgradeTask && root.upgradeTask.upgradeProgress !== 100
        onTriggered: root.dotCount = (root.dotCount + 1) % 4
        onRunningChanged: if (!running) root.dotCount = 0
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.white

        Column {
            anchors.fill: parent
            anchors.margins: 20

            Text {
                id: heading
                objectName: "progressHeading"
                width: parent.width
                height: 24
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: root.downloading ? qsTr("Downloading...") : qsTr("Upgrade")
                font.pixelSize: 16
                font.bold: true
                font.family: Theme.latinFamily
                color: Theme.textPrimary
            }

            Item { width: 1; height: 8 }

            Text {
                id: title
                objectName: "progressTitle"
                width: parent.width
                height: 20
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.pixelSize: 14
                font.family: Theme.latinFamily
                color: "#4E5161"
            }

            Text {
                id: description
                objectName: "progressDescription"
                width: parent.width
                height: 20
                visible: text !== ""
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.pixelSize: 14
                font.family: Theme.latinFamily
                color: "#4E5161"
            }

            Item { width: 1; height: 18 }

            Row {
                height: 20
                spacing: 16
                Def.DefProgress {
                    id: bar
                    objectName: "progressBar"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 298
                    height: 5
                    visible: root.visible
                    value: root.barValue
                    Behavior on value { NumberAnimation { duration: 100 } }
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        id: percent
                        objectName: "progressPercent"
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        text: root.percentText()
                        font.pixelSize: 14
                        font.family: Theme.latinFamily
                        color: "#4E5161"
                    }
                    Image {
                        id: warning
                        objectName: "progressWarning"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        visible: false
                        source: Theme.image("/image/warning")
                        sourceSize.width: 14
                        sourceSize.height: 14
                    }
                }
            }

            Item { width: 1; height: 18 }

            Custom.CustomButton {
                id: doneButton
                objectName: "progressDone"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 67
                height: 32
                bgRadius: 4
                text: qsTr("Done")
                font.pixelSize: 14
                bgColor: "#1F1F29"
                bgColorHover: "#4E5161"
                bgColorPress: "#8D9099"
                bgColorDisable: "#CED0D6"
                txtColor: "#FFFFFF"
                txtColorDisable: "#FFFFFF"
                enabled: root.finished
                onClicked: root.close()
            }
        }
    }
}
