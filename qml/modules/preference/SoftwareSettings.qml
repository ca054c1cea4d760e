import QtQuick 2.14
import QtQuick.Controls 2.14
import Webcam 1.0 as Webcam
import "../../custom" as Custom
import "../../def" as Def
import "../../theme"
import "../../others/qml/helper.js" as Helper

// The preferences page: language, screenshot folder, microphone and recording folder.
Rectangle {
    id: root

    signal closed()

    // Shown names and the values stored in the language setting, in list order.
    readonly property var languageNames: ["English", "中文简体", "中文繁體", "Deutsch", "Español", "Français",
                                          "Italiano", "한국어", "Português", "日本語", "Русский"]
    readonly property var languageValues: ["English", "Chinese-Simplified", "Chinese-Traditional", "de", "es", "fr",
                                           "it", "ko", "pt", "ja", "ru"]
    readonly property string titleFamily: Helper.isMacOS() ? "PingFang SC" : Theme.latinFamily
    property alias languageCombo: languageCombo
    property alias audioCombo: audioCombo
    property alias audioSection: audioSection
    property alias captureSelector: captureSelector
    property alias recordingSelector: recordingSelector

    width: 420
    height: 600
    radius: 16
    color: Theme.white
    focus: true

    Item {
        id: titleRow
        x: 20
        y: 12
        width: parent.width - 40
        height: 48

        Text {
            objectName: "preferencesTitle"
            anchors.centerIn: parent
            text: qsTr("Preferences")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.family: root.titleFamily
            color: Theme.textPrimary
        }
        Custom.CustomButton {
            objectName: "preferencesCloseButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            showPic: true
            pic: "/image/close"
            picW: 20
            picH: 20
            bgRadius: 4
            bgColorHover: Theme.fillLight
            onClicked: root.closed()
        }
    }

    component Section: Column {
        property alias label: sectionLabel.text
        x: 20
        width: root.width - 40
        spacing: 12
        Text {
            id: sectionLabel
            font.pixelSize: 14
            font.family: Theme.latinFamily
            color: Theme.textLabel
        }
    }

    Column {
        anchors.top: titleRow.bottom
        anchors.topMargin: 36
        width: parent.width
        spacing: 36

        Section {
            label: qsTr("Language")
            Def.DefLanguageCombox {
                id: languageCombo
                objectName: "languageCombo"
                width: 380
                height: 32
                model: root.languageNames
                currentIndex: Webcam.Settings ? Math.max(0, root.languageValues.indexOf(Webcam.Settings.curLanguage)) : 0
                onActivated: {
                    if (Webcam.Settings)
                        Webcam.Settings.curLanguage = root.languageValues[index]
                }
            }
        }

        Section {
            label: qsTr("Screenshot Save Path")
            Def.DefTextEditorSelector {
                id: captureSelector
                objectName: "captureSelector"
                width: parent.width
                txt: Webcam.Settings ? Webcam.Settings.capturePath : ""
                onTxtChanged: {
                    if (Webcam.Settings && txt !== Webcam.Settings.capturePath)
                        Webcam.Settings.capturePath = txt
                }
            }
        }

        Section {
            id: audioSection
            objectName: "audioSection"
            label: qsTr("Audio Device")
            enabled: !(Webcam.Previewer && Webcam.Previewer.onRecording)
            Def.DefLanguageCombox {
                id: audioCombo
                objectName: "audioCombo"
                width: 380
                height: 32
                model: Webcam.Previewer ? Webcam.Previewer.audioDevices : []
                onActivated: {
                    if (Webcam.Previewer)
                        Webcam.Previewer.selectAudioDevice(index)
                }
                // Every change of the list may move the chosen microphone's place.
                function followPreviewer() {
                    currentIndex = Webcam.Previewer ? Webcam.Previewer.curAudioSelection() : -1
                }
                onModelChanged: Qt.callLater(followPreviewer)
                Component.onCompleted: followPreviewer()
            }
        }

        Section {
            label: qsTr("Video storage directory")
            Def.DefTextEditorSelector {
                id: recordingSelector
                objectName: "recordingSelector"
                width: parent.width
                txt: Webcam.Settings ? Webcam.Settings.recordingPath : ""
                onTxtChanged: {
                    if (Webcam.Settings && txt !== Webcam.Settings.recordingPath)
                        Webcam.Settings.recordingPath = txt
                }
            }
        }
    }
}
