#pragma once

// Runs a KMMonitor over the fake keyboard on a thread of its own, the way the hotkey
// manager does, and collects what it reports on the test's thread.

#include "fake_keyboard_backend.h"
#include "modules/hotkey/hotkey.h"
#include "modules/hotkey/km_monitor.h"
#include "settings/app_settings.h"
#include "wait_until.h"

#include <QObject>
#include <QThread>

#include <memory>
#include <vector>

namespace orlo_test {

class MonitorRun {
public:
    // Over the fake keyboard unless a backend is given.
    explicit MonitorRun(std::unique_ptr<Webcam::KeyboardBackend> backend = nullptr)
        : keyboard(std::make_shared<FakeKeyboard>()) {
        for (int id = 0; id < Webcam::Hotkey::kCount; ++id)
            hotkeys.push_back(new Webcam::Hotkey(static_cast<Webcam::Hotkey::Type>(id),
                                                 Webcam::AppSettings::Instance()->GetHotKey(id), &owner));
        fake_ = !backend;
        if (!backend) backend = std::make_unique<FakeKeyboardBackend>(keyboard);
        monitor = new Webcam::KMMonitor(hotkeys, std::move(backend));
        monitor->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, monitor, &Webcam::KMMonitor::startMonitor);
        QObject::connect(monitor, &Webcam::KMMonitor::hotkeyTriggered, &owner, [this](int id) { fired.push_back(id); });
        QObject::connect(monitor, &Webcam::KMMonitor::hotkeyPressAndHovered, &owner,
                         [this](const QString& key) { pressed.push_back(key); });
        QObject::connect(monitor, &Webcam::KMMonitor::hotkeyReleased, &owner,
                         [this](const QString& key) { released.push_back(key); });
        thread.start();
        if (fake_) Settle();
    }
    ~MonitorRun() {
        Stop();
        delete monitor;
    }

    // Lets the loop take every queued event and delivers what it reported.
    bool Settle() {
        const bool idle = WaitUntil([this] { return keyboard->Idle(); });
        ProcessEvents();
        return idle;
    }
    void Stop() {
        if (!thread.isRunning()) return;
        monitor->StopMonitor(hotkeys);
        thread.quit();
        thread.wait();
    }

    QObject owner;
    std::shared_ptr<FakeKeyboard> keyboard;
    std::vector<Webcam::Hotkey*> hotkeys;
    Webcam::KMMonitor* monitor = nullptr;
    QThread thread;
    std::vector<int> fired;
    std::vector<QString> pressed;
    std::vector<QString> released;

private:
    bool fake_ = true;
};

}  // namespace orlo_test
