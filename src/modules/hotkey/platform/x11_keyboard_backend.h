#pragma once

#include "modules/hotkey/keyboard_backend.h"
#include "modules/hotkey/platform/wake_fd.h"

#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace Webcam {

// Hotkeys on an X display through a connection of its own, opened and used on the
// monitor thread: passive key grabs on the root window fire the hotkeys, and XInput2 raw
// key events, which reach every client and are never swallowed, feed the key stream.
class X11KeyboardBackend : public KeyboardBackend {
public:
    // An empty name means the display of the DISPLAY variable.
    explicit X11KeyboardBackend(std::string display_name = std::string());
    ~X11KeyboardBackend() override;

    bool Open() override;
    bool Grab(int id, unsigned modifiers, int vk) override;
    void Ungrab(int id) override;
    void StartKeyStream() override;
    void StopKeyStream() override;
    bool WaitEvent(Event* event) override;
    void Wake() override { wake_.Wake(); }
    void Close() override;

private:
    struct Registration {
        int id;
        std::uint8_t keycode;
        std::uint16_t mask;
        bool no_repeat;
    };

    void LoadKeyboardMapping();
    void LoadModifierMasks();
    void SetUpXInput();
    void UseDetectableAutoRepeat();
    void SelectRawKeys(bool on);
    std::uint8_t KeycodeOf(int vk) const;
    std::uint16_t MaskOf(unsigned modifiers) const;
    // Grabs the combination with every Lock/NumLock state; all or nothing.
    bool GrabVariants(std::uint8_t keycode, std::uint16_t mask);
    void UngrabVariants(std::uint8_t keycode, std::uint16_t mask);
    // `generic` is an xcb_generic_event_t; what it means is queued as ready events.
    void Translate(const void* generic);
    void OnCorePress(std::uint8_t keycode, std::uint16_t state);
    void OnCoreRelease(std::uint8_t keycode);
    void OnRawKey(bool down, std::uint8_t keycode);
    void FireIfRegistered(std::uint8_t keycode, std::uint16_t state);
    void Stream(bool down, std::uint8_t keycode);
    // Without a connection the loop can only be woken.
    bool WaitForWake(Event* event);

    std::string displayName_;
    xcb_connection_t* conn_ = nullptr;
    std::uint32_t root_ = 0;
    bool xinput_ = false;
    std::uint8_t xinputOpcode_ = 0;
    bool streaming_ = false;
    std::array<int, 256> vkOfKeycode_{};
    std::uint8_t numLockKeycode_ = 0;
    std::uint16_t altMask_ = 0;
    std::uint16_t numLockMask_ = 0;
    std::vector<Registration> registrations_;
    // Grabbed keys that fired and are still down: their repeats fire nothing.
    std::set<std::uint8_t> fired_;
    // The key whose passive grab holds the keyboard, 0 when none does.
    std::uint8_t activeGrabKey_ = 0;
    std::deque<Event> ready_;
    WakeFd wake_;
};

}  // namespace Webcam
