// The keyboard monitor's key-text logic and its loop, over a fake keyboard backend.
#include "modules/hotkey/km_monitor.h"

#include "modules/hotkey/platform/x11_key_table.h"
#include "monitor_run.h"
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Webcam::KMMonitor;
using Webcam::KeyboardBackend;
using orlo_test::MonitorRun;
using Strings = std::vector<QString>;
using Journal = std::vector<std::string>;

// The table tests check the static conversions between hotkey texts, virtual keys, modifier bits
// and X keysyms. The others run a monitor on its own thread through MonitorRun and drive it from
// two sides: the fake keyboard feeds key events and hotkey fires, while UpdateKey and
// changeMonitorWorkingState alter the registrations. Results come back as the pressed, released
// and fired lists and as the keyboard's journal of grabs. The loop works asynchronously, so a test
// calls Settle after a stimulus and before it looks at the results.
constexpr unsigned kAlt = KeyboardBackend::kModAlt | KeyboardBackend::kModNoRepeat;
// Alt is bit 1, Control bit 2 and no-repeat 0x4000, so kAlt is 0x4001 and this is 0x4003.
constexpr unsigned kCtrlAlt = kAlt | KeyboardBackend::kModControl;

// Letters and top-row digits equal their ASCII codes, such as 84 for T and 50 for 2.
enum Vk { kLeft = 37, kUp = 38, kKey2 = 50, kT = 84, kKpAdd = 107, kLShift = 160, kLCtrl = 162, kLAlt = 164 };

// Must match the journal's wording exactly, with the modifiers in decimal: Grab(0, kAlt, kT) is
// "grab 0 16385 84".
std::string Grab(int id, unsigned mods, int vk) {
    return "grab " + std::to_string(id) + " " + std::to_string(mods) + " " + std::to_string(vk);
}

bool Contains(const Journal& journal, const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

class KMMonitorTest : public ::testing::Test {
protected:
    // Some tests switch the application to inactive or turn global hotkeys on, and the settings
    // object is shared, so each test starts from the same state here.
    void SetUp() override {
        Webcam::AppSettings::Instance()->SetApplicationActive(true);
        Webcam::AppSettings::Instance()->setEnableGlobalHotkey(false);
    }
};

// A digit d yields two keys, keypad 96 + d first and then top row 48 + d, so "1" gives 97 and 49.
// Minus also has two, but plus only 187. Letters must be upper case, and a text without a known
// key yields an empty list.
TEST(KMMonitorTables, ParseVirtualKeys) {
    const struct {
        const char* text;
        std::vector<int> vks;
    } cases[] = {
        {"Alt + 1", {97, 49}},    {"Ctrl + Alt + 0", {96, 48}}, {"Alt + +", {187}},    {"Alt + -", {189, 109}},
        {"Alt + Up", {38}},       {"Alt + Left", {37}},         {"Alt + Right", {39}}, {"Alt + Down", {40}},
        {"Alt + T", {84}},        {"Shift + Z", {90}},          {"A", {65}},           {"Alt + t", {}},
        {"Alt + F1", {}},         {"Alt + *", {}},              {"Alt + ", {}},        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KMMonitor::ParseVirtualKeys(c.text), c.vks) << c.text;
}

// Shift is bit 4, so all three modifiers give 0x4000 + 1 + 2 + 4 = 0x4007. The no-repeat bit is
// set even for an empty text.
TEST(KMMonitorTables, ParseModifiers) {
    const struct {
        const char* text;
        unsigned mods;
    } cases[] = {
        {"Alt + T", 0x4001},          {"Ctrl + Alt + 1", 0x4003}, {"Shift + Alt + Up", 0x4005},
        {"Ctrl + Shift + Alt + -", 0x4007}, {"T", 0x4000},            {"", 0x4000},
    };
    for (const auto& c : cases) EXPECT_EQ(KMMonitor::ParseModifiers(c.text), c.mods) << c.text;
}

// Runs the other way, and several keys share a token: 48 and 96 are both "0". Here 107 is "+",
// although parsing "+" never returns it. Modifiers and unknown keys give an empty token.
TEST(KMMonitorTables, KeyNameFromVirtualKey) {
    const struct {
        int vk;
        const char* token;
    } cases[] = {
        {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"}, {48, "0"}, {57, "9"}, {65, "A"},  {90, "Z"},
        {96, "0"},    {105, "9"}, {107, "+"},    {187, "+"},   {109, "-"}, {189, "-"}, {164, ""}, {162, ""},
        {160, ""},    {36, ""},   {91, ""},      {106, ""},    {0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KMMonitor::KeyNameFromVirtualKey(c.vk), c.token) << c.vk;
}

// Both letter cases fold to one key, and '=' and '+' both map to 187, so the result does not
// depend on Shift. Left and right modifiers stay distinct, and 0 means the keysym has no mapping.
TEST(KMMonitorTables, VirtualKeyFromKeysym) {
    const struct {
        std::uint32_t keysym;
        int vk;
    } cases[] = {
        {'a', 65},     {'z', 90},     {'A', 65},     {'Z', 90},     {'0', 48},     {'9', 57},     {0xffb0, 96},
        {0xffb9, 105}, {0xffab, 107}, {'=', 187},    {'+', 187},    {'-', 189},    {0xffad, 109}, {0xff51, 37},
        {0xff52, 38},  {0xff53, 39},  {0xff54, 40},  {0xffe3, 162}, {0xffe4, 163}, {0xffe1, 160}, {0xffe2, 161},
        {0xffe9, 164}, {0xffea, 165}, {0xff9c, 0},   {0xffbe, 0},   {'!', 0},      {0xffeb, 0},
    };
    // The stream is put into hex so a failing keysym prints in the form the table uses.
    for (const auto& c : cases) EXPECT_EQ(Webcam::VirtualKeyFromKeysym(c.keysym), c.vk) << std::hex << c.keysym;
}

TEST_F(KMMonitorTest, StartRegistersEveryKeyOfTheSet) {
    MonitorRun run;
    const Journal journal = run.keyboard->TakeJournal();
    EXPECT_EQ(journal.front(), Grab(0, kAlt, kT));
    // One hotkey can hold several grabs under the same id: "Alt + 1" takes the keypad key and the
    // top-row key.
    EXPECT_TRUE(Contains(journal, Grab(11, kAlt, 97)));
    EXPECT_TRUE(Contains(journal, Grab(11, kAlt, 49)));
    EXPECT_TRUE(Contains(journal, Grab(10, kAlt, 189)));
    EXPECT_TRUE(Contains(journal, Grab(10, kAlt, 109)));
    EXPECT_TRUE(Contains(journal, Grab(9, kAlt, 187)));
    EXPECT_FALSE(Contains(journal, Grab(9, kAlt, kKpAdd)));  // keypad plus gives the text only
    // 99 is 96 + 3, the keypad 3 of a Ctrl + Alt hotkey.
    EXPECT_TRUE(Contains(journal, Grab(19, kCtrlAlt, 99)));
    // The key stream starts only after the whole set is registered.
    EXPECT_EQ(journal.back(), "stream on");
}

// Each sequence runs on a fresh monitor, so no modifier is left held from another.
TEST_F(KMMonitorTest, HookTextsOfKeySequences) {
    struct Step {
        bool down;
        int vk;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        Strings pressed;
        Strings released;
    } cases[] = {
        {"letter alone", {{true, kT}, {false, kT}}, {}, {"T"}},
        {"Ctrl, Alt, 2",
         {{true, kLCtrl}, {true, kLAlt}, {true, kKey2}, {false, kKey2}, {false, kLAlt}, {false, kLCtrl}},
         {"Ctrl + Alt + 2"},
         {"Ctrl + Alt + 2", "Ctrl + ", ""}},
        {"Alt released before Up", {{true, kLAlt}, {true, kUp}, {false, kLAlt}, {false, kUp}}, {"Alt + Up"}, {"", "Up"}},
        {"Alt + keypad plus", {{true, kLAlt}, {true, kKpAdd}, {false, kKpAdd}, {false, kLAlt}}, {"Alt + +"},
         {"Alt + +", ""}},
        {"held Shift + Left repeats",
         {{true, kLShift}, {true, kLeft}, {true, kLeft}, {true, kLeft}, {false, kLeft}, {false, kLShift}},
         {"Shift + Left", "Shift + Left", "Shift + Left"},
         {"Shift + Left", ""}},
    };
    for (const auto& c : cases) {
        MonitorRun run;
        for (const Step& step : c.steps) step.down ? run.keyboard->Press(step.vk) : run.keyboard->Release(step.vk);
        ASSERT_TRUE(run.Settle()) << c.name;
        EXPECT_EQ(run.pressed, c.pressed) << c.name;
        EXPECT_EQ(run.released, c.released) << c.name;
        // Press and Release feed the key stream only; a hotkey fires through Fire, so none may
        // show up here.
        EXPECT_TRUE(run.fired.empty()) << c.name;
    }
}

TEST_F(KMMonitorTest, FiredHotkeyPassesWhileActiveOrGlobal) {
    MonitorRun run;
    Webcam::AppSettings* settings = Webcam::AppSettings::Instance();
    run.keyboard->Fire(0);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(run.fired, std::vector<int>{0});

    // In the background without global hotkeys a fire goes no further.
    settings->SetApplicationActive(false);
    run.keyboard->Fire(20);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(run.fired, std::vector<int>{0});

    // The application is still inactive, so the global setting alone lets this fire through.
    settings->setEnableGlobalHotkey(true);
    run.keyboard->Fire(20);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(run.fired, (std::vector<int>{0, 20}));
}

TEST_F(KMMonitorTest, OnlyTheLastUpdateOfAnIdBeforeTheLoopWakesApplies) {
    MonitorRun run;
    run.keyboard->TakeJournal();
    // Keeps the loop from waking, so the three updates pile up and are applied in one go.
    run.keyboard->Hold(true);
    run.monitor->UpdateKey(5, "Alt + X");
    run.monitor->UpdateKey(5, "Ctrl + Alt + Y");
    run.monitor->UpdateKey(2, "");
    run.keyboard->Hold(false);
    ASSERT_TRUE(run.Settle());
    // Ascending ids; an empty text only drops the registration.
    EXPECT_EQ(run.keyboard->TakeJournal(), (Journal{"ungrab 2", "ungrab 5", Grab(5, kCtrlAlt, 89)}));

    // Every update drops the id's old grabs before making new ones, which is why an ungrab comes
    // first.
    run.monitor->UpdateKey(5, "Alt + Down");
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(run.keyboard->TakeJournal(), (Journal{"ungrab 5", Grab(5, kAlt, 40)}));
}

TEST_F(KMMonitorTest, WorkingStateFollowsTheApplicationState) {
    MonitorRun run;
    run.keyboard->TakeJournal();
    Webcam::AppSettings::Instance()->SetApplicationActive(false);
    run.monitor->changeMonitorWorkingState(run.hotkeys);
    ASSERT_TRUE(run.Settle());
    Journal journal = run.keyboard->TakeJournal();
    // One ungrab for each id from 0 to 20; an id with two keys still needs only one.
    ASSERT_EQ(journal.size(), 21u);
    EXPECT_EQ(journal.front(), "ungrab 0");
    EXPECT_EQ(journal.back(), "ungrab 20");

    Webcam::AppSettings::Instance()->SetApplicationActive(true);
    run.monitor->changeMonitorWorkingState(run.hotkeys);
    ASSERT_TRUE(run.Settle());
    journal = run.keyboard->TakeJournal();
    // Coming back makes the grabs directly, with no ungrab before the first, as the set was
    // already dropped.
    EXPECT_EQ(journal.front(), Grab(0, kAlt, kT));
    EXPECT_EQ(journal.back(), Grab(20, kAlt, 77));
}

TEST_F(KMMonitorTest, StopDropsTheSetOnTheMonitorThreadAndEndsTheLoop) {
    MonitorRun run;
    run.keyboard->TakeJournal();
    run.Stop();
    EXPECT_FALSE(run.thread.isRunning());
    EXPECT_TRUE(run.keyboard->Closed());
    const Journal journal = run.keyboard->TakeJournal();
    // "stream off" plus 21 ungrabs. The stream ends before the registrations go.
    ASSERT_EQ(journal.size(), 22u);
    EXPECT_EQ(journal.front(), "stream off");
    EXPECT_EQ(journal.back(), "ungrab 20");
}

// A refused combination is the backend's failure alone: the other keys of the hotkey and
// the rest of the set are registered.
TEST_F(KMMonitorTest, RefusedKeyLeavesTheOthersRegistered) {
    auto run = std::make_unique<MonitorRun>();
    run->keyboard->TakeJournal();
    // Set after the initial registration, so only the update below meets the refusal.
    run->keyboard->Refuse(49);
    run->monitor->UpdateKey(11, "Alt + 1");
    ASSERT_TRUE(run->Settle());
    // "Alt + 1" asks for 97 and 49. The refused 49 leaves no entry, and the grab of 97 stands.
    EXPECT_EQ(run->keyboard->TakeJournal(), (Journal{"ungrab 11", Grab(11, kAlt, 97)}));
}

}  // namespace
