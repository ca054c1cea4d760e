#pragma once

#include <functional>
#include <map>
#include <mutex>

namespace port {

// Thread-safe list of change listeners; Notify calls them without the lock held,
// so a listener may add or remove listeners.
class ListenerList {
public:
    int Add(std::function<void()> listener) {
        std::lock_guard<std::mutex> lock(mutex_);
        listeners_[next_id_] = std::move(listener);
        return next_id_++;
    }
    void Remove(int id) {
        std::lock_guard<std::mutex> lock(mutex_);
        listeners_.erase(id);
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        listeners_.clear();
    }
    void Notify() {
        std::map<int, std::function<void()>> copy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            copy = listeners_;
        }
        for (auto& entry : copy) entry.second();
    }

private:
    std::mutex mutex_;
    std::map<int, std::function<void()>> listeners_;
    int next_id_ = 1;
};

}  // namespace port
