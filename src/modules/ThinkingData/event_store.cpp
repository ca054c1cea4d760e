#include "event_store.h"

#include "modules/ThinkingData/readable_rows.h"
#include "modules/ThinkingData/sqlite_codes.h"
#include "utilities/log/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>
#include <utility>

namespace Webcam {

namespace {

const char kEnableWal[] = "PRAGMA journal_mode=WAL;";
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, data TEXT NOT NULL);";
const char kInsert[] = "INSERT INTO events(data) values(?1);";
const char kCount[] = "SELECT count(id) FROM events;";
const char kSelectAll[] = "SELECT * FROM events;";
const char kSelectFirstTen[] = "SELECT * FROM  events limit 10;";
const char kCountColumn[] = "count(id)";
const char kIdColumn[] = "id";
const char kQuickCheck[] = "PRAGMA quick_check;";
const char kDropOldest[] = "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1);";
// How much of SQLite's list of damage the log keeps.
constexpr std::size_t kMaxReportChars = 300;
// Checks for a stop between this many steps of a check or carry statement: one, so that
// a stop asked for just before a statement starts is seen as soon as it runs.
constexpr int kProgressSteps = 1;

// NULL reads as -1.
int ParseInt(const char* text) { return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : -1; }

// Runs sql; on failure returns the code and, when wanted, SQLite's text.
int Execute(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* context,
            std::string* message = nullptr) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, callback, context, &error);
    if (message) *message = error ? error : "";
    sqlite3_free(error);
    return code;
}

// The count statement's "count(id)" column of its first row; 0 when there is none.
int CountEvents(sqlite3* db, int* value) {
    struct Count {
        bool seen = false;
        int value = 0;
    } count;
    const auto onRow = [](void* context, int columns, char** values, char** names) -> int {
        auto* c = static_cast<Count*>(context);
        for (int i = 0; i < columns && !c->seen; ++i) {
            if (std::string(names[i]) != kCountColumn) continue;
            c->value = ParseInt(values[i]);
            c->seen = true;
        }
        return 0;
    };
    const int code = Execute(db, kCount, onRow, &count);
    *value = count.value;
    return code;
}

// A name beside path that no later run reuses.
QString AsideName(const QString& path, const char* kind = ".corrupt-") {
    return path + QLatin1String(kind) + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
}

bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// One line, however many findings SQLite lists.
std::string ReportOf(const std::vector<std::string>& findings, const std::string& message) {
    std::string report;
    for (const std::string& finding : findings) {
        for (const char c : finding) report += c == '\n' ? std::string("; ") : std::string(1, c);
        report += "; ";
    }
    report = findings.empty() ? message : report.substr(0, report.size() - 2);
    if (report.size() > kMaxReportChars) report = report.substr(0, kMaxReportChars) + "...";
    return report;
}

// The check could not get to some pages for a reason that is no damage (the disk, the memory):
// what it reports then (pages it did not reach, say) is no report of damage either.
bool ReportsPassingFailure(const std::vector<std::string>& findings) {
    static const QRegularExpression kCode(QStringLiteral("error code=(\\d+)"));
    for (const std::string& finding : findings) {
        const QRegularExpressionMatch match = kCode.match(QString::fromStdString(finding));
        if (match.hasMatch() && IsPassingFailure(match.captured(1).toInt())) return true;
    }
    return false;
}

}  // namespace

EventStore::Interruptible::Interruptible(EventStore& store) : store_(store) {
    std::lock_guard<std::mutex> lock(store_.connectionMutex_);
    store_.interruptible_ = true;
    for (sqlite3* db : {store_.db_, store_.source_})
        if (db) sqlite3_progress_handler(db, kProgressSteps, &Interruptible::OnProgress, &store_);
}

EventStore::Interruptible::~Interruptible() {
    std::lock_guard<std::mutex> lock(store_.connectionMutex_);
    store_.interruptible_ = false;
    for (sqlite3* db : {store_.db_, store_.source_})
        if (db) sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

int EventStore::Interruptible::OnProgress(void* context) {
    return static_cast<EventStore*>(context)->stopRequested_ ? 1 : 0;
}

EventStore::EventStore(const QString& path, int busy_timeout_ms, std::int64_t max_rows)
    : path_(path), pendingFile_(path + QStringLiteral(".pending")), busyTimeoutMs_(busy_timeout_ms),
      maxRows_(max_rows) {}

EventStore::~EventStore() {
    Finish();
    Close();
}

void EventStore::Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    SetUpLocked();
}

void EventStore::Interrupt() {
    stopRequested_ = true;
    std::lock_guard<std::mutex> lock(connectionMutex_);
    if (!interruptible_) return;
    // A statement that runs long in one step (the check) sees only this.
    for (sqlite3* db : {db_, source_})
        if (db) sqlite3_interrupt(db);
}

void EventStore::Close() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3* db = nullptr;
    {
        std::lock_guard<std::mutex> lock(connectionMutex_);
        std::swap(db, db_);
    }
    sqlite3_close(db);
}

// As SQLite's own wait for a lock, but given up once the exit asks while the store is being set up.
int EventStore::OnBusy(void* context, int attempt) {
    auto* store = static_cast<EventStore*>(context);
    if (store->stopRequested_ && store->settingUp_) return 0;
    static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = sizeof(kDelaysMs) / sizeof(kDelaysMs[0]);
    int waited = 0;
    for (int i = 0; i < attempt; ++i) waited += kDelaysMs[std::min(i, kSteps - 1)];
    const int left = store->busyTimeoutMs_ - waited;
    if (left <= 0) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kDelaysMs[std::min(attempt, kSteps - 1)], left)));
    return 1;
}

EventStore::SetUp EventStore::OpenConnection() {
    openBusy_ = false;
    sqlite3* db = nullptr;
    const QByteArray utf8 = path_.toUtf8();
    if (sqlite3_open_v2(utf8.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        LOG(VERBOSE) << "failed to open database: " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return SetUp::Failed;
    }
    {
        std::lock_guard<std::mutex> lock(connectionMutex_);
        db_ = db;
    }
    // A backup tool or a viewer may hold the file for a moment.
    sqlite3_busy_handler(db_, &EventStore::OnBusy, this);
    std::string message;
    int code = Execute(db_, kEnableWal, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        LOG(VERBOSE) << "failed to enable WAL: " << message;
        openBusy_ = IsBusyCode(code);
        return IsDamageCode(code) ? SetUp::NotADatabase : IsBusyCode(code) ? SetUp::Busy : SetUp::Failed;
    }
    // At the exit the check, which reads the whole file, is left to the next start.
    if (!stopRequested_) {
        const SetUp check = CheckIntegrity();
        if (check != SetUp::Ready) return check;
    }
    const SetUp table = CreateTable(&message);
    if (table != SetUp::Ready) return table;
    code = sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr);
    if (code != SQLITE_OK) {
        LOG(VERBOSE) << "Failed to prepare event insertion statement: " << code;
        insert_ = nullptr;
        return SetUp::Failed;
    }
    return SetUp::Ready;
}

// Damage in a page that inserts do not touch would otherwise be found only by a later read,
// after this session's events had gone into the damaged file. Only damage sets the store
// aside: a check that the disk, the memory or the exit cut short says nothing about it.
EventStore::SetUp EventStore::CheckIntegrity() {
    std::vector<std::string> findings;
    const auto onRow = [](void* context, int columns, char** values, char**) -> int {
        if (columns > 0) static_cast<std::vector<std::string>*>(context)->emplace_back(values[0] ? values[0] : "");
        return 0;
    };
    std::string message;
    int code;
    {
        Interruptible scope(*this);
        code = Execute(db_, kQuickCheck, onRow, &findings, &message);
    }
    if (IsBusyCode(code)) {
        LOG(VERBOSE) << "failed to check event store: " << message;
        openBusy_ = true;
        return SetUp::Busy;
    }
    // A check cut short may report pages it did not get to as damaged.
    if (stopRequested_ || PrimaryCode(code) == SQLITE_INTERRUPT) {
        LOG(INFO) << "check of event store " << path_ << " stopped for the exit; left to the next start";
        return SetUp::Ready;
    }
    if (code == SQLITE_OK && findings == std::vector<std::string>{"ok"}) return SetUp::Ready;
    const std::string report = ReportOf(findings, message);
    if (IsPassingFailure(code) || (code == SQLITE_OK && ReportsPassingFailure(findings))) {
        LOG(WARNING) << "event store " << path_ << " could not be checked (quick_check: " << report << ", " << code
                     << "); used as it is";
        return SetUp::Ready;
    }
    LOG(ERROR) << "event store damaged (quick_check: " << report << ")";
    return SetUp::Damaged;
}

EventStore::SetUp EventStore::CreateTable(std::string* message) {
    int code = Execute(db_, kCreateTable, nullptr, nullptr, message);
    if (code == SQLITE_OK && !HasExpectedShape()) {
        // Rows of another table cannot be sent; keep them under another name.
        const std::string aside =
            "events_aside_" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")).toStdString();
        code = Execute(db_, ("ALTER TABLE events RENAME TO " + aside + ";").c_str(), nullptr, nullptr, message);
        if (code != SQLITE_OK) {
            LOG(ERROR) << "event store " << path_ << " has an events object of another shape that cannot be renamed: "
                       << *message;
            openBusy_ = IsBusyCode(code);
            return IsBusyCode(code) ? SetUp::Busy : SetUp::NotADatabase;
        }
        LOG(ERROR) << "event store " << path_ << " had an events table of another shape; renamed to " << aside;
        code = Execute(db_, kCreateTable, nullptr, nullptr, message);
    }
    if (code == SQLITE_OK) return SetUp::Ready;
    LOG(VERBOSE) << "failed to create events table: " << *message;
    openBusy_ = IsBusyCode(code);
    return IsDamageCode(code) ? SetUp::NotADatabase : IsBusyCode(code) ? SetUp::Busy : SetUp::Failed;
}

// The columns the store reads and writes: an integer key "id" and the body "data".
bool EventStore::HasExpectedShape() {
    struct Shape {
        int columns = 0;
        bool id = false;
        bool data = false;
    } shape;
    const auto onColumn = [](void* context, int columns, char** values, char** names) -> int {
        auto* s = static_cast<Shape*>(context);
        ++s->columns;
        std::string name, type, pk;
        for (int i = 0; i < columns; ++i) {
            const std::string column = names[i];
            const std::string value = values[i] ? values[i] : "";
            if (column == "name") name = value;
            if (column == "type") type = value;
            if (column == "pk") pk = value;
        }
        if (name == "id" && type == "INTEGER" && pk == "1") s->id = true;
        if (name == "data") s->data = true;
        return 0;
    };
    if (Execute(db_, "PRAGMA table_info(events);", onColumn, &shape) != SQLITE_OK) return false;
    return shape.columns == 2 && shape.id && shape.data;
}

// The main file first: a journal left behind alone is taken up by the next open.
bool EventStore::MoveStore(const QString& from, const QString& to) {
    if (!Rename(from, to)) return false;
    Rename(from + QStringLiteral("-wal"), to + QStringLiteral("-wal"));
    QFile::remove(from + QStringLiteral("-shm"));
    return true;
}

// Keeps the unreadable file (and its journal) for inspection under a name no later run reuses.
QString EventStore::SetAside(const QString& path) {
    const QString aside = AsideName(path);
    if (MoveStore(path, aside)) return aside;
    // Left in place it would fail every statement again: start from an empty file.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    return QString();
}

void EventStore::SetUpLocked() {
    if (setUp_) return;
    setUp_ = true;
    settingUp_ = true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    AdoptOrphanJournalLocked();
    OpenLocked();
    readGeneration_ = generation_;
    LoadPendingFileLocked();
    settingUp_ = false;
    if (db_ && rowCount_ >= 0) LOG(INFO) << "event store " << path_ << " set up with " << rowCount_ << " events";
    if (db_ && rowCount_ < 0) LOG(INFO) << "event store " << path_ << " set up; its events not counted";
    // Right after an open that found the store locked, another try would only wait again.
    if (!pending_.empty() && !openBusy_) AddPendingLocked();
}

// Opens the store; one that is not a database is replaced by a new one, a damaged one too,
// with the rows it can still give; stores set aside earlier whose carry was cut short are
// carried on.
void EventStore::OpenLocked() {
    OpenOrReplaceLocked();
    if (openBusy_) return;
    CarryLeftoversLocked();
    // Counting reads the whole table: at the exit the count is left unknown, and the bound too.
    if (!stopRequested_) CountRowsLocked();
}

void EventStore::OpenOrReplaceLocked() {
    const SetUp setUp = OpenConnection();
    if (setUp == SetUp::Damaged) {
        ReplaceDamagedLocked();
    } else if (setUp == SetUp::NotADatabase) {
        Close();
        const QString aside = SetAside(path_);
        if (aside.isEmpty()) {
            LOG(ERROR) << "event store " << path_ << " is not a database and cannot be moved aside";
        } else {
            LOG(ERROR) << "event store " << path_ << " is not a database; set aside as " << aside
                       << ", starting a new one";
        }
        ++generation_;
        OpenConnection();
        rowCount_ = 0;
    }
}

// A store that was locked at start is opened by the first operation that finds it free.
void EventStore::ReopenIfBusyLocked() {
    if (!openBusy_) return;
    Close();
    OpenLocked();
}

// True when code says the store is damaged; the store is then replaced.
bool EventStore::DamagedLocked(int code, const char* what) {
    if (!IsDamageCode(code)) return false;
    LOG(ERROR) << "event store damaged (" << what << ": " << code << ")";
    ReplaceDamagedLocked();
    return true;
}

// Sets the damaged store aside and opens a new one, into which its readable rows are carried
// ahead of the bodies waiting in memory, being older.
void EventStore::ReplaceDamagedLocked() {
    // Rows of a table of another shape are never sent; they stay in the file set aside.
    const bool ours = db_ && HasExpectedShape();
    Close();
    cursor_ = 0;
    ++generation_;
    if (!ours) {
        const QString aside = SetAside(path_);
        const QString where = aside.isEmpty() ? QStringLiteral("it cannot be moved aside") : "set aside as " + aside;
        LOG(ERROR) << "event store " << path_ << " is damaged; " << where
                   << ", starting a new one with the 0 events that could still be read";
        OpenConnection();
        rowCount_ = 0;
        return;
    }
    const QString carrying = AsideName(path_, ".carrying-");
    if (!MoveStore(path_, carrying)) {
        ReplaceUnmovableLocked();
        return;
    }
    LOG(ERROR) << "event store " << path_ << " is damaged; set aside as " << carrying
               << " until the events that can still be read are in a new one";
    OpenConnection();
    rowCount_ = 0;
    CarryLeftoversLocked();
}

// A damaged file that cannot be moved: its readable bodies wait in memory for the new store,
// and the file goes, since left in place it would fail every statement again.
void EventStore::ReplaceUnmovableLocked() {
    std::vector<std::string> readable;
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(path_.toUtf8().constData(), &source, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        ReadableRows rows(source, 1);
        for (;;) {
            ReadableRows::Batch batch = rows.Next(std::numeric_limits<std::size_t>::max(),
                                                  std::numeric_limits<std::size_t>::max());
            for (ReadableRows::Row& row : batch.rows) readable.push_back(std::move(row.data));
            if (batch.status != ReadableRows::Status::More) break;
        }
    }
    sqlite3_close(source);
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path_ + QLatin1String(suffix));
    LOG(ERROR) << "event store " << path_ << " is damaged; it cannot be moved aside, starting a new one with the "
               << readable.size() << " events that could still be read";
    OpenConnection();
    rowCount_ = 0;
    for (auto body = readable.rbegin(); body != readable.rend(); ++body) pending_.push_front(Waiting{*body, false});
    if (!readable.empty()) fileCurrent_ = false;
}

int EventStore::InsertLocked(const std::string& data) {
    if (!insert_) return SQLITE_MISUSE;
    int code = sqlite3_bind_text(insert_, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) {
        LOG(ERROR) << "failed to bind data to statement: " << code;
    } else {
        code = sqlite3_step(insert_);
        if (code != SQLITE_DONE) LOG(ERROR) << "failed to execute add_stmt: " << code;
        const int reset = sqlite3_reset(insert_);
        if (code == SQLITE_DONE && reset != SQLITE_OK)
            LOG(VERBOSE) << "failed to reset add_stmt after insert: " << reset;
    }
    // A failed step or bind must not leave this body behind for the next insert.
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    return code;
}

int EventStore::ExecuteLocked(const char* sql) { return db_ ? Execute(db_, sql, nullptr, nullptr) : SQLITE_MISUSE; }

// Adds the waiting bodies in order, many in one transaction. A damaged store is replaced
// once and the bodies tried again there; a lock keeps the rest waiting; any other failure
// drops the body it comes from (logged).
void EventStore::AddPendingLocked() {
    ReopenIfBusyLocked();
    bool replaced = false;
    bool batching = true;
    while (!pending_.empty()) {
        if (!insert_) {
            if (openBusy_) return;
            // A pending file stays for a later start that can store its bodies.
            LOG(ERROR) << "event store unusable; " << pending_.size() << " events not kept";
            pending_.clear();
            inFile_ = 0;
            droppedFromFile_ = 0;
            fileCurrent_ = false;
            return;
        }
        if (!batching || pending_.size() == 1) {
            if (!AddFrontLocked(&replaced)) return;
            continue;
        }
        const Added added = AddBatchLocked(&replaced);
        if (added == Added::Wait) return;
        // Body by body finds the one that made the batch fail, and drops only that one.
        if (added == Added::OneByOne) batching = false;
    }
    TrimLocked();
}

// One transaction: a commit for each body would cost a flush to disk for each.
EventStore::Added EventStore::AddBatchLocked(bool* replaced) {
    int code = ExecuteLocked("BEGIN IMMEDIATE;");
    std::size_t added = 0;
    while (code == SQLITE_OK && added < pending_.size()) {
        const int insert = InsertLocked(pending_[added].data);
        if (insert != SQLITE_DONE) {
            code = insert;
        } else {
            ++added;
        }
    }
    if (code == SQLITE_OK) code = ExecuteLocked("COMMIT;");
    if (code != SQLITE_OK) {
        if (db_ && !sqlite3_get_autocommit(db_)) ExecuteLocked("ROLLBACK;");
        if (IsBusyCode(code)) return Added::Wait;
        if (!*replaced && DamagedLocked(code, "add")) {
            *replaced = true;
            return Added::Go;
        }
        return Added::OneByOne;
    }
    if (rowCount_ >= 0) rowCount_ += std::int64_t(added);
    for (std::size_t i = 0; i < added; ++i) PopWaitingLocked(true);
    return Added::Go;
}

// Adds the body at the front; false when it must wait for a lock.
bool EventStore::AddFrontLocked(bool* replaced) {
    const int code = InsertLocked(pending_.front().data);
    if (code == SQLITE_DONE) {
        if (rowCount_ >= 0) ++rowCount_;
        PopWaitingLocked(true);
        return true;
    }
    if (IsBusyCode(code)) return false;
    if (!*replaced && DamagedLocked(code, "add")) {
        *replaced = true;
        return true;
    }
    PopWaitingLocked(false);
    return true;
}

void EventStore::PopWaitingLocked(bool stored) {
    const bool inFile = pending_.front().inFile;
    pending_.pop_front();
    fileCurrent_ = false;
    if (!inFile) return;
    if (!stored) ++droppedFromFile_;
    if (--inFile_ > 0) return;
    // Every body of the pending file is in the store now, or was dropped.
    const std::size_t dropped = std::exchange(droppedFromFile_, 0);
    const bool removed = pendingFile_.Remove();
    if (dropped > 0) {
        LOG(WARNING) << dropped << " events kept at the last exit in " << pendingFile_.path()
                     << " were dropped, the others are in the event store; "
                     << (removed ? QStringLiteral("removed the file") : QStringLiteral("the file cannot be removed"));
    } else if (removed) {
        LOG(INFO) << "events kept at the last exit are in the event store; removed " << pendingFile_.path();
    } else {
        LOG(ERROR) << "events kept at the last exit are in the event store, but " << pendingFile_.path()
                   << " cannot be removed";
    }
}

// Bodies the last exit could not store go first; the file stays until they are in the store.
void EventStore::LoadPendingFileLocked() {
    // A store that cannot take them leaves the file for a later start.
    if ((!db_ || !insert_) && !openBusy_) return;
    if (!pendingFile_.Exists()) return;
    const PendingEventsFile::Contents contents = pendingFile_.Read();
    bool inFile = true;
    if (!contents.damage.isEmpty()) {
        // Kept for inspection; the bodies read from it are stored like the others. Renamed,
        // not copied: whatever it is (a FIFO, a device), it is not opened again.
        const QString aside = AsideName(pendingFile_.path());
        if (!Rename(pendingFile_.path(), aside)) {
            // Read again at every start, its bodies would be stored again each time.
            LOG(ERROR) << "pending events file " << pendingFile_.path() << " " << contents.damage
                       << " and cannot be moved aside; left in place";
            return;
        }
        LOG(ERROR) << "pending events file " << pendingFile_.path() << " " << contents.damage << "; "
                   << contents.bodies.size() << " events read from it, set aside as " << aside;
        inFile = false;
    } else {
        LOG(INFO) << "adding " << contents.bodies.size() << " events kept at the last exit from "
                  << pendingFile_.path();
    }
    fileCurrent_ = inFile && pending_.empty();
    for (const std::string& body : contents.bodies) pending_.push_back(Waiting{body, inFile});
    if (inFile) inFile_ = contents.bodies.size();
    droppedFromFile_ = 0;
    if (inFile && contents.bodies.empty()) pendingFile_.Remove();
}

void EventStore::WritePendingFileLocked() {
    std::vector<std::string> bodies;
    for (const Waiting& waiting : pending_) bodies.push_back(waiting.data);
    const QString error = pendingFile_.Write(bodies);
    if (!error.isEmpty()) {
        LOG(ERROR) << "event store " << path_ << " stayed locked; " << bodies.size()
                   << " events not kept: cannot write " << pendingFile_.path() << ": " << error;
        return;
    }
    LOG(WARNING) << "event store " << path_ << " stayed locked; " << bodies.size() << " events kept in "
                 << pendingFile_.path() << " for the next start";
    for (Waiting& waiting : pending_) waiting.inFile = true;
    inFile_ = pending_.size();
    droppedFromFile_ = 0;
    fileCurrent_ = true;
}

void EventStore::StartFinishing() {
    std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
}

void EventStore::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
    if (notKept_ > 0) {
        LOG(WARNING) << "event store " << path_ << " could not be opened; " << notKept_
                     << " events of this session not kept";
        notKept_ = 0;
    }
    // Bodies the pending file already holds as they are wait there for the next start.
    if (pending_.empty() || fileCurrent_) return;
    // Bounded, so that a lock held past the exit does not hold the exit up.
    busyTimeoutMs_ = std::min(busyTimeoutMs_, kLastTryMs);
    AddPendingLocked();
    if (!pending_.empty()) WritePendingFileLocked();
}

void EventStore::AddRecord(const std::string& data) {
    if (data.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    SetUpLocked();
    if (!db_ && !openBusy_) {
        if (notKept_++ == 0)
            LOG(WARNING) << "event store " << path_ << " cannot be opened; events of this session that fail to send"
                         << " are not kept";
        return;
    }
    pending_.push_back(Waiting{data, false});
    fileCurrent_ = false;
    if (pending_.size() > kMaxPending) {
        LOG(ERROR) << "event store locked too long; oldest waiting event dropped";
        PopWaitingLocked(false);
    }
    if (!finishing_) AddPendingLocked();
}

std::size_t EventStore::PendingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    SetUpLocked();
    return pending_.size();
}

int EventStore::RecordCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    SetUpLocked();
    AddPendingLocked();
    if (!db_) return 0;
    int count = 0;
    const int code = CountEvents(db_, &count);
    if (code != SQLITE_OK) {
        LOG(ERROR) << "failed to execute count_query: " << code;
        if (DamagedLocked(code, "count")) AddPendingLocked();
        return 0;
    }
    rowCount_ = count;
    return count;
}

// Counted once when the store opens; inserts and deletes keep the count from then on.
void EventStore::CountRowsLocked() {
    if (!db_) return;
    int count = 0;
    if (CountEvents(db_, &count) != SQLITE_OK) return;
    rowCount_ = count;
    TrimLocked();
}

// While the service cannot be reached the store would grow without end: beyond the bound
// the oldest rows go, down to a little below it, so that this happens now and then and not
// at every insert.
void EventStore::TrimLocked() {
    if (!db_ || rowCount_ <= maxRows_) return;
    const std::int64_t drop = rowCount_ - (maxRows_ - maxRows_ / 100);
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, kDropOldest, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_bind_int64(statement, 1, drop);
        code = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        LOG(ERROR) << "event store " << path_ << " holds more than " << maxRows_
                   << " events; failed to drop the oldest: " << code;
        return;
    }
    const int dropped = sqlite3_changes(db_);
    rowCount_ -= dropped;
    LOG(WARNING) << "event store " << path_ << " held more than " << maxRows_ << " events; dropped the " << dropped
                 << " oldest";
}

std::vector<StoredEvent> EventStore::GetRecords() {
    const int count = RecordCount();
    if (count <= kRowsPerRead) {
        cursor_ = 0;
        return SelectRows(kSelectAll);
    }
    std::vector<StoredEvent> rows;
    if (cursor_ > 0) {
        rows = SelectRows("SELECT * FROM events WHERE id > " + std::to_string(cursor_) + " ORDER BY id limit " +
                          std::to_string(kRowsPerRead) + ";");
    }
    if (rows.empty()) rows = SelectRows(kSelectFirstTen);
    cursor_ = rows.empty() ? 0 : rows.back().id;
    return rows;
}

std::vector<StoredEvent> EventStore::SelectRows(const std::string& sql) {
    std::lock_guard<std::mutex> lock(mutex_);
    SetUpLocked();
    std::vector<StoredEvent> rows;
    if (!db_) return rows;
    const auto onRow = [](void* context, int columns, char** values, char** names) -> int {
        StoredEvent row;
        for (int i = 0; i < columns; ++i) {
            if (std::string(names[i]) == kIdColumn) {
                row.id = ParseInt(values[i]);
            } else {
                row.data = values[i] ? values[i] : "";
            }
        }
        if (row.id != -1 && !row.data.empty())
            static_cast<std::vector<StoredEvent>*>(context)->push_back(std::move(row));
        return 0;
    };
    const int code = Execute(db_, sql.c_str(), onRow, &rows);
    if (code != SQLITE_OK) {
        LOG(ERROR) << "failed to execute select_query: " << code;
        // The ids read belong to the store set aside: none is sent from here. The rows that
        // could still be read go into the new store and out with the next flush.
        if (DamagedLocked(code, "select")) {
            rows.clear();
            AddPendingLocked();
        }
    }
    readGeneration_ = generation_;
    return rows;
}

void EventStore::DelRecords(const std::vector<int>& ids) {
    if (ids.empty()) return;
    std::string sql = "DELETE FROM events WHERE id in (";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) sql += ", ";
        sql += std::to_string(ids[i]);
    }
    sql += ")";
    std::lock_guard<std::mutex> lock(mutex_);
    SetUpLocked();
    if (!db_) return;
    // The ids were read from a store that has since been replaced; in the new one they
    // name other rows.
    if (readGeneration_ != generation_) return;
    const int code = Execute(db_, sql.c_str(), nullptr, nullptr);
    if (code != SQLITE_OK) {
        LOG(ERROR) << "failed to execute delete_query: " << code;
        if (DamagedLocked(code, "delete")) AddPendingLocked();
        return;
    }
    if (rowCount_ >= 0) rowCount_ = std::max<std::int64_t>(0, rowCount_ - sqlite3_changes(db_));
}

void EventStore::WithConnection(const std::function<void(sqlite3*)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    SetUpLocked();
    fn(db_);
}

}  // namespace Webcam
