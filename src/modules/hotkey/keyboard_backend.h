#pragma once

#include <functional>
#include <memory>

namespace Webcam {

// What the keyboard monitor needs of the system: hotkey registrations, a stream of key
// presses and releases seen system-wide (never swallowed), fired hotkeys, and a way for
// other threads to wake the monitor's loop. Everything but Wake runs on the monitor thread.
class KeyboardBackend {
public:
    // Modifier flags of a registration.
    static constexpr unsigned kModAlt = 0x1;
    static constexpr unsigned kModControl = 0x2;
    static constexpr unsigned kModShift = 0x4;
    // A held combination fires once, not once per auto-repeat.
    static constexpr unsigned kModNoRepeat = 0x4000;

    struct Event {
        enum Kind { KeyDown, KeyUp, HotkeyFired, Woken };
        Kind kind = Woken;
        int vk = 0;  // virtual-key code of KeyDown and KeyUp
        int id = 0;  // hotkey id of HotkeyFired
    };

    virtual ~KeyboardBackend() = default;

    // Connects on the calling thread, which then owns every other call but Wake.
    virtual bool Open() = 0;
    // Registers one combination under `id`; false when it cannot be had.
    virtual bool Grab(int id, unsigned modifiers, int vk) = 0;
    // Drops every combination registered under `id`.
    virtual void Ungrab(int id) = 0;
    // Starts and stops the stream of key presses and releases.
    virtual void StartKeyStream() = 0;
    virtual void StopKeyStream() = 0;
    // Blocks until the next event; false when the backend can deliver no more.
    virtual bool WaitEvent(Event* event) = 0;
    // Any thread: makes a pending or the next WaitEvent return a Woken event.
    virtual void Wake() = 0;
    virtual void Close() = 0;

    using Factory = std::function<std::unique_ptr<KeyboardBackend>()>;
    // The X11 backend when the application runs on an X display, otherwise the null
    // backend; or what the factory set last makes (an empty factory restores the default).
    static std::unique_ptr<KeyboardBackend> Create();
    static void SetFactory(Factory factory);
};

}  // namespace Webcam
