#include "event_store.h"

#include "utilities/log/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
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

// NULL reads as -1.
int ParseInt(const char* text) { return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : -1; }

// Extended codes carry the primary one in their low byte.
bool IsNotADatabase(int code) { return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT; }
bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

const char kQuickCheck[] = "PRAGMA quick_check;";
const char kReadRange[] = "SELECT id, data FROM events WHERE id BETWEEN ?1 AND ?2 ORDER BY id;";
// How much of SQLite's list of damage the log keeps.
constexpr std::size_t kMaxReportChars = 300;
// Reading a damaged store gives up after this many id ranges that would not read.
constexpr int kMaxUnreadableRanges = 100000;

// Runs sql; on failure returns the code and, when wanted, SQLite's text.
int Execute(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* context,
            std::string* message = nullptr) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, callback, context, &error);
    if (message) *message = error ? error : "";
    sqlite3_free(error);
    return code;
}

// The first column of the first row as an integer; 0 when the statement fails or yields none.
sqlite3_int64 QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_int64 value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Every body of the events table that a damaged file still yields, in id order. A scan stops
// (or fails) where it meets a damaged page, so the ids are read in ranges: a range that fails
// is read up to the failure and the rest split in two, until what fails is a single id.
std::vector<std::string> ReadableBodies(sqlite3* db) {
    std::vector<std::string> bodies;
    if (!db) return bodies;
    sqlite3_int64 top = std::max(QueryInt(db, "SELECT max(id) FROM events;"),
                                 QueryInt(db, "SELECT seq FROM sqlite_sequence WHERE name='events';"));
    // Neither could be read: the search runs to the largest id there can be, or its budget.
    if (top <= 0) top = INT_MAX;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, kReadRange, -1, &read, nullptr) != SQLITE_OK) {
        LOG(ERROR) << "damaged event store: its events cannot be read: " << sqlite3_errmsg(db);
        sqlite3_finalize(read);
        return bodies;
    }
    // Ranges still to read, the lowest last.
    std::vector<std::pair<sqlite3_int64, sqlite3_int64>> ranges{{1, top}};
    int unreadable = 0;
    while (!ranges.empty()) {
        sqlite3_int64 low = ranges.back().first;
        const sqlite3_int64 high = ranges.back().second;
        ranges.pop_back();
        sqlite3_bind_int64(read, 1, low);
        sqlite3_bind_int64(read, 2, high);
        int code;
        while ((code = sqlite3_step(read)) == SQLITE_ROW) {
            const sqlite3_int64 id = sqlite3_column_int64(read, 0);
            // A damaged tree may lead back to rows already read.
            if (id < low) continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
            const int size = sqlite3_column_bytes(read, 1);
            if (text && size > 0) bodies.emplace_back(text, std::size_t(size));
            low = id + 1;
        }
        sqlite3_reset(read);
        if (code == SQLITE_DONE || low > high) continue;
        if (++unreadable >= kMaxUnreadableRanges) {
            LOG(ERROR) << "damaged event store: stopped reading at id " << low << " after " << unreadable
                       << " unreadable ranges";
            break;
        }
        // A single id that fails is lost with its page.
        if (low == high) continue;
        const sqlite3_int64 middle = low + (high - low) / 2;
        ranges.emplace_back(middle + 1, high);
        ranges.emplace_back(low, middle);
    }
    sqlite3_finalize(read);
    return bodies;
}

// A name beside path that no later run reuses.
QString AsideName(const QString& path) {
    return path + QStringLiteral(".corrupt-") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
}

}  // namespace

EventStore::EventStore(const QString& path, int busy_timeout_ms)
    : path_(path), pendingFile_(path + QStringLiteral(".pending")), busyTimeoutMs_(busy_timeout_ms) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    OpenLocked();
    readGeneration_ = generation_;
    LoadPendingFileLocked();
    // Right after an open that found the store locked, another try would only wait again.
    if (!pending_.empty() && !openBusy_) AddPendingLocked();
}

EventStore::~EventStore() {
    Finish();
    Close();
}

void EventStore::Close() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

EventStore::SetUp EventStore::Open() {
    openBusy_ = false;
    const QByteArray utf8 = path_.toUtf8();
    if (sqlite3_open_v2(utf8.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        LOG(VERBOSE) << "failed to open database: " << sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return SetUp::Failed;
    }
    // A backup tool or a viewer may hold the file for a moment.
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    std::string message;
    int code = Execute(db_, kEnableWal, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        LOG(VERBOSE) << "failed to enable WAL: " << message;
        openBusy_ = IsBusy(code);
        return IsNotADatabase(code) ? SetUp::NotADatabase : IsBusy(code) ? SetUp::Busy : SetUp::Failed;
    }
    const SetUp check = CheckIntegrity();
    if (check != SetUp::Ready) return check;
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
// after this session's events had gone into the damaged file.
EventStore::SetUp EventStore::CheckIntegrity() {
    std::vector<std::string> findings;
    const auto onRow = [](void* context, int columns, char** values, char**) -> int {
        if (columns > 0) static_cast<std::vector<std::string>*>(context)->emplace_back(values[0] ? values[0] : "");
        return 0;
    };
    std::string message;
    const int code = Execute(db_, kQuickCheck, onRow, &findings, &message);
    if (IsBusy(code)) {
        LOG(VERBOSE) << "failed to check event store: " << message;
        openBusy_ = true;
        return SetUp::Busy;
    }
    if (code == SQLITE_OK && findings == std::vector<std::string>{"ok"}) return SetUp::Ready;
    // One line, however many findings SQLite lists.
    std::string report;
    for (const std::string& finding : findings) {
        for (const char c : finding) report += c == '\n' ? std::string("; ") : std::string(1, c);
        report += "; ";
    }
    report = findings.empty() ? message : report.substr(0, report.size() - 2);
    if (report.size() > kMaxReportChars) report = report.substr(0, kMaxReportChars) + "...";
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
            openBusy_ = IsBusy(code);
            return IsBusy(code) ? SetUp::Busy : SetUp::NotADatabase;
        }
        LOG(ERROR) << "event store " << path_ << " had an events table of another shape; renamed to " << aside;
        code = Execute(db_, kCreateTable, nullptr, nullptr, message);
    }
    if (code == SQLITE_OK) return SetUp::Ready;
    LOG(VERBOSE) << "failed to create events table: " << *message;
    openBusy_ = IsBusy(code);
    return IsNotADatabase(code) ? SetUp::NotADatabase : IsBusy(code) ? SetUp::Busy : SetUp::Failed;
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

// Keeps the unreadable file (and its journal) for inspection under a name no later run reuses.
QString EventStore::SetAside(const QString& path) {
    const QString aside = AsideName(path);
    const bool moved = QFile::rename(path, aside);
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (moved) return aside;
    // Left in place it would fail every statement again: start from an empty file.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    return QString();
}

// Opens the store; one that is not a database or is damaged is replaced by a new one.
void EventStore::OpenLocked() {
    const SetUp setUp = Open();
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
        Open();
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
    if (!IsNotADatabase(code)) return false;
    LOG(ERROR) << "event store damaged (" << what << ": " << code << ")";
    ReplaceDamagedLocked();
    return true;
}

// Sets the damaged store aside and opens a new one; the bodies that can still be read wait
// for it ahead of the others, being older.
void EventStore::ReplaceDamagedLocked() {
    // Rows of a table of another shape are never sent; they stay in the file set aside.
    std::vector<std::string> readable;
    if (db_ && HasExpectedShape()) readable = ReadableBodies(db_);
    Close();
    const QString aside = SetAside(path_);
    const QString where = aside.isEmpty() ? QStringLiteral("it cannot be moved aside") : "set aside as " + aside;
    LOG(ERROR) << "event store " << path_ << " is damaged; " << where << ", starting a new one with the "
               << readable.size() << " events that could still be read";
    cursor_ = 0;
    ++generation_;
    Open();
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

// Adds the waiting bodies in order. A damaged store is replaced once and the body tried
// again there; a lock keeps the rest waiting; any other failure drops the body (logged).
void EventStore::AddPendingLocked() {
    ReopenIfBusyLocked();
    bool replaced = false;
    while (!pending_.empty()) {
        if (!insert_) {
            if (openBusy_) return;
            // A pending file stays for a later start that can store its bodies.
            LOG(ERROR) << "event store unusable; " << pending_.size() << " events not kept";
            pending_.clear();
            inFile_ = 0;
            fileCurrent_ = false;
            return;
        }
        const int code = InsertLocked(pending_.front().data);
        if (code == SQLITE_DONE) {
            PopWaitingLocked();
        } else if (IsBusy(code)) {
            return;
        } else if (!replaced && DamagedLocked(code, "add")) {
            replaced = true;
        } else {
            PopWaitingLocked();
        }
    }
}

void EventStore::PopWaitingLocked() {
    const bool inFile = pending_.front().inFile;
    pending_.pop_front();
    fileCurrent_ = false;
    if (!inFile || --inFile_ > 0) return;
    // Every body of the pending file is in the store now.
    if (pendingFile_.Remove()) {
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
        // Kept for inspection; the bodies read from it are stored like the others.
        const QString aside = AsideName(pendingFile_.path());
        if (!QFile::rename(pendingFile_.path(), aside)) {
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
    fileCurrent_ = true;
}

void EventStore::StartFinishing() {
    std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
}

void EventStore::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
    // Bodies the pending file already holds as they are wait there for the next start.
    if (pending_.empty() || fileCurrent_) return;
    // Bounded, so that a lock held past the exit does not hold the exit up.
    busyTimeoutMs_ = std::min(busyTimeoutMs_, kLastTryMs);
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs_);
    AddPendingLocked();
    if (!pending_.empty()) WritePendingFileLocked();
}

void EventStore::AddRecord(const std::string& data) {
    if (data.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_ && !openBusy_) return;
    pending_.push_back(Waiting{data, false});
    fileCurrent_ = false;
    if (pending_.size() > kMaxPending) {
        LOG(ERROR) << "event store locked too long; oldest waiting event dropped";
        PopWaitingLocked();
    }
    if (!finishing_) AddPendingLocked();
}

std::size_t EventStore::PendingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

int EventStore::RecordCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    AddPendingLocked();
    if (!db_) return 0;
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
    const int code = Execute(db_, kCount, onRow, &count);
    if (code != SQLITE_OK) {
        LOG(ERROR) << "failed to execute count_query: " << code;
        if (DamagedLocked(code, "count")) AddPendingLocked();
        return 0;
    }
    return count.value;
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
    if (!db_) return;
    // The ids were read from a store that has since been replaced; in the new one they
    // name other rows.
    if (readGeneration_ != generation_) return;
    const int code = Execute(db_, sql.c_str(), nullptr, nullptr);
    if (code != SQLITE_OK) {
        LOG(ERROR) << "failed to execute delete_query: " << code;
        if (DamagedLocked(code, "delete")) AddPendingLocked();
    }
}

void EventStore::WithConnection(const std::function<void(sqlite3*)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    fn(db_);
}

}  // namespace Webcam
