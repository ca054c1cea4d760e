#pragma once

// A keyboard backend driven by the test: it records registrations, hands out the key
// events the test queues and can hold the monitor's loop back while the test queues
// several hand-overs at once.

#include "modules/hotkey/keyboard_backend.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orlo_test {

class FakeKeyboard {
public:
    using Event = Webcam::KeyboardBackend::Event;

    void Press(int vk) { Push({Event::KeyDown, vk, 0}); }
    void Release(int vk) { Push({Event::KeyUp, vk, 0}); }
    void Fire(int id) { Push({Event::HotkeyFired, 0, id}); }
    void Push(Event event) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(event);
        cv_.notify_all();
    }
    // While held, the loop takes no event, wakes included.
    void Hold(bool hold) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = hold;
        cv_.notify_all();
    }
    // The loop has taken every event and waits for more.
    bool Idle() {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_ && queue_.empty() && !held_;
    }
    bool Closed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return closed_;
    }
    std::vector<std::string> TakeJournal() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> journal;
        journal.swap(journal_);
        return journal;
    }
    // Registrations of this virtual key fail, as a combination another program holds.
    void Refuse(int vk) {
        std::lock_guard<std::mutex> lock(mutex_);
        refused_.insert(vk);
    }

    // Backend side.
    void Record(std::string entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        journal_.push_back(std::move(entry));
    }
    bool Refused(int vk) {
        std::lock_guard<std::mutex> lock(mutex_);
        return refused_.count(vk) != 0;
    }
    bool Take(Event* event) {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_ = true;
        cv_.wait(lock, [this] { return !held_ && !queue_.empty(); });
        waiting_ = false;
        *event = queue_.front();
        queue_.pop_front();
        return true;
    }
    void SetClosed() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Event> queue_;
    std::vector<std::string> journal_;
    std::set<int> refused_;
    bool held_ = false;
    bool waiting_ = false;
    bool closed_ = false;
};

class FakeKeyboardBackend : public Webcam::KeyboardBackend {
public:
    explicit FakeKeyboardBackend(std::shared_ptr<FakeKeyboard> keyboard) : keyboard_(std::move(keyboard)) {}

    bool Open() override { return true; }
    bool Grab(int id, unsigned modifiers, int vk) override {
        if (keyboard_->Refused(vk)) return false;
        keyboard_->Record("grab " + std::to_string(id) + " " + std::to_string(modifiers) + " " + std::to_string(vk));
        return true;
    }
    void Ungrab(int id) override { keyboard_->Record("ungrab " + std::to_string(id)); }
    void StartKeyStream() override { keyboard_->Record("stream on"); }
    void StopKeyStream() override { keyboard_->Record("stream off"); }
    bool WaitEvent(Event* event) override { return keyboard_->Take(event); }
    void Wake() override { keyboard_->Push({Event::Woken, 0, 0}); }
    void Close() override { keyboard_->SetClosed(); }

private:
    std::shared_ptr<FakeKeyboard> keyboard_;
};

}  // namespace orlo_test
