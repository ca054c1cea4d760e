#pragma once

#include "modules/ThinkingData/pending_events_file.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Webcam {

class ReadableRows;

// One row of the retry store: the encoded body of a failed send, exactly as it was posted.
struct StoredEvent {
    int id = -1;
    std::string data;
};

// The SQLite file (WAL journal) that keeps the bodies of failed sends until a re-send is
// accepted. Failures are logged. The operations lock the connection, so they may be called
// from any thread; GetRecords keeps a read position for its one caller.
//
// Construction touches no file: Open (or else the first operation) sets the store up, which
// for a large or damaged store takes seconds, so the owner calls it on its worker thread.
// The store checks itself when it opens. A damaged store (found then or by a later statement)
// is closed, set aside and replaced by a new one, into which the rows that can still be read
// are carried in large batches; the set-aside file is named "<store>.carrying-<time>" until
// all of its rows are in, and only then "<store>.corrupt-<time>", so a carry cut short (a kill,
// the exit) is finished by a later open without a row lost or stored twice. Another process
// holding the file locked is waited for; bodies it still keeps out stay in memory and are
// added by the next operation. At exit they get one more try, and what the lock still keeps
// out is written to the pending file beside the store ("<store>.pending"), which the next
// open adds to the store and removes.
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
    // While the service cannot be reached the store grows; beyond this many rows the oldest go.
    static constexpr std::int64_t kMaxRows = 200000;
    // Rows carried from a damaged store in one transaction, and about how many bytes of them.
    static constexpr std::size_t kCarryBatchRows = 5000;
    static constexpr std::size_t kCarryBatchBytes = 8 * 1024 * 1024;

    explicit EventStore(const QString& path, int busy_timeout_ms = kBusyTimeoutMs, std::int64_t max_rows = kMaxRows);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Opens or creates the store, once. A file that is not a database is moved aside (logged)
    // and a new store created, a damaged one likewise with the rows it can still give, and an
    // "events" table of another shape is renamed out of the way; any other failure leaves the
    // store partly or wholly unusable. Bodies in the pending file are added.
    void Open();
    // Thread-safe, for the exit: a check or carry under way stops soon (what is carried stays
    // carried), later ones are left to the next start, and a lock is no longer waited for
    // while the store is being set up.
    void Interrupt();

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
    // How far the carry from one set-aside store has come, as the new store records it.
    struct CarryProgress {
        std::int64_t lastId = 0;
        std::int64_t rows = 0;
        bool done = false;
    };
    class Interruptible;

    SetUp OpenConnection();
    SetUp CheckIntegrity();
    SetUp CreateTable(std::string* message);
    bool HasExpectedShape();
    void Close();
    // Moves the file and its journal to aside; false when the file could not be moved.
    static bool MoveStore(const QString& from, const QString& to);
    // Moves the file and its journal aside; the new name, empty when it could not be moved.
    static QString SetAside(const QString& path);
    static int OnBusy(void* context, int attempt);
    // Each "...Locked" runs with mutex_ held.
    void SetUpLocked();
    void OpenLocked();
    void OpenOrReplaceLocked();
    void ReopenIfBusyLocked();
    bool DamagedLocked(int code, const char* what);
    void ReplaceDamagedLocked();
    void ReplaceUnmovableLocked();
    int InsertLocked(const std::string& data);
    void AddPendingLocked();
    enum class Added { Go, Wait, OneByOne };
    Added AddBatchLocked(bool* replaced);
    bool AddFrontLocked(bool* replaced);
    void PopWaitingLocked(bool stored);
    void LoadPendingFileLocked();
    void WritePendingFileLocked();
    std::vector<StoredEvent> SelectRows(const std::string& sql);
    void CountRowsLocked();
    void TrimLocked();
    int ExecuteLocked(const char* sql);

    // The carry (event_store_carry.cpp).
    void CarryLeftoversLocked();
    bool CarryLocked(const QString& source);
    bool ReadProgressLocked(const QString& name, CarryProgress* progress);
    bool CarryBatchesLocked(const QString& source, CarryProgress* progress);
    bool CommitBatchLocked(const QString& name, ReadableRows& reader, CarryProgress* progress, bool* more);
    bool FinishCarryLocked(const QString& source, const CarryProgress& progress);
    void AdoptOrphanJournalLocked();
    QStringList CarrySourcesLocked() const;

    const QString path_;
    const PendingEventsFile pendingFile_;
    int busyTimeoutMs_;
    const std::int64_t maxRows_;
    std::mutex mutex_;
    std::deque<Waiting> pending_;
    // How many waiting bodies the pending file holds; the file goes once they are stored.
    std::size_t inFile_ = 0;
    // Bodies of the pending file dropped by the bound on waiting bodies.
    std::size_t droppedFromFile_ = 0;
    // The pending file holds exactly the waiting bodies.
    bool fileCurrent_ = false;
    bool finishing_ = false;
    bool setUp_ = false;
    // Counts replacements of a damaged store; ids read in one generation are not deleted
    // in another.
    int generation_ = 0;
    int readGeneration_ = 0;
    // The last open found the file locked: the next operation tries again.
    bool openBusy_ = false;
    // Events of this session dropped because the store could not be opened.
    std::size_t notKept_ = 0;
    // Rows in the store as this connection has counted and changed them; -1 when unknown.
    std::int64_t rowCount_ = -1;
    // Set-aside stores whose carry failed in this session; a later start tries again.
    std::set<QString> failedCarries_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    // Id of the last row the previous read returned; 0 reads from the first row.
    int cursor_ = 0;

    // Interrupt reaches the connections through these, never a closed one.
    std::mutex connectionMutex_;
    sqlite3* source_ = nullptr;
    // A check or carry is under way: Interrupt interrupts its statements.
    bool interruptible_ = false;
    std::atomic<bool> stopRequested_{false};
    // Set-up is under way: a lock is not waited for once a stop is requested.
    std::atomic<bool> settingUp_{false};
};

// A check or carry statement that Interrupt may cut short while the scope lasts.
class EventStore::Interruptible {
public:
    explicit Interruptible(EventStore& store);
    ~Interruptible();
    Interruptible(const Interruptible&) = delete;
    Interruptible& operator=(const Interruptible&) = delete;

private:
    static int OnProgress(void* context);

    EventStore& store_;
};

}  // namespace Webcam
