import QtQuick 2.14

// Stands in for a client or firmware upgrade task: the properties the windows read and a
// count of each call they make.
QtObject {
    property int state: 0
    property string updateVersion: ""
    property bool importantUpdate: false
    property var updateNotes: []
    property int checks: 0
    property int clientDownloads: 0
    property var firmwareDownloads: []
    property int privacyClicks: 0

    function checkNewVersion() { checks++ }
    function downloadClient() { clientDownloads++ }
    function downloadFirmware(deleteLocalFile) { firmwareDownloads = firmwareDownloads.concat([deleteLocalFile]) }
    function onPrivacyPolicyBtnClick() { privacyClicks++ }
}
