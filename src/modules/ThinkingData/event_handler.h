#pragma once

#include "modules/ThinkingData/event_store.h"

#include <thinkingdata/td_json_object.h>

#include <QObject>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Webcam {

// One queued usage event.
struct UsageEvent {
    std::string name;
    thinkingdata::PropertiesNode properties;
};

// Sends usage events one at a time through the analytics client on its own thread and keeps
// the body of every failed send in the retry store; a flush request re-sends up to ten of them.
class EventHandler : public QObject {
    Q_OBJECT

public:
    // The store at AppSettings' event database path, opened by the worker loop (or the first
    // store operation); storeBusyTimeoutMs is how long a store operation waits for another
    // program's lock.
    explicit EventHandler(QObject* parent = nullptr, int storeBusyTimeoutMs = EventStore::kBusyTimeoutMs);
    ~EventHandler() override;

    // Thread-safe. An empty name asks for a flush; a real event cancels a flush not yet taken up.
    void PostEvent(const std::string& name, const thinkingdata::PropertiesNode& properties);
    // The worker loop ends once every queued event is sent or stored (in the store, or in its
    // pending file while another program keeps the store locked). Thread-safe; a check or
    // carry of the store under way is cut short, and a later start finishes it.
    void Stop();
    bool IsFinished();
    // Blocks until the worker loop has ended.
    void WaitFinished();
    // As WaitFinished, for at most timeoutMs; true when the loop has ended.
    bool WaitFinishedFor(int timeoutMs);

    void AddRecord(const std::string& data) { store_->AddRecord(data); }
    int RecordCount() { return store_->RecordCount(); }
    std::vector<StoredEvent> GetRecords() { return store_->GetRecords(); }
    void DelRecords(const std::vector<int>& ids) { store_->DelRecords(ids); }
    EventStore& store() { return *store_; }

public slots:
    // The worker loop: sets the store up, then runs until Stop.
    void run();

private:
    // True when the event went out; a failed send's body is stored.
    bool Send(const UsageEvent& event);
    // Stores the event's body without trying the network.
    void StoreUnsent(const UsageEvent& event);
    void Flush();
    void Drain();

    std::unique_ptr<EventStore> store_;
    std::mutex queue_mutex_;
    std::condition_variable queue_condition_;
    std::deque<UsageEvent> queue_;
    bool stop_ = false;
    bool finished_ = false;
    bool flush_requested_ = false;
};

}  // namespace Webcam
