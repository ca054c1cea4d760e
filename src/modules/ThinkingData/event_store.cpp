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

bool IsNotADatabase(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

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

EventStore::EventStore(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (Open(path) != SetUp::NotADatabase) return;
    Close();
    SetAside(path);
    Open(path);
}

EventStore::~EventStore() { Close(); }

void EventStore::Close() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

EventStore::SetUp EventStore::Open(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    if (sqlite3_open_v2(utf8.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        LOG(VERBOSE) << "failed to open database: " << sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return SetUp::Failed;
    }
    std::string message;
    int code = Execute(db_, kEnableWal, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        LOG(VERBOSE) << "failed to enable WAL: " << message;
        return IsNotADatabase(code) ? SetUp::NotADatabase : SetUp::Failed;
    }
    code = Execute(db_, kCreateTable, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        LOG(VERBOSE) << "failed to create events table: " << message;
        return IsNotADatabase(code) ? SetUp::NotADatabase : SetUp::Failed;
    }
    code = sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr);
    if (code != SQLITE_OK) {
        LOG(VERBOSE) << "Failed to prepare event insertion statement: " << code;
        insert_ = nullptr;
        return SetUp::Failed;
    }
    return SetUp::Ready;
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
    }
}

void EventStore::AddRecord(const std::string& data) {
    if (data.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!insert_) return;
    const int bound = sqlite3_bind_text(insert_, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    if (bound != SQLITE_OK) {
        LOG(VERBOSE) << "failed to bind data to statement: " << bound;
    } else {
        const int stepped = sqlite3_step(insert_);
        if (stepped != SQLITE_DONE) LOG(VERBOSE) << "failed to execute add_stmt: " << stepped;
        const int reset = sqlite3_reset(insert_);
        if (stepped == SQLITE_DONE && reset != SQLITE_OK)
            LOG(VERBOSE) << "failed to reset add_stmt after insert: " << reset;
    }
    // A failed step or bind must not leave this body behind for the next insert.
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
}

int EventStore::RecordCount() {
    std::lock_guard<std::mutex> lock(mutex_);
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
        LOG(VERBOSE) << "failed to execute count_query: " << code;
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
    if (code != SQLITE_OK) LOG(VERBOSE) << "failed to execute select_query: " << code;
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
    const int code = Execute(db_, sql.c_str(), nullptr, nullptr);
    if (code != SQLITE_OK) LOG(VERBOSE) << "failed to execute delete_query: " << code;
}

void EventStore::WithConnection(const std::function<void(sqlite3*)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    fn(db_);
}

}  // namespace Webcam
