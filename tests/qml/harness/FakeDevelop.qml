import QtQuick 2.14

// Stands in for the developer model: the switches and the manual upgrade's progress a test
// sets, and what the developer window asked of it.
QtObject {
    property bool showFPS: false
    property bool showUI: false
    property bool useTestServer: false
    property bool printParamsFromCamera: false
    property bool showTrackingRectInApp: false
    property int upgradeProgress: 0
    property int upgradeState: 0
    property var trackingRectCalls: []
    property var upgradePaths: []
    property int storageModeCalls: 0

    signal reconnectDevice()

    function setPrintParamsFromCamera(on) { printParamsFromCamera = on }
    function setShowTrackingRect(on) { trackingRectCalls = trackingRectCalls.concat([on]) }
    function startUpgrade(path) { upgradePaths = upgradePaths.concat([path]) }
    function enterStorageMode() { storageModeCalls++ }
}
