#pragma once

#include "modules/ThinkingData/pending_events_file.h"

#include <QString>

#include <deque>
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
// accepted. Failures are logged. The operations lock the connection, so they may be called
// from any thread; GetRecords keeps a read position for its one caller.
//
// The store checks itself when it opens. A damaged store (found then or by a later statement)
// is closed, set aside and replaced by a new one, into which the rows that can still be read
// and the body being added go. Another process holding the file locked is waited for; bodies
// it still keeps out stay in memory and are added by the next operation. At exit they get one
// more try, and what the lock still keeps out is written to the pending file beside the store
// ("<store>.pending"), which the next open adds to the store and removes.
class EventStore {
public:
    // At most this many rows are read for one re-send.
    static constexpr int kRowsPerRead = 10;
    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 3000;
    // Bodies kept in memory while the file is locked; the oldest go first beyond this.
    static constexpr std::size_t kMaxPending = 1000;
    // The longest the last try at exit waits for another program's lock.
    static constexpr int kLastTryMs = 1000;

    // Opens or creates the store. A file that is not a database is moved aside (logged) and
    // a new store created, a damaged one likewise with the rows it can still give, and an
    // "events" table of another shape is renamed out of the way; any other failure leaves the
    // store partly or wholly unusable. Bodies in the pending file are added.
    explicit EventStore(const QString& path, int busy_timeout_ms = kBusyTimeoutMs);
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

    // Bodies waiting in memory for a locked store.
    std::size_t PendingCount();

    // For the exit: bodies added from now on wait in memory for Finish instead of each
    // waiting for a lock on its own.
    void StartFinishing();
    // Gives the waiting bodies one more try (waiting at most kLastTryMs for a lock) and writes
    // those still kept out to the pending file. The destructor does the same.
    void Finish();

private:
    enum class SetUp { Ready, NotADatabase, Damaged, Busy, Failed };
    // A body waiting for the store; inFile when the pending file on disk holds it too.
    struct Waiting {
        std::string data;
        bool inFile = false;
    };

    SetUp Open();
    SetUp CheckIntegrity();
    SetUp CreateTable(std::string* message);
    bool HasExpectedShape();
    void Close();
    // Moves the file and its journal aside; the new name, empty when it could not be moved.
    static QString SetAside(const QString& path);
    // Each "...Locked" runs with mutex_ held.
    void OpenLocked();
    void ReopenIfBusyLocked();
    bool DamagedLocked(int code, const char* what);
    void ReplaceDamagedLocked();
    int InsertLocked(const std::string& data);
    void AddPendingLocked();
    void PopWaitingLocked();
    void LoadPendingFileLocked();
    void WritePendingFileLocked();
    std::vector<StoredEvent> SelectRows(const std::string& sql);

    const QString path_;
    const PendingEventsFile pendingFile_;
    int busyTimeoutMs_;
    std::mutex mutex_;
    std::deque<Waiting> pending_;
    // How many waiting bodies the pending file holds; the file goes once they are stored.
    std::size_t inFile_ = 0;
    // The pending file holds exactly the waiting bodies.
    bool fileCurrent_ = false;
    bool finishing_ = false;
    // Counts replacements of a damaged store; ids read in one generation are not deleted
    // in another.
    int generation_ = 0;
    int readGeneration_ = 0;
    // The last open found the file locked: the next operation tries again.
    bool openBusy_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    // Id of the last row the previous read returned; 0 reads from the first row.
    int cursor_ = 0;
};

}  // namespace Webcam
