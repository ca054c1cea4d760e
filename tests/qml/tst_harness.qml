import QtQuick 2.14
import QtTest 1.14
import "harness"

// The panel harness gives a loaded screen the root file's popup and gesture guide.
PanelHarness {
    id: harness
    source: "harness/PopupProbe.qml"

    SignalSpy {
        id: shown
        target: harness.popup
        signalName: "showPopup"
    }

    TestCase {
        name: "PanelHarness"

        function test_screenReachesPopupAndGuideById() {
            verify(harness.panel)
            harness.panel.ask("vertical mode")
            compare(harness.popup.winState, "vertical mode")
            compare(shown.count, 1)
            harness.panel.ask("hide")
            compare(shown.count, 1)
            compare(harness.popup.requested, ["vertical mode", "hide"])

            harness.popup.verticalChanged(true)
            verify(harness.panel.answered)

            harness.panel.showGuide()
            verify(harness.gestureGuide.visible)
        }
    }
}
