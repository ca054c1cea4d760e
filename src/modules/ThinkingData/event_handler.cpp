#include "event_handler.h"

#include "settings/app_settings.h"
#include "utilities/log/logger.h"

#include <thinkingdata/thinkingdata.h>

#include <chrono>

namespace Webcam {

using thinkingdata::ThinkingAnalyticsAPI;

EventHandler::EventHandler(QObject* parent, int storeBusyTimeoutMs)
    : QObject(parent),
      store_(std::make_unique<EventStore>(AppSettings::Instance()->GetEventDbPath(), storeBusyTimeoutMs)) {}

EventHandler::~EventHandler() { LOG(INFO) << "~~~~~~~~~~~~~~~~~~~~~~~~~EventHandler"; }

void EventHandler::PostEvent(const std::string& name, const thinkingdata::PropertiesNode& properties) {
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        flush_requested_ = name.empty();
        if (!name.empty()) queue_.push_back(UsageEvent{name, properties});
    }
    queue_condition_.notify_all();
}

void EventHandler::Stop() {
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        stop_ = true;
    }
    queue_condition_.notify_all();
    // A check or repair of a large store at the loop's start must not hold up the exit.
    store_->Interrupt();
}

bool EventHandler::IsFinished() {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    return finished_;
}

void EventHandler::WaitFinished() {
    std::unique_lock<std::mutex> lock(queue_mutex_);
    queue_condition_.wait(lock, [this] { return finished_; });
}

bool EventHandler::WaitFinishedFor(int timeoutMs) {
    std::unique_lock<std::mutex> lock(queue_mutex_);
    return queue_condition_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished_; });
}

void EventHandler::run() {
    // Opening a large store, checking it and carrying a damaged one's rows take seconds: here,
    // not on the GUI thread. Events posted meanwhile wait in the queue.
    store_->Open();
    for (;;) {
        std::unique_lock<std::mutex> lock(queue_mutex_);
        queue_condition_.wait(lock, [this] { return stop_ || !queue_.empty() || flush_requested_; });
        if (stop_) break;
        if (!queue_.empty()) {
            const UsageEvent event = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            Send(event);
            continue;
        }
        flush_requested_ = false;
        lock.unlock();
        if (RecordCount() > 0) Flush();
    }
    // A store locked by another program is tried once for everything at the end, not once
    // for each body, so that the exit is not held up.
    store_->StartFinishing();
    Drain();
    store_->Finish();
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        finished_ = true;
    }
    queue_condition_.notify_all();
    LOG(INFO) << "end event handler thread!";
}

bool EventHandler::Send(const UsageEvent& event) {
    if (ThinkingAnalyticsAPI::Track(event.name, event.properties)) return true;
    LOG(INFO) << "add event data: " << event.name;
    AddRecord(ThinkingAnalyticsAPI::LastSendData());
    return false;
}

void EventHandler::StoreUnsent(const UsageEvent& event) {
    LOG(INFO) << "add event data: " << event.name;
    AddRecord(ThinkingAnalyticsAPI::Encode(event.name, event.properties));
}

void EventHandler::Flush() {
    std::vector<int> accepted;
    for (const StoredEvent& row : GetRecords()) {
        if (ThinkingAnalyticsAPI::SendRaw(row.data)) accepted.push_back(row.id);
    }
    DelRecords(accepted);
}

// Once one send has failed at exit the service is taken as unreachable: the rest go to the
// store at once instead of each waiting out the post time-out.
void EventHandler::Drain() {
    bool offline = false;
    for (;;) {
        std::unique_lock<std::mutex> lock(queue_mutex_);
        if (queue_.empty()) return;
        const UsageEvent event = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        if (offline) {
            StoreUnsent(event);
        } else {
            offline = !Send(event);
        }
    }
}

}  // namespace Webcam
