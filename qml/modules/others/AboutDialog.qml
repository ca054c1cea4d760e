import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../main_window/customcontrol" as CCtl
import "../../theme"

// The About popup: product and version, the client-update button and the user's consent to
// usage data collection.
Popup {
    id: root

    // The client-update task; the program's own unless a test hands in another.
    property QtObject upgradeTask: Webcam.AppUpgradeTask
    readonly property int taskState: upgradeTask ? upgradeTask.state : Webcam.ClientUpgradeTask.None
    readonly property bool lightButton: taskState === Webcam.ClientUpgradeTask.NoNew
    property alias updateButton: updateButton
    property alias consentBox: consentBox
    property alias privacyLink: privacyLink
    property alias helpTip: helpTip

    function buttonText(state) {
        switch (state) {
        case Webcam.ClientUpgradeTask.None:
            return qsTr("Check for updates")
        case Webcam.ClientUpgradeTask.Checking:
            return qsTr("Checking...")
        case Webcam.ClientUpgradeTask.NoNew:
            return qsTr("Current bit Latest version")
        case Webcam.ClientUpgradeTask.FoundNew:
            return qsTr("Download ") + " " + (upgradeTask ? upgradeTask.updateVersion : "")
        }
        return qsTr("Check for updates")
    }

    width: 420
    height: 520
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    onVisibleChanged: {
        if (visible)
            Webcam.QmlHelper.reportShowAboutCollectionWinEvent(true)
    }

    background: Rectangle {
        radius: 12
        color: Theme.white
    }

    contentItem: Item {
        // Title row.
        Item {
            id: titleRow
            width: parent.width
            height: 48
            Text {
                anchors.centerIn: parent
                text: qsTr("About")
                font.pixelSize: 16
                font.bold: true
                font.family: Theme.latinFamily
                color: Theme.textLabel
            }
            Custom.CustomButton {
                id: closeButton
                objectName: "aboutCloseButton"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                showPic: true
                pic: "/image/close"
                picW: 20
                picH: 20
                bgRadius: 4
                bgColorHover: Theme.fillLight
                text: qsTr("Close")
                onClicked: root.close()
            }
        }

        // Version section.
        Column {
            id: versionSection
            anchors.top: titleRow.bottom
            anchors.topMargin: 60
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 100
                height: 100
                source: "qrc:/image/logo_image"
                sourceSize.width: 100
                sourceSize.height: 100
            }
            Text {
                id: productName
                anchors.horizontalCenter: parent.horizontalCenter
                text: Webcam.Settings.appName()
                font.pixelSize: 20
                font.bold: true
                font.family: Theme.latinFamily
                color: Theme.textLabel
            }
            Text {
                id: versionText
                objectName: "aboutVersion"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Webcam.Settings.getVersion()
                font.pixelSize: 14
                font.family: Theme.latinFamily
                color: Theme.textDescription
            }
        }

        TextMetrics {
            id: buttonMetrics
            font.pixelSize: 14
            font.bold: true
            font.family: Theme.latinFamily
            text: updateButton.text
        }

        Custom.CustomImageButton {
            id: updateButton
            objectName: "aboutUpdateButton"
            anchors.top: versionSection.bottom
            anchors.topMargin: 72
            anchors.horizontalCenter: parent.horizontalCenter
            height: 48
            width: buttonMetrics.width + 2 * 24
            bgRadius: 24
            fontbold: true
            text: root.buttonText(root.taskState)
            showAnimation: root.taskState === Webcam.ClientUpgradeTask.Checking
            picW: showAnimation ? 16 : 0
            bgColor: root.lightButton ? "#F2F3F5" : "#1F1F29"
            bgColorHover: root.lightButton ? "#E9E9EB" : "#4E5161"
            bgColorPress: root.lightButton ? "#CED0D6" : "#8D9099"
            bgColorDisable: root.lightButton ? "#F7F8FA" : "#CED0D6"
            txtColor: root.lightButton ? "#4E5161" : "#FFFFFF"
            onClicked: {
                if (root.upgradeTask)
                    root.upgradeTask.checkNewVersion()
            }
        }

        // Consent to usage data collection.
        Row {
            id: consentRow
            anchors.top: updateButton.bottom
            anchors.topMargin: 48
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            CCtl.CustomCheckBox {
                id: consentBox
                objectName: "aboutConsentBox"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Help Zentavix improve user experience")
                checked: Webcam.Settings.enableReportData
                onToggled: {
                    var allow = checked
                    Webcam.Settings.enableReportData = allow
                    // The setting stays the source of truth after the click.
                    checked = Qt.binding(function () { return Webcam.Settings.enableReportData })
                    if (root.visible)
                        Webcam.QmlHelper.reportWhetherAllowDataCollectionEvent(true, allow)
                }
            }
            Image {
                id: helpIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                source: "qrc:/image/help"
                sourceSize.width: 20
                sourceSize.height: 20
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onEntered: helpTip.open()
                    onClicked: helpTip.open()
                    onExited: helpTip.close()
                }
                ToolTip {
                    id: helpTip
                    delay: 750
                    width: 300
                    text: qsTr("Provide us with software usage data that does not contain any personal information, so that we can improve user experience")
                    contentItem: Text {
                        text: helpTip.text
                        wrapMode: Text.WordWrap
                        font.pixelSize: 12
                        font.family: Theme.latinFamily
                        color: Theme.white
                    }
                    background: Rectangle {
                        radius: 6
                        color: Theme.textPrimary
                    }
                }
            }
        }

        Text {
            id: privacyLink
            objectName: "aboutPrivacyLink"
            anchors.top: consentRow.bottom
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Privacy Policy")
            font.pixelSize: 12
            font.underline: true
            font.family: Theme.latinFamily
            color: "#31A5FF"
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (root.upgradeTask)
                        root.upgradeTask.onPrivacyPolicyBtnClick()
                }
            }
        }
    }
}
