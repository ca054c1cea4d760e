import QtQuick 2.14

// Stands in for a camera's firmware upgrade task: the state and progress a test sets, and
// a count of the calls the firmware windows make.
QtObject {
    property int state: 0
    property real downloadProgress: 0
    property int upgradeProgress: 0
    // What checkFileValid() answers.
    property bool fileValid: true
    property int downloads: 0
    property int upgrades: 0

    signal reconnectDevice()

    function downloadFirmware() { downloads++ }
    function checkFileValid() { return fileValid }
    function upgradeFirmware() { upgrades++ }
    function setState(value) { state = value }
}
