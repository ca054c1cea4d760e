#pragma once

#include <QString>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Webcam {

// One row of the retry store: the encoded body of a failed send, exactly as it was posted.
struct StoredEvent {
    int id = -1;
    std::string data;
};

// The SQLite file (WAL journal) that keeps the bodies of failed sends until a re-send is
// accepted. Failures are logged and not retried. The operations lock the connection, so
// they may be called from any thread; GetRecords keeps a read position for its one caller.
class EventStore {
public:
    // At most this many rows are read for one re-send.
    static constexpr int kRowsPerRead = 10;

    // Opens or creates the store. A file that is not a database is moved aside (logged) and
    // a new store created; any other failure leaves the store partly or wholly unusable.
    explicit EventStore(const QString& path);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    void AddRecord(const std::string& data);
    int RecordCount();
    // Up to ten rows in id order, starting after the rows the previous read returned and
    // wrapping to the first row at the end, so rows that keep failing do not hide younger ones.
    std::vector<StoredEvent> GetRecords();
    void DelRecords(const std::vector<int>& ids);

    // Runs fn with the open connection (null when none) under the store's lock.
    void WithConnection(const std::function<void(sqlite3*)>& fn);

private:
    enum class SetUp { Ready, NotADatabase, Failed };
    SetUp Open(const QString& path);
    void Close();
    static void SetAside(const QString& path);
    std::vector<StoredEvent> SelectRows(const std::string& sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    // Id of the last row the previous read returned; 0 reads from the first row.
    int cursor_ = 0;
};

}  // namespace Webcam
