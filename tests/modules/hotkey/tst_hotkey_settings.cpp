// The "Hot Key" page over the real hotkey manager and a fake keyboard: the keys it shows,
// clearing one with Backspace, the global switch and what the page looks like.
#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "fake_keyboard_backend.h"
#include "main/qml_registration.h"
#include "modules/hotkey/hotkey.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QSet>
#include <QTest>

namespace {

using Webcam::AppSettings;
using Webcam::CameraController;
using Webcam::CameraZenta;
using Webcam::Hotkey;
using orlo_test::FakeKeyboard;
using orlo_test::WaitUntil;

// These tests load the preference page into a real window, look its items up by objectName and
// compare what the page shows with AppSettings and with the grabs a fake keyboard records. SetUp
// installs the backend factory, ShowPage builds the page and empties the journal, and a test then
// edits through key events or properties. Registration finishes later, so a test that has edited a
// key waits for the keyboard to be idle before it reads the journal. AppSettings and
// CameraController are single shared instances, so changes to them outlast a page.
QQuickItem* FindItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    // Depth first over the visual children, so the first match in that order wins and names have
    // to be unique on the page.
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = FindItem(child, name)) return found;
    }
    return nullptr;
}

class HotKeySettingsTest : public orlo_test::SimCameraTest {
protected:
    static void SetUpTestSuite() { Webcam::RegisterQmlTypes(); }

    void SetUp() override {
        SimCameraTest::SetUp();
        orlo_test::SettledController();
        keyboard_ = std::make_shared<FakeKeyboard>();
        // The lambda holds its own shared_ptr, so every backend it makes works on the same
        // keyboard the test inspects. It has to be in place before ShowPage, because the page's
        // manager registers its keys while the page is built.
        Webcam::KeyboardBackend::SetFactory(
            [keyboard = keyboard_] { return std::make_unique<orlo_test::FakeKeyboardBackend>(keyboard); });
        AppSettings::Instance()->setEnableGlobalHotkey(false);
    }

    // Takes things down in reverse: the page goes while its factory and camera still exist, the
    // controller lets go of the camera before the fixture does, and the base fixture, which
    // supplied the device, comes last.
    void TearDown() override {
        view_.reset();
        Webcam::KeyboardBackend::SetFactory(nullptr);
        CameraController::Instance()->setCamera(nullptr);
        camera_.reset();
        SimCameraTest::TearDown();
    }

    // Builds the page as the preferences do; its manager registers the set at once.
    QQuickItem* ShowPage() {
        view_ = std::make_unique<QQuickView>();
        view_->setSource(QUrl::fromLocalFile(QStringLiteral(ORLO_SOURCE_DIR "/qml/modules/preference/HotKeySettings.qml")));
        // EXPECT rather than ASSERT, since the fatal macros need a function returning void. The
        // loop below then reports each QML error by its own text.
        EXPECT_EQ(view_->status(), QQuickView::Ready);
        for (const QQmlError& error : view_->errors()) ADD_FAILURE() << error.toString().toStdString();
        view_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        // Waits out the initial registration and throws its entries away, so a later journal holds
        // only what the test itself caused.
        EXPECT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
        keyboard_->TakeJournal();
        return view_->rootObject();
    }

    // Needs ShowPage to have run. The result is null when no item carries the name.
    QQuickItem* Item(const QString& name) const { return FindItem(view_->rootObject(), name); }
    // The id becomes part of the objectName: ZoomIn is 9, so its text is read from hotkeyField9.
    QString FieldText(int id) const { return Item(QStringLiteral("hotkeyField%1").arg(id))->property("text").toString(); }

    void Backspace(int id) {
        // Key events are sent to the window, which passes them to the item with active focus, so
        // the field must take focus first.
        QMetaObject::invokeMethod(Item(QStringLiteral("hotkeyField%1").arg(id)), "forceActiveFocus");
        QTest::keyPress(view_.get(), Qt::Key_Backspace);
        QTest::keyRelease(view_.get(), Qt::Key_Backspace);
    }

    void PlugCamera() {
        auto device = AddCamera();
        camera_ = std::make_shared<CameraZenta>(device->device_path());
        camera_->Init();
        CameraController::Instance()->setCamera(camera_);
    }

    std::shared_ptr<FakeKeyboard> keyboard_;
    std::unique_ptr<QQuickView> view_;
    std::shared_ptr<CameraZenta> camera_;
};

TEST_F(HotKeySettingsTest, ShowsStoredAndHandEditedKeys) {
    // Both keys are stored before the page exists, so this covers what the page reads on loading,
    // including an empty key.
    AppSettings::Instance()->SetHotKey(Hotkey::Overhead, "Shift + Alt + O");
    AppSettings::Instance()->SetHotKey(Hotkey::Device2, "");
    ShowPage();
    EXPECT_EQ(FieldText(Hotkey::AutoTracking), "Alt + T");
    EXPECT_EQ(FieldText(Hotkey::Overhead), "Shift + Alt + O");
    EXPECT_EQ(FieldText(Hotkey::Device2), "");
    EXPECT_EQ(FieldText(Hotkey::UiModeSwitch), "Alt + M");
    EXPECT_EQ(Item("hotkeyName20")->property("text").toString(), "Switch Toolbar Mode");
    // Presets start at id 11, so position 3 is 11 + 2 = 13.
    EXPECT_EQ(Item("hotkeyName13")->property("text").toString(), "Preset Position 3");
    EXPECT_TRUE(keyboard_->TakeJournal().empty()) << "showing the keys changes none";
}

TEST_F(HotKeySettingsTest, BackspaceClearsTheKeyInTheSettingsAndTheRegistration) {
    ShowPage();
    Backspace(Hotkey::ZoomIn);
    EXPECT_EQ(FieldText(Hotkey::ZoomIn), "");
    EXPECT_EQ(AppSettings::Instance()->GetHotKeyZoomIn(), "");
    ASSERT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    // A single ungrab with no grab after it: an empty text names no key to register.
    EXPECT_EQ(keyboard_->TakeJournal(), std::vector<std::string>{"ungrab 9"});

    // A second empty key is no conflict.
    Backspace(Hotkey::ZoomOut);
    EXPECT_EQ(AppSettings::Instance()->GetHotKeyZoomOut(), "");
    ASSERT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    EXPECT_EQ(keyboard_->TakeJournal(), std::vector<std::string>{"ungrab 10"});
    // Puts both zoom keys back, because the settings object outlives this test.
    AppSettings::Instance()->SetHotKey(Hotkey::ZoomIn, "Alt + +");
    AppSettings::Instance()->SetHotKey(Hotkey::ZoomOut, "Alt + -");
}

// A field can only be emptied through the page; a text another hotkey has is refused all
// the same and the stored key shows again.
TEST_F(HotKeySettingsTest, RefusedTextShowsTheStoredKeyAgain) {
    ShowPage();
    // Sets the text directly, which typing on the page cannot do; "Alt + W" already belongs to
    // hotkey 1.
    Item("hotkeyField0")->setProperty("text", "Alt + W");
    EXPECT_EQ(FieldText(Hotkey::AutoTracking), "Alt + T");
    EXPECT_EQ(AppSettings::Instance()->GetHotKeyTracking(), "Alt + T");
    ASSERT_TRUE(WaitUntil([&] { return keyboard_->Idle(); }));
    // A refused text must not reach the keyboard at all, not even as an ungrab followed by the
    // same grab.
    EXPECT_TRUE(keyboard_->TakeJournal().empty());
}

TEST_F(HotKeySettingsTest, GlobalSwitchNeedsACameraAndWritesTheSetting) {
    ShowPage();
    QQuickItem* global = Item("globalSwitch");
    // switchEnabled is the switch's own property, read here instead of the item's general enabled
    // state.
    EXPECT_FALSE(global->property("switchEnabled").toBool());
    EXPECT_FALSE(global->property("checked").toBool());
    EXPECT_TRUE(Item("hotkeyField0")->isEnabled()) << "the rows stay usable";

    PlugCamera();
    EXPECT_TRUE(global->property("switchEnabled").toBool());
    global->setProperty("checked", true);
    // checked is set first, so whatever runs on toggle already finds the new state to store.
    QMetaObject::invokeMethod(global, "toggle");
    EXPECT_TRUE(AppSettings::Instance()->enableGlobalHotkey());
}

// Kept for people to look at; the check is only that the page drew something.
TEST_F(HotKeySettingsTest, PageIsDrawn) {
    QSharedPointer<QQuickItemGrabResult> grab = ShowPage()->grabToImage();
    ASSERT_TRUE(grab);
    bool ready = false;
    // The grab completes through the event loop, so connecting after the call misses nothing. The
    // shared pointer must stay alive until then.
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, [&] { ready = true; });
    ASSERT_TRUE(WaitUntil([&] { return ready; }));
    const QImage image = grab->image();
    ASSERT_FALSE(image.isNull());
    image.save(QDir::home().filePath(QStringLiteral("hot-key-page.png")));
    QSet<QRgb> colours;
    // Every second pixel both ways is enough, a quarter of the image. A blank page would give one
    // colour; passing takes at least nine.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
}

}  // namespace
