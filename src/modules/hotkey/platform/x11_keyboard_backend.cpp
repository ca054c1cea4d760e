/*
 * Turns X server traffic into the monitor's events. Open connects, reads the keyboard and modifier
 * maps and sets up XInput and auto-repeat; Grab and Ungrab then manage the passive grabs listed in
 * registrations_. WaitEvent pulls X events, Translate sorts them into core and raw keys, and
 * FireIfRegistered and Stream append the results to ready_, from which WaitEvent serves them one
 * at a time. This state has no lock, so the calls belong on one thread, apart from Wake, which
 * touches only the eventfd. Once the connection is gone, WaitEvent still answers wakes.
 */
#include "modules/hotkey/platform/x11_keyboard_backend.h"

#include "modules/hotkey/platform/null_keyboard_backend.h"
#include "modules/hotkey/platform/x11_key_table.h"
#include "utilities/log/logger.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>
// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <poll.h>

namespace Webcam {

namespace {

constexpr std::uint32_t kKeysymNumLock = 0xff7f;
constexpr int kVkLAlt = 164;
constexpr std::uint8_t kBadAccess = 10;
// The low byte of an X state holds Shift, Lock, Control and Mod1 to Mod5; pointer buttons sit
// above it.
constexpr std::uint16_t kModifierBits = 0xff;

template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

}  // namespace

X11KeyboardBackend::X11KeyboardBackend(std::string display_name) : displayName_(std::move(display_name)) {}

X11KeyboardBackend::~X11KeyboardBackend() { Close(); }

bool X11KeyboardBackend::Open() {
    int screen_number = 0;
    conn_ = xcb_connect(displayName_.empty() ? nullptr : displayName_.c_str(), &screen_number);
    // xcb_connect reports failure through an error object rather than null, and that object still
    // needs xcb_disconnect.
    if (xcb_connection_has_error(conn_)) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        NullKeyboardBackend::LogUnavailable("cannot connect to the X display");
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    // The display name also selects a screen: ":0.1" gives number 1, so one step. Grabs and raw
    // keys are then tied to that screen's root.
    for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
    root_ = screens.data->root;
    // The mapping has to come first: LoadModifierMasks looks up keycodes that it fills in.
    LoadKeyboardMapping();
    LoadModifierMasks();
    SetUpXInput();
    UseDetectableAutoRepeat();
    return true;
}

void X11KeyboardBackend::Close() {
    if (!conn_) return;
    xcb_disconnect(conn_);  // drops the remaining grabs with the connection
    conn_ = nullptr;
    registrations_.clear();
    fired_.clear();
    ready_.clear();
    activeGrabKey_ = 0;
    streaming_ = false;
}

// Each keycode takes the virtual key of the first of its keysyms that has one, so the
// keypad digits count as digits whatever the NumLock state.
void X11KeyboardBackend::LoadKeyboardMapping() {
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> reply(
        xcb_get_keyboard_mapping_reply(conn_, xcb_get_keyboard_mapping(conn_, setup->min_keycode, count), nullptr));
    if (!reply) {
        LOG(WARNING) << "hotkeys: cannot read the X keyboard mapping";
        return;
    }
    const int per_keycode = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    for (int k = 0; k < count; ++k) {
        // For a keypad key listing KP_Home, then KP_7, the first has no virtual key and the second
        // gives 96 + 7 = 103. A later column cannot overwrite it.
        for (int column = 0; column < per_keycode; ++column) {
            const xcb_keysym_t keysym = keysyms[k * per_keycode + column];
            if (keysym == kKeysymNumLock && !numLockKeycode_) numLockKeycode_ = static_cast<std::uint8_t>(first + k);
            const int vk = VirtualKeyFromKeysym(keysym);
            if (vk && !vkOfKeycode_[first + k]) vkOfKeycode_[first + k] = vk;
        }
    }
}

// Alt and NumLock sit on whichever ModN the keymap gives them.
void X11KeyboardBackend::LoadModifierMasks() {
    // The usual positions, kept when the server gives no reply or the keys are not in its map.
    altMask_ = XCB_MOD_MASK_1;
    numLockMask_ = XCB_MOD_MASK_2;
    XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(conn_, xcb_get_modifier_mapping(conn_), nullptr));
    if (!reply) return;
    const int per_modifier = reply->keycodes_per_modifier;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const std::uint8_t alt_keycode = KeycodeOf(kVkLAlt);
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < per_modifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * per_modifier + i];
            // Unused slots hold 0. Skipping them also keeps an alt_keycode or numLockKeycode_ of
            // 0, meaning not found, from matching.
            if (!keycode) continue;
            // The rows follow the state bits: row 3 is Mod1, 1 << 3 = 0x08, and row 4 is Mod2,
            // 0x10.
            if (keycode == alt_keycode) altMask_ = static_cast<std::uint16_t>(1u << modifier);
            if (keycode == numLockKeycode_) numLockMask_ = static_cast<std::uint16_t>(1u << modifier);
        }
    }
}

void X11KeyboardBackend::SetUpXInput() {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(conn_, &xcb_input_id);
    if (!extension || !extension->present) {
        LOG(WARNING) << "hotkeys: the X server has no XInput extension; held keys are not seen";
        return;
    }
    XcbReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(conn_, xcb_input_xi_query_version(conn_, 2, 2), nullptr));
    if (!version || version->major_version < 2) {
        LOG(WARNING) << "hotkeys: the X server has no XInput 2; held keys are not seen";
        return;
    }
    xinput_ = true;
    xinputOpcode_ = extension->major_opcode;
}

// A held key then repeats as presses alone, so a release is always a real one.
void X11KeyboardBackend::UseDetectableAutoRepeat() {
    XcbReply<xcb_xkb_use_extension_reply_t> xkb(xcb_xkb_use_extension_reply(conn_, xcb_xkb_use_extension(conn_, 1, 0), nullptr));
    if (!xkb || !xkb->supported) {
        LOG(WARNING) << "hotkeys: the X server has no XKB; a held key's repeats may fire again";
        return;
    }
    // The flag is passed twice below, as the mask of what to change and as its new value.
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::free(xcb_xkb_per_client_flags_reply(
        conn_, xcb_xkb_per_client_flags(conn_, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
}

void X11KeyboardBackend::SelectRawKeys(bool on) {
    if (!conn_ || !xinput_) return;
    // xcb reads the mask words from the memory right behind the header, so bits must directly
    // follow head; mask_len counts 32-bit words.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = on ? (XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE) : 0;
    xcb_input_xi_select_events(conn_, root_, 1, &mask.head);
    xcb_flush(conn_);
}

void X11KeyboardBackend::StartKeyStream() {
    SelectRawKeys(true);
    // Set even when XInput is absent: core keys that arrive during a grab can still be streamed.
    streaming_ = true;
}

void X11KeyboardBackend::StopKeyStream() {
    SelectRawKeys(false);
    streaming_ = false;
}

std::uint8_t X11KeyboardBackend::KeycodeOf(int vk) const {
    const auto found = std::find(vkOfKeycode_.begin(), vkOfKeycode_.end(), vk);
    // The array index is the keycode, and the lowest match wins. 0 can mean "no key" because X
    // keycodes start at 8.
    return found == vkOfKeycode_.end() ? 0 : static_cast<std::uint8_t>(found - vkOfKeycode_.begin());
}

std::uint16_t X11KeyboardBackend::MaskOf(unsigned modifiers) const {
    // kModNoRepeat has no X counterpart and adds nothing here; Grab stores it separately. Control
    // with Shift gives 0x04 | 0x01 = 0x05.
    std::uint16_t mask = 0;
    if (modifiers & kModAlt) mask |= altMask_;
    if (modifiers & kModControl) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & kModShift) mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

bool X11KeyboardBackend::Grab(int id, unsigned modifiers, int vk) {
    if (!conn_) return false;
    const std::uint8_t keycode = KeycodeOf(vk);
    if (!keycode) {
        LOG(WARNING) << "failed to register hotkey " << id << ": the keyboard has no key " << vk;
        return false;
    }
    const std::uint16_t mask = MaskOf(modifiers);
    // The server lets one client grab the same combination again without an error, so a clash
    // between two of our own hotkeys shows only here.
    for (const Registration& taken : registrations_) {
        if (taken.keycode == keycode && taken.mask == mask) {
            LOG(WARNING) << "failed to register hotkey " << id << ": hotkey " << taken.id << " has the combination";
            return false;
        }
    }
    if (!GrabVariants(keycode, mask)) {
        LOG(WARNING) << "failed to register hotkey " << id << ": another X client holds the combination";
        return false;
    }
    registrations_.push_back({id, keycode, mask, (modifiers & kModNoRepeat) != 0});
    return true;
}

void X11KeyboardBackend::Ungrab(int id) {
    if (!conn_) return;
    for (auto it = registrations_.begin(); it != registrations_.end();) {
        if (it->id != id) {
            ++it;
            continue;
        }
        UngrabVariants(it->keycode, it->mask);
        // Forget the held key too, or a new registration on it could take its first press for a
        // repeat.
        fired_.erase(it->keycode);
        it = registrations_.erase(it);
    }
    xcb_flush(conn_);
}

bool X11KeyboardBackend::GrabVariants(std::uint8_t keycode, std::uint16_t mask) {
    // A passive grab matches the modifier state exactly, so Ctrl+A with NumLock on needs a grab of
    // its own. With NumLock on 0x10, Control (0x04) is grabbed as 0x04, 0x06, 0x14 and 0x16.
    const std::uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLockMask_,
                                      static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask_)};
    xcb_void_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i)
        cookies[i] = xcb_grab_key_checked(conn_, 0, root_, mask | variants[i], keycode, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC);
    bool granted[4];
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        xcb_generic_error_t* error = xcb_request_check(conn_, cookies[i]);
        granted[i] = error == nullptr;
        // BadAccess means another client holds the combination, which Grab reports itself; other
        // codes are logged here.
        if (error && error->error_code != kBadAccess)
            LOG(WARNING) << "hotkeys: X error " << static_cast<int>(error->error_code) << " on a key grab";
        all = all && granted[i];
        std::free(error);
    }
    if (all) return true;
    // Give back the part that was granted, so a refused hotkey leaves no grab that swallows the
    // key under some lock states.
    for (int i = 0; i < 4; ++i) {
        if (granted[i]) xcb_ungrab_key(conn_, keycode, root_, mask | variants[i]);
    }
    xcb_flush(conn_);
    return false;
}

void X11KeyboardBackend::UngrabVariants(std::uint8_t keycode, std::uint16_t mask) {
    const std::uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLockMask_,
                                      static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask_)};
    for (std::uint16_t variant : variants) xcb_ungrab_key(conn_, keycode, root_, mask | variant);
}

bool X11KeyboardBackend::WaitEvent(Event* event) {
    // The order matters: ready_ first, then events xcb has already read, and poll last. xcb may
    // queue events while it waits for a reply, and poll would sleep on the empty socket with those
    // still unhandled.
    for (;;) {
        if (!ready_.empty()) {
            *event = ready_.front();
            ready_.pop_front();
            return true;
        }
        if (!conn_) return WaitForWake(event);
        if (xcb_generic_event_t* generic = xcb_poll_for_event(conn_)) {
            // One X event may yield no ready event, one or two, so go round again instead of
            // returning.
            Translate(generic);
            std::free(generic);
            continue;
        }
        if (xcb_connection_has_error(conn_)) {
            LOG(ERROR) << "hotkeys: the X connection broke; global hotkeys end";
            // Close clears conn_ and ready_, so the next pass lands in WaitForWake and the loop
            // keeps answering wakes.
            Close();
            continue;
        }
        xcb_flush(conn_);
        pollfd fds[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
        // An interrupted poll leaves revents at the zeros set above, so the loop simply runs
        // again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return false;
        if (fds[1].revents & POLLIN) {
            wake_.Drain();
            event->kind = Event::Woken;
            return true;
        }
    }
}

bool X11KeyboardBackend::WaitForWake(Event* event) {
    if (!wake_.WaitAndDrain()) return false;
    event->kind = Event::Woken;
    return true;
}

void X11KeyboardBackend::Translate(const void* event_data) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event_data);
    // The top bit marks events another client sent with SendEvent; the type is in the remaining
    // bits.
    switch (generic->response_type & ~0x80) {
    case 0: {
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(generic);
        LOG(VERBOSE) << "hotkeys: X error " << static_cast<int>(error->error_code);
        break;
    }
    case XCB_KEY_PRESS: {
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(generic);
        OnCorePress(press->detail, press->state);
        break;
    }
    case XCB_KEY_RELEASE:
        OnCoreRelease(reinterpret_cast<const xcb_key_release_event_t*>(generic)->detail);
        break;
    case XCB_GE_GENERIC: {
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(generic);
        if (!xinput_ || ge->extension != xinputOpcode_) break;
        if (ge->event_type != XCB_INPUT_RAW_KEY_PRESS && ge->event_type != XCB_INPUT_RAW_KEY_RELEASE) break;
        const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(generic);
        // The raw detail is 32 bits wide, while vkOfKeycode_ has 256 entries.
        if (raw->detail <= 255) OnRawKey(ge->event_type == XCB_INPUT_RAW_KEY_PRESS, static_cast<std::uint8_t>(raw->detail));
        break;
    }
    default:
        break;
    }
}

// Core key events reach this connection only through its grabs. The press that activates
// a passive grab was already seen as a raw event; while the grab holds the keyboard, the
// server sends this client no raw events, so the core ones stand in for them until the
// grabbed key goes up.
void X11KeyboardBackend::OnCorePress(std::uint8_t keycode, std::uint16_t state) {
    // Hold a grabbed A, then press B: A's first press sets activeGrabKey_ and is not streamed a
    // second time, while B and any repeats of A are streamed from here.
    if (activeGrabKey_)
        Stream(true, keycode);
    else
        activeGrabKey_ = keycode;
    FireIfRegistered(keycode, state);
}

void X11KeyboardBackend::OnCoreRelease(std::uint8_t keycode) {
    if (!activeGrabKey_) return;
    fired_.erase(keycode);
    Stream(false, keycode);
    // Cleared only by the key that began the grab; releasing another key meanwhile leaves core
    // events in charge.
    if (keycode == activeGrabKey_) activeGrabKey_ = 0;
}

void X11KeyboardBackend::OnRawKey(bool down, std::uint8_t keycode) {
    if (!down) fired_.erase(keycode);
    Stream(down, keycode);
}

// The state holds the modifiers before the press; Lock and NumLock never matter.
void X11KeyboardBackend::FireIfRegistered(std::uint8_t keycode, std::uint16_t state) {
    // With Control, NumLock (0x10) and the left button (0x100) down, state 0x114 becomes 0x04, the
    // mask Grab stored for Control.
    const std::uint16_t mods = state & kModifierBits & ~(XCB_MOD_MASK_LOCK | numLockMask_);
    for (const Registration& registration : registrations_) {
        if (registration.keycode != keycode || registration.mask != mods) continue;
        // insert tells whether the keycode was new: the first press fires, and later ones count as
        // repeats until a release erases it.
        const bool repeat = !fired_.insert(keycode).second;
        if (repeat && registration.no_repeat) return;
        Event fired;
        fired.kind = Event::HotkeyFired;
        fired.id = registration.id;
        ready_.push_back(fired);
        return;
    }
}

void X11KeyboardBackend::Stream(bool down, std::uint8_t keycode) {
    if (!streaming_) return;
    Event key;
    key.kind = down ? Event::KeyDown : Event::KeyUp;
    // 0 for a key outside the table; the event is queued all the same.
    key.vk = vkOfKeycode_[keycode];
    ready_.push_back(key);
}

}  // namespace Webcam
