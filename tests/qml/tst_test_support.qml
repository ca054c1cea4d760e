import QtQuick 2.14
import QtTest 1.14
import Webcam 1.0 as Webcam
import OrloTest 1.0

// What the QML tests steer through the test support, seen through the program's module.
TestCase {
    name: "TestSupport"

    function init() {
        TestSupport.setSetting("enable_data_report", true)
        TestSupport.clearReports()
    }

    function cleanup() {
        TestSupport.setPreviewState(Webcam.Previewer.PreviewClosed)
        TestSupport.setRecording(false)
        TestSupport.setSetting("enable_data_report", true)
        TestSupport.clearReports()
    }

    function operations() {
        return TestSupport.reports().map(function(r) { return r.operation + "(" + r.arguments.join(", ") + ")" })
    }

    function test_previewStateAndRecordingReachTheModule() {
        TestSupport.setPreviewState(Webcam.Previewer.Previewing)
        tryCompare(Webcam.Previewer, "state", Webcam.Previewer.Previewing)
        TestSupport.setRecording(true)
        compare(Webcam.Previewer.onRecording, true)
    }

    function test_quitFromQmlIsReportedInOrder() {
        TestSupport.setPreviewState(Webcam.Previewer.Previewing)
        Webcam.QmlHelper.quitApp("preference")
        compare(operations(), ["ReportPreviewChangeEvent(app_closed, false)", "ReportCloseAppEvent(preference)"])
    }

    function test_settingsKeysSteerTheConsent() {
        TestSupport.setSetting("enable_data_report", false)
        compare(Webcam.Settings.enableReportData, false)
        compare(TestSupport.setting("enable_data_report"), false)
        Webcam.QmlHelper.reportGestureGuideVisibleChangeEvent(true)
        Webcam.QmlHelper.reportWhetherAllowDataCollectionEvent(false, true)
        compare(operations(), ["ReportAboutCollectionClickEvent(false, true)"])
    }
}
