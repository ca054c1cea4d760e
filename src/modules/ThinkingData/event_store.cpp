#include "event_store.h"

#include "utilities/log/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdlib>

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

// Runs sql; on failure returns the code and, when wanted, SQLite's text.
int Execute(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* context,
            std::string* message = nullptr) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, callback, context, &error);
    if (message) *message = error ? error : "";
    sqlite3_free(error);
    return code;
}

}  // namespace

EventStore::EventStore(const QString& path, int busy_timeout_ms) : path_(path), busyTimeoutMs_(busy_timeout_ms) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (Open() != SetUp::NotADatabase) return;
    Close();
    SetAside(path);
    Open();
}

EventStore::~EventStore() {
    if (!pending_.empty())
        LOG(ERROR) << "event store " << path_ << " stayed locked; " << pending_.size() << " events not kept";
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
void EventStore::SetAside(const QString& path) {
    const QString aside = path + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    const bool moved = QFile::rename(path, aside);
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (moved) {
        LOG(ERROR) << "event store " << path << " is not a database; set aside as " << aside << ", starting a new one";
    } else {
        LOG(ERROR) << "event store " << path << " is not a database and cannot be moved aside";
        // Left in place it would fail every statement again: start from an empty file.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
    }
}

// A store that was locked at start is opened by the first operation that finds it free.
void EventStore::ReopenIfBusyLocked() {
    if (!openBusy_) return;
    Close();
    if (Open() == SetUp::NotADatabase) {
        Close();
        SetAside(path_);
        ++generation_;
        Open();
    }
}

// True when code says the store is damaged; the store is then set aside and a new one opened.
bool EventStore::DamagedLocked(int code, const char* what) {
    if (!IsNotADatabase(code)) return false;
    LOG(ERROR) << "event store damaged (" << what << ": " << code << ")";
    Close();
    SetAside(path_);
    cursor_ = 0;
    ++generation_;
    Open();
    return true;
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
            LOG(ERROR) << "event store unusable; " << pending_.size() << " events not kept";
            pending_.clear();
            return;
        }
        const int code = InsertLocked(pending_.front());
        if (code == SQLITE_DONE) {
            pending_.pop_front();
        } else if (IsBusy(code)) {
            return;
        } else if (!replaced && DamagedLocked(code, "add")) {
            replaced = true;
        } else {
            pending_.pop_front();
        }
    }
}

void EventStore::AddRecord(const std::string& data) {
    if (data.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_ && !openBusy_) return;
    pending_.push_back(data);
    if (pending_.size() > kMaxPending) {
        LOG(ERROR) << "event store locked too long; oldest waiting event dropped";
        pending_.pop_front();
    }
    AddPendingLocked();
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
        DamagedLocked(code, "count");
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
        // Rows of a damaged store stay in the file set aside; none is sent from here.
        if (DamagedLocked(code, "select")) rows.clear();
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
        DamagedLocked(code, "delete");
    }
}

void EventStore::WithConnection(const std::function<void(sqlite3*)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    fn(db_);
}

}  // namespace Webcam
