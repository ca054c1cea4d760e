// The X11 keyboard backend under a private Xvfb: grabs fire hotkeys, XTest keys reach the
// key stream, and a combination another client holds is a logged failure.
#include "modules/hotkey/platform/x11_keyboard_backend.h"

#include "log_capture.h"
#include "monitor_run.h"
#include "settings/app_settings.h"
#include "wait_until.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>

namespace {

using orlo_test::MonitorRun;
using orlo_test::WaitUntil;

// The suite shares one private X server and one client connection, through which the tests type
// with XTest. Each test starts a monitor whose backend opens its own connection to that server, so
// the two are separate clients. Typed keys come back to the run twice over: as fires from grabs,
// and as pressed and released texts from the key stream. StartMonitor must return before a test
// types its combinations, and Combination waits for the last release, so the lists are complete
// when they are compared. Caps Lock state and foreign grabs live in the shared server, so a test
// that changes them undoes it.
class X11KeyboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new orlo_test::XvfbServer;
        // If the server does not start, display_ stays null and SetUp fails each test with a
        // message.
        if (server_->Start()) display_ = XOpenDisplay(server_->display().toLocal8Bit().constData());
        // Quick repeats, so a held key repeats within the test's patience.
        if (display_) XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, 30, 20);
    }
    static void TearDownTestSuite() {
        // The connection closes before the server goes, as Xlib ends the process by default when
        // it finds its server gone.
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the null display is never
        // used there.
        ASSERT_NE(display_, nullptr) << "cannot start Xvfb";
        Webcam::AppSettings::Instance()->SetApplicationActive(true);
        Webcam::AppSettings::Instance()->setEnableGlobalHotkey(false);
    }

    std::unique_ptr<MonitorRun> StartMonitor() {
        auto run = std::make_unique<MonitorRun>(
            std::make_unique<Webcam::X11KeyboardBackend>(server_->display().toStdString()));
        // The key stream starts after the set is registered: a key seen means grabs are in place.
        EXPECT_TRUE(WaitUntil([&] {
            // Keys typed before the stream runs are lost, so Left is tapped again every 100 ms
            // until a release is seen, for 5 seconds at most. Without a modifier it reports no
            // press, which leaves only the released list to clear.
            Tap(XK_Left);
            return WaitUntil([&] { return !run->released.empty(); }, 100);
        }, 5000));
        run->released.clear();
        return run;
    }

    static void Key(KeySym keysym, bool down) {
        // XTest takes physical keycodes, so the keysym is looked up in the server's current
        // mapping.
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
        // Waits until the server has handled the request, so keys take effect in the order of the
        // calls.
        XSync(display_, False);
    }
    static void Tap(KeySym keysym) {
        Key(keysym, true);
        Key(keysym, false);
    }
    // Types the modifiers and the key, then releases all; done once the last modifier's
    // release (a bare "") was seen, which comes after everything the combination caused.
    static bool Combination(MonitorRun& run, std::vector<KeySym> modifiers, KeySym key) {
        // The lists keep growing over a test, so the wait counts from here.
        const std::size_t before = run.released.size();
        for (KeySym modifier : modifiers) Key(modifier, true);
        Tap(key);
        // Modifiers go up in reverse order, so the text shrinks step by step and becomes empty
        // only with the last.
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) Key(*it, false);
        return WaitUntil([&] {
            // One release for the key and one per modifier: 2 for Alt + T, 3 for Ctrl + Alt + T.
            // The count is needed because an earlier combination also left an empty text at the
            // end.
            return run.released.size() >= before + 1 + modifiers.size() && run.released.back().isEmpty();
        });
    }
    static bool Combination(MonitorRun& run, KeySym modifier, KeySym key) {
        return Combination(run, std::vector<KeySym>{modifier}, key);
    }

    // Static because gtest's suite-wide set-up and tear-down are static and all tests of the suite
    // use the same pair.
    static orlo_test::XvfbServer* server_;
    static Display* display_;
};

orlo_test::XvfbServer* X11KeyboardTest::server_ = nullptr;
Display* X11KeyboardTest::display_ = nullptr;

TEST_F(X11KeyboardTest, AltTFiresTrackingAlsoWithCapsLockOn) {
    auto run = StartMonitor();
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_t));
    EXPECT_EQ(run->fired, std::vector<int>{0});
    EXPECT_EQ(run->pressed, std::vector<QString>{"Alt + T"});
    EXPECT_EQ(run->released, (std::vector<QString>{"Alt + T", ""}));

    // X matches a grab against the exact modifier state, and Caps Lock adds a bit to it, so a grab
    // for Alt alone would miss this.
    Tap(XK_Caps_Lock);
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_t));
    // Turns the lock off again, since it would otherwise stay on in the server for the next test.
    Tap(XK_Caps_Lock);
    EXPECT_EQ(run->fired, (std::vector<int>{0, 0}));
}

TEST_F(X11KeyboardTest, TopRowAndKeypadOneBothFirePresetOne) {
    auto run = StartMonitor();
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_1));
    // The two keys have different codes, 49 and 97, but share id 11 and the token "1".
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_KP_1));
    EXPECT_EQ(run->fired, (std::vector<int>{11, 11}));
    EXPECT_EQ(run->pressed, (std::vector<QString>{"Alt + 1", "Alt + 1"}));
}

// The keypad plus has the zoom text but no registration.
TEST_F(X11KeyboardTest, KeypadPlusGivesTheTextButFiresNothing) {
    auto run = StartMonitor();
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_KP_Add));
    EXPECT_TRUE(run->fired.empty());
    EXPECT_EQ(run->pressed, std::vector<QString>{"Alt + +"});
    // The '=' key maps to 187, the one key registered for "Alt + +", so it fires without Shift.
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_equal));
    EXPECT_EQ(run->fired, std::vector<int>{9});
}

TEST_F(X11KeyboardTest, HeldKeyFiresOnceWhileItsRepeatsReachTheKeyStream) {
    auto run = StartMonitor();
    Key(XK_Alt_L, true);
    Key(XK_t, true);
    // Three presses are the first one and at least two repeats.
    EXPECT_TRUE(WaitUntil([&] { return run->pressed.size() >= 3; }));  // the server's auto-repeat
    Key(XK_t, false);
    Key(XK_Alt_L, false);
    ASSERT_TRUE(WaitUntil([&] { return run->released.size() >= 2 && run->released.back().isEmpty(); }));
    // The repeats reached the stream, yet the hotkey fired once for the whole hold.
    EXPECT_EQ(run->fired, std::vector<int>{0});
    EXPECT_GE(run->pressed.size(), 3u);
    EXPECT_TRUE(std::all_of(run->pressed.begin(), run->pressed.end(), [](const QString& k) { return k == "Alt + T"; }));

    // Released and pressed again: fires again.
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_t));
    EXPECT_EQ(run->fired, (std::vector<int>{0, 0}));
}

TEST_F(X11KeyboardTest, CombinationHeldByAnotherClientIsALoggedFailure) {
    orlo_test::LogCapture log;
    const KeyCode o = XKeysymToKeycode(display_, XK_o);
    // The grab comes from the test's own connection, a different client from the monitor, and must
    // be in the server before the monitor registers "Alt + O".
    XGrabKey(display_, o, Mod1Mask, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);

    auto run = StartMonitor();
    EXPECT_TRUE(log.contains("failed to register hotkey 2: another X client holds the combination"));
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_o));
    EXPECT_TRUE(run->fired.empty());
    // The conflict costs only that one hotkey; the next in the set still works.
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_w));
    EXPECT_EQ(run->fired, std::vector<int>{1});

    // The connection outlives this test, and so would its grab.
    XUngrabKey(display_, o, Mod1Mask, DefaultRootWindow(display_));
    XSync(display_, False);
}

TEST_F(X11KeyboardTest, UpdatedKeyMovesTheGrab) {
    auto run = StartMonitor();
    run->monitor->UpdateKey(5, "");
    run->monitor->UpdateKey(0, "Ctrl + Alt + T");
    // Alt + Down and Alt + T are the keys that ids 5 and 0 have just given up, so neither may
    // fire.
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_Down));
    ASSERT_TRUE(Combination(*run, XK_Alt_L, XK_t));
    EXPECT_TRUE(run->fired.empty());

    ASSERT_TRUE(Combination(*run, {XK_Control_L, XK_Alt_L}, XK_t));
    EXPECT_EQ(run->fired, std::vector<int>{0});
}

TEST(X11KeyboardBackendOpen, NoDisplayFailsAndLogsOnce) {
    orlo_test::LogCapture log;
    Webcam::X11KeyboardBackend first(":99999");
    Webcam::X11KeyboardBackend second(":99999");
    EXPECT_FALSE(first.Open());
    EXPECT_FALSE(second.Open());
    EXPECT_FALSE(first.Grab(0, Webcam::KeyboardBackend::kModAlt, 84));
    // Two backends failed but the message is there once, so the limit holds across objects, not
    // for each one.
    EXPECT_EQ(log.text().count("global hotkeys are unavailable"), 1);
    // The wake is sent before anyone waits and must not be lost: WaitEvent then returns with Woken
    // even without a display, so a loop on such a backend can still be woken.
    first.Wake();
    Webcam::KeyboardBackend::Event event;
    EXPECT_TRUE(first.WaitEvent(&event));
    EXPECT_EQ(event.kind, Webcam::KeyboardBackend::Event::Woken);
}

}  // namespace
