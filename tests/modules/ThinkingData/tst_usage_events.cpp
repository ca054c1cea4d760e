// Usage events as the analytics service receives them: names, keys, value types and words
// per event family, consent, missing camera and missing graphics adapter.
#include "usage_event_fixture.h"

#include "file_tree.h"
#include "log_capture.h"
#include "machine_fixture.h"

#include "camera/camera_previewer.h"
#include "modules/ThinkingData/event_handler.h"

#include <thinkingdata/thinkingdata.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <thread>

namespace {

using orlo_test::Expected;
using orlo_test::ExpectProperties;
using orlo_test::ReceivedEvent;
using orlo_test::UsageEventTest;
using Webcam::CameraController;
using Webcam::CameraZenta;
using Webcam::CameraZentaTestPeer;
using Webcam::DataReporter;

// Marks a key that must be absent from the event. This differs from "", which expects the key to
// be present with an empty text.
const QJsonValue kMissing;

// One report call and the event it must produce. Only the listed properties are compared, so a
// case can leave out keys that do not matter to it.
struct Case {
    const char* what;
    std::function<void(DataReporter&)> report;
    std::string event;
    Expected properties;
};

// Adds a table runner to the fixture and a reader for the settings that the adjust events carry
// one level down.
class UsageEventsTest : public UsageEventTest {
protected:
    // Runs the cases in order on one reporter, so state left by a case is seen by the next ones,
    // and some tables rely on that. Each case must send exactly one event: one that sends none or
    // two would shift the pairing of the cases after it. The checks do not stop the loop, and the
    // label tells which case failed.
    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            c.report(*reporter());
            const ReceivedEvent event = Take();
            EXPECT_EQ(event.name, c.event) << c.what;
            ExpectProperties(event, c.properties, c.what);
        }
    }
    // A missing image_settings key yields an empty object, so the comparisons that follow fail on
    // their values instead of stopping here.
    static QJsonObject Nested(const ReceivedEvent& event) { return event.properties.value("image_settings").toObject(); }
};

TEST_F(UsageEventsTest, WindowAndAppEvents) {
    // Fixed facts replace those of the host, so the machine properties can be compared with
    // constants. The ram value is sent in GiB with two decimals: 16231 / 1024 = 15.8506, sent as
    // 15.85. Of each graphics card only the name is sent, without the vendor word.
    DataReporter::MachineFacts facts{"GenuineIntel", {"Intel Iris, driver version: 23.1"}, {{"Intel", "Intel Iris Xe"},
                                                                                              {"NVIDIA", "GTX 1050"}},
                                     16231};
    reporter()->SetMachineFactsForTesting(facts);
    std::vector<std::string> screens;
    // The expected resolutions are built from the screens of the running platform, in the same
    // order and "width x height" form. The assertion below keeps the comparison from passing on an
    // empty list.
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(std::to_string(screen->size().width()) + "x" + std::to_string(screen->size().height()));
    ASSERT_FALSE(screens.empty());
    QJsonArray monitors;
    for (const std::string& s : screens) monitors.append(QString::fromStdString(s));
    const QString appLocale = Webcam::AppSettings::Instance()->curLanguage();

    // The order of the cases matters. The first one sets the open-app flag and uses it up, so the
    // same call in the second one gives an ordinary window_switch_status event. The tutorial has
    // to be closed once before it is opened, because opening it leaves a start time behind.
    const std::vector<Case> cases = {
        {"first window mode after start",
         [](DataReporter& r) {
             r.SetOpenAppPending(true);
             r.ReportWindowSwitchStatusEvent(CameraController::MainWindow, CameraController::Toolbar);
         },
         "open_app",
         {{"status", "toolbar"}, {"camera_opened", false}, {"cpu", "GenuineIntel"},
          {"driver", "Intel Iris, driver version: 23.1"}, {"gpu", QJsonArray{"Intel Iris Xe", "GTX 1050"}},
          {"ram", 15.85}, {"monitor_resolution", monitors}, {"app_locale", appLocale}, {"camera_serial_number", kMissing},
          {"starting_status", kMissing}}},
        {"the flag is used once",
         [](DataReporter& r) { r.ReportWindowSwitchStatusEvent(CameraController::Toolbar, CameraController::SystemTray); },
         "window_switch_status",
         {{"starting_status", "toolbar"}, {"ending_status", "system_tray"}, {"status", kMissing}}},
        {"unknown ui mode reads as main window",
         [](DataReporter& r) { r.ReportWindowSwitchStatusEvent(7, CameraController::MainWindow); },
         "window_switch_status",
         {{"starting_status", "main_window"}, {"ending_status", "main_window"}}},
        {"close from the tray",
         [](DataReporter& r) { r.ReportCloseAppEvent("system_tray"); },
         "close_app",
         {{"close_method", "system_tray"}, {"app_status", "main_window"}, {"cpu", "GenuineIntel"}, {"ram", 15.85},
          {"gpu", QJsonArray{"Intel Iris Xe", "GTX 1050"}}, {"app_locale", appLocale}}},
        {"about window shown", [](DataReporter& r) { r.ReportShowAboutCollectionWindowEvent(true); },
         "show_about_collection_window", {{"window_type", "about"}}},
        {"collection popup shown", [](DataReporter& r) { r.ReportShowAboutCollectionWindowEvent(false); },
         "show_about_collection_window", {{"window_type", "collection"}}},
        {"about tick", [](DataReporter& r) { r.ReportAboutCollectionClickEvent(true, true); }, "click_about_collection",
         {{"result", "tick"}}},
        {"about untick", [](DataReporter& r) { r.ReportAboutCollectionClickEvent(true, false); },
         "click_about_collection", {{"result", "untick"}}},
        {"popup agree", [](DataReporter& r) { r.ReportAboutCollectionClickEvent(false, true); },
         "click_about_collection", {{"result", "agree"}}},
        {"popup cancel", [](DataReporter& r) { r.ReportAboutCollectionClickEvent(false, false); },
         "click_about_collection", {{"result", "cancel"}}},
        {"hotkey", [](DataReporter& r) { r.ReportHotkeyEvent("Ctrl + Alt + T", "tracking"); }, "hotkey",
         {{"key", "Ctrl + Alt + T"}, {"function", "tracking"}, {"isGlobal", true}}},
        // Closing a tutorial never opened would measure from the epoch.
        {"tutorial closed without a start", [](DataReporter& r) { r.ReportGestureTutorialEvent(false); },
         "gesture_tutorial_off", {{"duration", 0.0}}},
        {"tutorial opened", [](DataReporter& r) { r.ReportGestureTutorialEvent(true); }, "gesture_tutorial_on", {}},
    };
    // The hotkey case expects isGlobal to be true, so the setting is turned on before the table
    // runs. The lambdas above have not been called yet at this point.
    Webcam::AppSettings::Instance()->setEnableGlobalHotkey(true);
    RunCases(cases);

    // Closes the tutorial that the last case opened. The time between the two calls is not known
    // exactly, so the duration is only bounded. A lost start time would show as 0.0 or as a value
    // far above 600, and the upper limit catches the second.
    reporter()->ReportGestureTutorialEvent(false);
    const ReceivedEvent off = Take();
    EXPECT_EQ(off.name, "gesture_tutorial_off");
    EXPECT_GE(off.properties.value("duration").toDouble(), 0.0);
    EXPECT_LT(off.properties.value("duration").toDouble(), 600.0);
}

// The connect and adjust events describe the same camera state with different words, such as
// "50hz" against "50Hz", and place it at different levels. Both sets of words are pinned here, so
// merging the two conversions would change what the service receives.
TEST_F(UsageEventsTest, CameraSettingsEventsWordTheirValuesDifferently) {
    ReceivedEvent connect;
    // The set-up lambda fills in the camera state and the connect event caused by the selection is
    // handed back through the pointer. The values set in the lambda must already be in that event.
    auto camera = SelectCamera(
        [](CameraZenta& c) {
            // The arguments are the anti-flicker code, the tracking speed, the AI zoom switch and
            // the composition. Composition 2 would read as "half_body", but with the switch off
            // the word is "none".
            CameraZentaTestPeer::SetFeatures(c, 1, 3, false, 2);
            CameraZentaTestPeer::SetSwitches(c, true);
            CameraZentaTestPeer::SetVersions(c, "1.2.3", "4.5");
            CameraZentaTestPeer::SetImage(c, true, -1.5f, true, 0);
            CameraZentaTestPeer::SetVideoMode(c, 5);
        },
        &connect);
    ExpectProperties(connect,
                     {{"camera_serial_number", "SN-0001"}, {"anti_flicker", "50hz"}, {"tracking_speed", "slow"},
                      {"ai_zoom", "none"}, {"gesture", true}, {"gesture_palm", true}, {"gesture_l", false},
                      {"gesture_v", true}, {"enable_auto_tracking", true}, {"enable_single_tap_tracking", false},
                      {"streamer_mode", true}, {"smart_adjustment", false}, {"hdr", true}, {"camera_focus", true},
                      {"mirror", false}, {"firmware_version", "1.2.3"}, {"gimbal_version", "4.5"},
                      {"current_mode", "overhead"}, {"exposure", true}, {"wb_mode", true}, {"connected_count", 0}},
                     "connect_camera");

    reporter()->ReportAdjustCameraEvent(true);
    const ReceivedEvent adjust = TakeNamed("adjust_camera_settings");
    // The camera settings belong under image_settings, so anti_flicker must not show up at the top
    // level as it does in the connect event.
    ExpectProperties(adjust, {{"camera_serial_number", "SN-0001"}, {"anti_flicker", kMissing}}, "adjust top level");
    // The nested object is wrapped as an event of its own, so the same property check can be used
    // on it.
    ExpectProperties({adjust.name, Nested(adjust)},
                     {{"anti_flicker", "50Hz"}, {"tracking_speed", "normal"}, {"ai_zoom", "none"}, {"af", true},
                      {"reset", true}, {"gesture", true}, {"gesture_l", false}, {"streamer_mode", true},
                      {"smart_adjustment", false}, {"hdr", true}, {"mirror", false}, {"enable_auto_tracking", true},
                      {"enable_single_tap_tracking", false}},
                     "adjust_camera_settings");

    // Each row holds the four codes to set and the words expected for them in the two events. The
    // last two rows use codes outside the known ranges: anti-flicker 9 reads as "auto" and
    // composition 7 as "none". Speed 3 is where the events differ in meaning and not just in
    // spelling: "slow" on connect, "normal" on adjust.
    const struct {
        int antiFlash;
        int speed;
        bool aiZoom;
        int composition;
        const char* connectFlicker;
        const char* adjustFlicker;
        const char* connectSpeed;
        const char* adjustSpeed;
        const char* aiZoomWord;
    } words[] = {
        {0, 0, true, 1, "auto", "auto", "fast", "fast", "head"},
        {2, 1, true, 2, "60hz", "60Hz", "normal", "normal", "half_body"},
        {9, 2, true, 3, "auto", "auto", "slow", "slow", "whole_body"},
        {1, 3, true, 7, "50hz", "50Hz", "slow", "normal", "none"},
    };
    for (const auto& w : words) {
        // The selected camera is changed in place and both events are then requested directly, so
        // a row needs no new selection and both events describe the same state.
        CameraZentaTestPeer::SetFeatures(*camera, w.antiFlash, w.speed, w.aiZoom, w.composition);
        reporter()->ReportCameraConnectionEvent();
        ExpectProperties(TakeNamed("connect_camera"),
                         {{"anti_flicker", w.connectFlicker}, {"tracking_speed", w.connectSpeed}, {"ai_zoom", w.aiZoomWord}},
                         std::string("connect ") + w.connectFlicker);
        reporter()->ReportAdjustCameraEvent(false);
        const ReceivedEvent event = TakeNamed("adjust_camera_settings");
        ExpectProperties({event.name, Nested(event)},
                         {{"anti_flicker", w.adjustFlicker}, {"tracking_speed", w.adjustSpeed}, {"ai_zoom", w.aiZoomWord},
                          {"reset", false}},
                         std::string("adjust ") + w.adjustFlicker);
    }
}

// The properties sent depend on the two auto switches. With auto exposure the event has ev but no
// iso, shutter or curve, and with auto white balance it has no wb. In manual mode this turns
// round: ev is dropped and the others appear.
TEST_F(UsageEventsTest, ImageSettingsFollowTheAutoSwitches) {
    auto camera = SelectCamera([](CameraZenta& c) { CameraZentaTestPeer::SetImage(c, true, -1.5f, true, 0); });
    reporter()->ReportAdjustImageEvent(false);
    ReceivedEvent event = TakeNamed("adjust_image_settings");
    ExpectProperties(event, {{"camera_serial_number", "SN-0001"}}, "image");
    // The value -1.5 has an exact binary form, so it survives the step from float to double and
    // can be compared directly.
    ExpectProperties({event.name, Nested(event)},
                     {{"exposure", true}, {"ev", -1.5}, {"iso", kMissing}, {"shutter", kMissing}, {"curve", kMissing},
                      {"wb_mode", true}, {"wb", kMissing}, {"brightness", 55}, {"saturation", 50}, {"contrast", 99},
                      {"sharpness", 7}, {"reset", false}},
                     "auto image");

    CameraZentaTestPeer::SetImage(*camera, false, 2.0f, false, 4600);
    reporter()->ReportAdjustImageEvent(true);
    event = TakeNamed("adjust_image_settings");
    const QJsonObject nested = Nested(event);
    // The iso and shutter values are read from the camera itself, so this checks that they are
    // passed on unchanged and not what they are. For the curve below, only the JSON type is
    // checked.
    ExpectProperties({event.name, nested},
                     {{"exposure", false}, {"ev", kMissing}, {"iso", camera->IsoValue()}, {"shutter", camera->ShutterValue()},
                      {"wb_mode", false}, {"wb", 4600}, {"reset", true}},
                     "manual image");
    EXPECT_TRUE(nested.value("curve").isArray());
}

TEST_F(UsageEventsTest, ModePresetResetAndZoomEvents) {
    // Video mode 6 is what the gimbal reset case reports as "desk_view", since that call takes no
    // mode argument. The switch and preset cases get their modes from their arguments instead.
    auto camera = SelectCamera([](CameraZenta& c) { CameraZentaTestPeer::SetVideoMode(c, 6); });
    // Mode numbers become words: 0 is "none", 1 and 2 are both "tracking", 4 is "whiteboard", 5 is
    // "overhead" and 6 is "desk_view". Numbers without a word, here 3 and 9, also read as "none".
    // Of the triggers, App and Preset have words of their own, while Hotkey and Unknow are
    // reported as "gesture" just like Gesture.
    const std::vector<Case> cases = {
        {"hotkey trigger", [](DataReporter& r) { r.ReportSwitchModeEvent(CameraZenta::Hotkey, 0, 1); }, "switch_mode",
         {{"switch_method", "gesture"}, {"last_mode", "none"}, {"current_mode", "tracking"},
          {"camera_serial_number", "SN-0001"}, {"app_status", "main_window"}}},
        {"unknown trigger", [](DataReporter& r) { r.ReportSwitchModeEvent(CameraZenta::Unknow, 2, 4); }, "switch_mode",
         {{"switch_method", "gesture"}, {"last_mode", "tracking"}, {"current_mode", "whiteboard"}}},
        {"app trigger", [](DataReporter& r) { r.ReportSwitchModeEvent(CameraZenta::App, 5, 6); }, "switch_mode",
         {{"switch_method", "app"}, {"last_mode", "overhead"}, {"current_mode", "desk_view"}}},
        {"preset trigger", [](DataReporter& r) { r.ReportSwitchModeEvent(CameraZenta::Preset, 3, 0); }, "switch_mode",
         {{"switch_method", "preset"}, {"last_mode", "none"}, {"current_mode", "none"}}},
        {"gesture trigger", [](DataReporter& r) { r.ReportSwitchModeEvent(CameraZenta::Gesture, 6, 9); }, "switch_mode",
         {{"switch_method", "gesture"}, {"last_mode", "desk_view"}, {"current_mode", "none"}}},
        {"preset saved", [](DataReporter& r) { r.ReportAddPresetEvent(4, 3); }, "add_preset",
         {{"preset_mode", "whiteboard"}, {"current_preset_number", 3}, {"camera_serial_number", "SN-0001"}}},
        {"preset applied", [](DataReporter& r) { r.ReportClickPresetEvent(1); }, "click_preset",
         {{"preset_mode", "tracking"}, {"app_status", "main_window"}, {"camera_serial_number", "SN-0001"}}},
        {"gimbal reset", [](DataReporter& r) { r.ReportResetPTZEvent(); }, "click_reset",
         {{"current_mode", "desk_view"}, {"camera_serial_number", "SN-0001"}}},
        {"zoom", [](DataReporter& r) { r.ReportZoomEvent("gesture", 100, 250); }, "zoom",
         {{"starting_zoom", 100}, {"ending_zoom", 250}, {"switch_method", "gesture"}, {"tracking_status", false},
          {"ai_zoom_status", false}, {"app_status", "main_window"}, {"camera_serial_number", "SN-0001"}}},
    };
    RunCases(cases);
}

TEST_F(UsageEventsTest, CapturePreviewAndRecordingEvents) {
    SelectCamera([](CameraZenta& c) { CameraZentaTestPeer::SetSwitches(c, true); });
    // The resolution comes from the previewer at run time, so the expected text follows whatever
    // format it currently names.
    const std::string resolution = Webcam::CameraPreviewer::Instance()->GetCurFormatName();
    const Expected stream = {{"camera_serial_number", "SN-0001"}, {"resolution", QString::fromStdString(resolution)},
                             {"hdr", true}, {"mirror", false}};
    // Adds the shared stream properties to those of a single case. The parameter is a copy, so
    // stream itself stays unchanged for the next call.
    auto with = [&stream](Expected more) {
        more.insert(stream.begin(), stream.end());
        return more;
    };
    // Screenshot sizes arrive in KB and are sent in units of 1000 KB with two decimals: 1234 gives
    // 1.23, and 1235 is rounded up to 1.24. The size of a recording is sent as passed in. The
    // preview_off case does not use the shared properties, because that event carries the serial
    // number but no hdr key.
    const std::vector<Case> cases = {
        {"1234 KB", [](DataReporter& r) { r.ReportCaptureEvent(1234, true); }, "click_screenshot",
         with({{"file_size", 1.23}, {"success", true}})},
        {"1235 KB", [](DataReporter& r) { r.ReportCaptureEvent(1235, false); }, "click_screenshot",
         with({{"file_size", 1.24}, {"success", false}})},
        {"preview on", [](DataReporter& r) { r.ReportPreviewChangeEvent("", true); }, "preview_on", with({})},
        {"preview off", [](DataReporter& r) { r.ReportPreviewChangeEvent("main_window_clicked", false); },
         "preview_off", {{"reason", "main_window_clicked"}, {"camera_serial_number", "SN-0001"}, {"hdr", kMissing}}},
        {"recording starts", [](DataReporter& r) { r.ReportRecordingEvent(true, "Orlo Mic", "", 0, 0); },
         "start_recording", with({{"audio_device", "Orlo Mic"}, {"ending_reason", kMissing}})},
        {"recording ends", [](DataReporter& r) { r.ReportRecordingEvent(false, "Orlo Mic", "app_closed", 12.5f, 61); },
         "finish_recording",
         with({{"ending_reason", "app_closed"}, {"duration", 61}, {"file_size", 12.5}, {"audio_device", kMissing}})},
    };
    RunCases(cases);
    // The frame rate has no fixed value to compare with, so one more screenshot is reported and
    // only the type of its fps property is checked.
    const ReceivedEvent fps = [&] {
        reporter()->ReportCaptureEvent(1, true);
        return Take();
    }();
    EXPECT_TRUE(fps.properties.value("fps").isDouble());

    // The screenshot code reports from its own thread.
    std::thread render([] { DataReporter::Instance()->ReportCaptureEvent(2000, true); });
    // The join makes sure the report call has returned before the event is taken. It is also
    // required by std::thread, which ends the program when a thread is destroyed without being
    // joined.
    render.join();
    const ReceivedEvent fromRender = Take();
    EXPECT_EQ(fromRender.name, "click_screenshot");
    ExpectProperties(fromRender, with({{"file_size", 2.0}}), "from the render thread");
}

TEST_F(UsageEventsTest, FirmwareEvents) {
    // A failed update before any start has nothing remembered, but its keys are there.
    reporter()->ReportFinishUpdateEvent(false, 1500, 2345, "1.0.0", "upload failed");
    // This runs before a camera is selected and before an update start, so the remembered texts
    // are still empty. The old version comes from the argument. Durations go from milliseconds to
    // seconds with two decimals: 1500 gives 1.5 and 2345 gives 2.35.
    ExpectProperties(Take(),
                     {{"camera_serial_number", ""}, {"new_firmware_version", ""}, {"old_firmware_version", "1.0.0"},
                      {"success", false}, {"reason_string", "upload failed"}, {"upload_duration", 1.5},
                      {"update_duration", 2.35}},
                     "failed update without a start");

    auto camera = SelectCamera([](CameraZenta& c) { CameraZentaTestPeer::SetVersions(c, "1.0.0", "2.0"); });
    // The order matters, because "update starts" makes the reporter remember the serial number
    // that the checks after the table depend on. After the failed download the new version is "",
    // although 1.1.0 was named when it began. A successful update takes the new version from the
    // camera, here 1.0.0, and the old one from the argument, 0.9.0.
    const std::vector<Case> cases = {
        {"download starts", [](DataReporter& r) { r.ReportStartDownloadingFirmwareEvent("1.1.0"); },
         "start_download_firmware",
         {{"camera_serial_number", "SN-0001"}, {"old_firmware_version", "1.0.0"}, {"new_firmware_version", "1.1.0"}}},
        {"download fails", [](DataReporter& r) { r.ReportFinishDownloadingFirmwareEvent(false, 3004, "timed out"); },
         "finish_download_firmware",
         {{"camera_serial_number", "SN-0001"}, {"old_firmware_version", "1.0.0"}, {"new_firmware_version", ""},
          {"success", false}, {"reason_string", "timed out"}, {"duration", 3.0}}},
        {"update starts", [](DataReporter& r) { r.ReportStartUpdateEvent(); }, "start_update_firmware",
         {{"camera_serial_number", "SN-0001"}, {"old_firmware_version", "1.0.0"}, {"new_firmware_version", ""}}},
        {"update succeeds", [](DataReporter& r) { r.ReportFinishUpdateEvent(true, 10, 20, "0.9.0", ""); },
         "finish_update_firmware",
         {{"camera_serial_number", "SN-0001"}, {"new_firmware_version", "1.0.0"}, {"old_firmware_version", "0.9.0"},
          {"success", true}, {"reason_string", ""}, {"upload_duration", 0.01}, {"update_duration", 0.02}}},
    };
    RunCases(cases);

    // A failure after a start names the camera it started on, even once that camera is gone.
    CameraController::Instance()->setCamera(nullptr);
    // The serial number was remembered by the "update starts" case. It is still there after the
    // successful finish that followed, so finishing an update does not clear it.
    reporter()->ReportFinishUpdateEvent(false, 0, 0, "1.0.0", "camera lost");
    ExpectProperties(TakeNamed("finish_update_firmware"),
                     {{"camera_serial_number", "SN-0001"}, {"new_firmware_version", ""}, {"reason_string", "camera lost"}},
                     "failed update after a start");

    // A success that ends before the rebooted camera is back in the list is still reported.
    reporter()->ReportFinishUpdateEvent(true, 10, 20, "1.0.0", "");
    // With no camera to ask, the serial number again comes from the remembered start. The new
    // version is left unchecked here.
    ExpectProperties(TakeNamed("finish_update_firmware"),
                     {{"camera_serial_number", "SN-0001"}, {"success", true}, {"old_firmware_version", "1.0.0"}},
                     "success before the camera is back");
}

// With consent off, reports are dropped and not stored for later, while records stored earlier are
// kept and go out once consent is given. The open-app flag must survive the time without consent.
TEST_F(UsageEventsTest, ConsentOffKeepsEverythingOnTheMachine) {
    orlo_test::LogCapture log;
    Webcam::EventHandler* handler = reporter()->eventHandler();
    ASSERT_NE(handler, nullptr);
    const std::string stored =
        thinkingdata::ThinkingAnalyticsAPI::Encode("stored_event", thinkingdata::PropertiesNode());
    ASSERT_FALSE(stored.empty());
    // The record is put into the store by hand, which gives the flush something to send without
    // needing a failed upload first.
    handler->AddRecord(stored);

    Webcam::AppSettings::Instance()->setEnableReportData(false);
    // The flag is set while reporting is off. The window switch on the next line would normally
    // use it up, but must leave it pending.
    reporter()->SetOpenAppPending(true);
    reporter()->ReportWindowSwitchStatusEvent(CameraController::MainWindow, CameraController::Toolbar);
    reporter()->ReportCloseAppEvent("preference");
    reporter()->ReportHotkeyEvent("Ctrl + T", "tracking");
    reporter()->ReportSwitchModeEvent(CameraZenta::App, 0, 1);
    reporter()->ReportGestureTutorialEvent(true);
    // The timer handler is called directly, so the test need not wait for the interval. It must
    // leave the store alone and log that it did.
    reporter()->OnFlushTimer();
    EXPECT_TRUE(log.contains("data report disabled, stored events kept"));
    // Only the answer to the consent question itself goes out.
    EXPECT_TRUE(Sentinel().empty());
    // The count is still one: the reports above added nothing to the store, and the flush neither
    // sent nor removed the record.
    EXPECT_EQ(handler->RecordCount(), 1);

    // Switching collection on sends what was kept.
    Webcam::AppSettings::Instance()->setEnableReportData(true);
    const ReceivedEvent flushed = Take();
    EXPECT_EQ(flushed.name, "stored_event");
    // The event can reach the service before its record has left the store, so the count is polled
    // and not read once.
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return handler->RecordCount() == 0; }, 10000));

    // The flag stayed pending: the first mode change now is the open-app event.
    reporter()->ReportWindowSwitchStatusEvent(CameraController::Toolbar, CameraController::SystemTray);
    // Had the flag been lost, this call would have sent window_switch_status and no open_app event
    // would be found.
    ExpectProperties(TakeNamed("open_app"), {{"status", "system_tray"}}, "open_app after consent");
}

TEST_F(UsageEventsTest, FlushTimerResendsStoredEvents) {
    Webcam::EventHandler* handler = reporter()->eventHandler();
    ASSERT_NE(handler, nullptr);
    handler->AddRecord(thinkingdata::ThinkingAnalyticsAPI::Encode("kept_event", thinkingdata::PropertiesNode()));
    // An interval of one millisecond makes the real timer fire almost at once, so this covers the
    // timer itself, where the consent test calls its handler directly.
    reporter()->SetFlushIntervalForTesting(1);
    EXPECT_EQ(TakeNamed("kept_event").name, "kept_event");
    // The normal interval is put back once the event has arrived, so the short one does not keep
    // firing for the rest of the run.
    reporter()->SetFlushIntervalForTesting(DataReporter::kFlushIntervalMs);
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return handler->RecordCount() == 0; }, 10000));
}

// Events that describe a camera are dropped when none is selected, while those about the app or a
// user action are sent without a serial number.
TEST_F(UsageEventsTest, WithoutACameraOnlyCameraFreeEventsGo) {
    orlo_test::LogCapture log;
    DataReporter& r = *reporter();
    r.ReportZoomEvent("app", 1, 2);
    r.ReportCaptureEvent(10, true);
    r.ReportPreviewChangeEvent("", true);
    r.ReportRecordingEvent(true, "mic", "", 0, 0);
    r.ReportRecordingEvent(false, "mic", "others", 1, 1);
    r.ReportStartDownloadingFirmwareEvent("2.0");
    r.ReportFinishDownloadingFirmwareEvent(true, 1, "");
    r.ReportStartUpdateEvent();
    // Even a successful finish is dropped here. There is no camera, and the start on the line
    // above was dropped too, so no serial number is remembered as in the firmware test.
    r.ReportFinishUpdateEvent(true, 1, 1, "1.0", "");
    r.ReportResetPTZEvent();
    r.ReportCameraConnectionEvent();
    r.ReportAdjustCameraEvent(false);
    r.ReportAdjustImageEvent(false);
    EXPECT_TRUE(Sentinel().empty());
    EXPECT_TRUE(log.contains("NULLPTR!!!"));

    // In these events the serial number key is left out altogether and not sent as "". Preview off
    // is in this table while preview on was dropped above, since it needs no stream details.
    const std::vector<Case> cases = {
        {"preview off", [](DataReporter& rr) { rr.ReportPreviewChangeEvent("camera_disconnected", false); },
         "preview_off", {{"reason", "camera_disconnected"}, {"camera_serial_number", kMissing}}},
        {"switch mode", [](DataReporter& rr) { rr.ReportSwitchModeEvent(CameraZenta::App, 0, 4); }, "switch_mode",
         {{"current_mode", "whiteboard"}, {"camera_serial_number", kMissing}}},
        {"add preset", [](DataReporter& rr) { rr.ReportAddPresetEvent(0, 1); }, "add_preset",
         {{"current_preset_number", 1}, {"camera_serial_number", kMissing}}},
        {"click preset", [](DataReporter& rr) { rr.ReportClickPresetEvent(0); }, "click_preset",
         {{"preset_mode", "none"}, {"camera_serial_number", kMissing}}},
        {"hotkey", [](DataReporter& rr) { rr.ReportHotkeyEvent("Alt + Z", "zoom_in"); }, "hotkey",
         {{"key", "Alt + Z"}, {"camera_serial_number", kMissing}}},
        {"close", [](DataReporter& rr) { rr.ReportCloseAppEvent("preference"); }, "close_app",
         {{"close_method", "preference"}, {"camera_serial_number", kMissing}}},
    };
    RunCases(cases);
}

// Follows an empty adapter list from SystemTool into the event, using the getters' own results as
// the machine facts.
TEST_F(UsageEventsTest, MachineWithoutAGraphicsAdapter) {
    QTemporaryDir root;
    orlo_test::machine::Write(root.path(), 0);
    const Webcam::SystemTool machine(root.path());
    ASSERT_TRUE(machine.getGraphicsCards().empty());
    reporter()->SetMachineFactsForTesting(DataReporter::MachineFacts{
        machine.getCPUVendor(), machine.getGPUDriverVersion(), machine.getGraphicsCards(), 1234});
    reporter()->ReportCloseAppEvent("preference");
    // The gpu property stays an array and holds one empty text, whereas the driver key is left
    // out. The ram value is again divided by 1024: 1234 gives 1.205, sent as 1.21.
    ExpectProperties(Take(),
                     {{"gpu", QJsonArray{""}}, {"driver", kMissing}, {"cpu", QString::fromStdString(machine.getCPUVendor())},
                      {"ram", 1.21}},
                     "no adapter");
}

}  // namespace
