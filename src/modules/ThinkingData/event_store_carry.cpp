// The carry of the rows a damaged store can still give into the new store. The set-aside file
// keeps its "carrying" name until all of them are in; each batch of rows is committed together
// with how far the carry has come, so a carry cut short (a kill, the exit) goes on at the next
// open from the first row not yet in, and a carry whose last batch is in is never repeated.
#include "event_store.h"

#include "modules/ThinkingData/readable_rows.h"
#include "modules/ThinkingData/sqlite_codes.h"
#include "utilities/log/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

namespace Webcam {

namespace {

const char kCarryingInfix[] = ".carrying-";
const char kCorruptInfix[] = ".corrupt-";
// Kept in the new store beside "events", which stays as it is.
const char kCreateProgress[] =
    "CREATE TABLE IF NOT EXISTS carried(source TEXT PRIMARY KEY, last_id INTEGER NOT NULL, rows INTEGER NOT NULL, "
    "done INTEGER NOT NULL);";
const char kReadProgress[] = "SELECT last_id, rows, done FROM carried WHERE source=?1;";
const char kWriteProgress[] = "INSERT OR REPLACE INTO carried(source, last_id, rows, done) VALUES(?1, ?2, ?3, ?4);";
const char kForgetProgress[] = "DELETE FROM carried WHERE source=?1;";

// Runs one statement with the source name bound, then the progress when given.
int Step(sqlite3* db, const char* sql, const QString& source, const std::int64_t* progress = nullptr,
         std::int64_t* out = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        const QByteArray name = source.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        for (int i = 0; progress && i < 3; ++i) sqlite3_bind_int64(statement, i + 2, progress[i]);
        code = sqlite3_step(statement);
        for (int i = 0; out && code == SQLITE_ROW && i < 3; ++i) out[i] = sqlite3_column_int64(statement, i);
    }
    sqlite3_finalize(statement);
    return code;
}

}  // namespace

// The set-aside stores still being carried, oldest first.
QStringList EventStore::CarrySourcesLocked() const {
    const QFileInfo store(path_);
    const QString prefix = store.fileName() + QLatin1String(kCarryingInfix);
    QStringList sources;
    const QStringList names = QDir(store.absolutePath())
                                  .entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")) ||
            name.endsWith(QLatin1String("-journal")))
            continue;
        sources << store.absolutePath() + QLatin1Char('/') + name;
    }
    return sources;
}

// A set-aside cut short between its two renames leaves the store's journal without its
// store; a new store would take it for its own.
void EventStore::AdoptOrphanJournalLocked() {
    const QString journal = path_ + QStringLiteral("-wal");
    if (QFileInfo::exists(path_) || !QFileInfo::exists(journal)) return;
    const QStringList sources = CarrySourcesLocked();
    QString to = path_ + QLatin1String(kCorruptInfix) +
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")) + QStringLiteral("-wal");
    if (!sources.isEmpty() && !QFileInfo::exists(sources.last() + QStringLiteral("-wal")))
        to = sources.last() + QStringLiteral("-wal");
    if (std::rename(QFile::encodeName(journal).constData(), QFile::encodeName(to).constData()) != 0) return;
    QFile::remove(path_ + QStringLiteral("-shm"));
    LOG(WARNING) << "event store journal " << journal << " had no store; moved to " << to;
}

// Carries every set-aside store still waiting, oldest first, into the open store.
void EventStore::CarryLeftoversLocked() {
    if (!insert_ || openBusy_) return;
    for (const QString& source : CarrySourcesLocked()) {
        if (failedCarries_.count(source) > 0) continue;
        if (stopRequested_) {
            LOG(INFO) << "carry from " << source << " left to the next start";
            return;
        }
        CarryLocked(source);
    }
}

// True when every row source can still give is in the store and source has its final name.
bool EventStore::CarryLocked(const QString& source) {
    const QString name = QFileInfo(source).fileName();
    CarryProgress progress;
    if (!ReadProgressLocked(name, &progress)) {
        failedCarries_.insert(source);
        return false;
    }
    if (!progress.done) {
        LOG(INFO) << "carrying the events that can still be read from " << source << " into " << path_
                  << " from id " << progress.lastId + 1;
        if (!CarryBatchesLocked(source, &progress)) {
            if (stopRequested_)
                LOG(WARNING) << "carry from " << source << " stopped for the exit after " << progress.rows
                             << " events; the next start goes on";
            // Tried again by a later start, not by this session.
            failedCarries_.insert(source);
            return false;
        }
    }
    if (FinishCarryLocked(source, progress)) return true;
    failedCarries_.insert(source);
    return false;
}

bool EventStore::ReadProgressLocked(const QString& name, CarryProgress* progress) {
    int code = ExecuteLocked(kCreateProgress);
    std::int64_t values[3] = {0, 0, 0};
    if (code == SQLITE_OK) code = Step(db_, kReadProgress, name, nullptr, values);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        LOG(ERROR) << "event store " << path_ << " cannot record the carry from " << name << ": "
                   << sqlite3_errmsg(db_);
        return false;
    }
    *progress = CarryProgress{values[0], values[1], values[2] != 0};
    return true;
}

bool EventStore::CarryBatchesLocked(const QString& source, CarryProgress* progress) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(source.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        LOG(ERROR) << "cannot open " << source << " to carry its events: " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    // The file set aside stays as it was: its journal is not folded into it at close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_handler(db, &EventStore::OnBusy, this);
    {
        std::lock_guard<std::mutex> lock(connectionMutex_);
        source_ = db;
    }
    bool more = true;
    {
        ReadableRows reader(db, progress->lastId + 1);
        const QString name = QFileInfo(source).fileName();
        while (more && !stopRequested_ && CommitBatchLocked(name, reader, progress, &more)) {
        }
    }
    {
        std::lock_guard<std::mutex> lock(connectionMutex_);
        source_ = nullptr;
    }
    sqlite3_close(db);
    // Reading made a journal and an index beside it; only a journal that came with it is kept.
    if (QFileInfo(source + QStringLiteral("-wal")).size() == 0) QFile::remove(source + QStringLiteral("-wal"));
    QFile::remove(source + QStringLiteral("-shm"));
    return !more;
}

// Reads one batch and commits it with the progress it makes; false when it could not be.
bool EventStore::CommitBatchLocked(const QString& name, ReadableRows& reader, CarryProgress* progress, bool* more) {
    CarryProgress next = *progress;
    int code = SQLITE_OK;
    {
        Interruptible scope(*this);
        const ReadableRows::Batch batch = reader.Next(kCarryBatchRows, kCarryBatchBytes);
        if (batch.status == ReadableRows::Status::Interrupted) return false;
        if (batch.status == ReadableRows::Status::Failed) {
            LOG(ERROR) << "cannot read the events of " << name << ": " << batch.message << " (" << batch.code << ")";
            return false;
        }
        code = ExecuteLocked("BEGIN IMMEDIATE;");
        for (const ReadableRows::Row& row : batch.rows) {
            if (code != SQLITE_OK) break;
            const int insert = InsertLocked(row.data);
            if (insert != SQLITE_DONE) code = insert;
        }
        if (!batch.rows.empty()) next.lastId = batch.rows.back().id;
        next.rows += std::int64_t(batch.rows.size());
        next.done = batch.status == ReadableRows::Status::Done;
        const std::int64_t values[3] = {next.lastId, next.rows, next.done ? 1 : 0};
        if (code == SQLITE_OK) {
            const int write = Step(db_, kWriteProgress, name, values);
            if (write != SQLITE_DONE) code = write;
        }
    }
    // Not interruptible: a commit is short, and one cut short would leave a half-done state.
    if (code == SQLITE_OK) code = ExecuteLocked("COMMIT;");
    if (code != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) ExecuteLocked("ROLLBACK;");
        if (PrimaryCode(code) != SQLITE_INTERRUPT)
            LOG(ERROR) << "carrying the events of " << name << " into " << path_ << " failed: " << code;
        return false;
    }
    if (rowCount_ >= 0) rowCount_ += next.rows - progress->rows;
    *progress = next;
    *more = !next.done;
    return true;
}

// Every readable row is in: the file set aside gets its final name, and its record goes.
bool EventStore::FinishCarryLocked(const QString& source, const CarryProgress& progress) {
    const QFileInfo store(path_);
    QString kept = QFileInfo(source).fileName();
    kept.replace(0, store.fileName().size() + int(sizeof(kCarryingInfix)) - 1,
                 store.fileName() + QLatin1String(kCorruptInfix));
    kept = store.absolutePath() + QLatin1Char('/') + kept;
    if (!MoveStore(source, kept)) {
        // Its rows stay recorded as carried, so no later start carries them again.
        LOG(ERROR) << "event store " << path_ << " is damaged; " << source << " cannot be renamed, the "
                   << progress.rows << " events that could still be read are in the new one";
        return false;
    }
    LOG(ERROR) << "event store " << path_ << " is damaged; set aside as " << kept << ", starting a new one with the "
               << progress.rows << " events that could still be read";
    if (Step(db_, kForgetProgress, QFileInfo(source).fileName()) != SQLITE_DONE)
        LOG(VERBOSE) << "cannot forget the carry from " << source << ": " << sqlite3_errmsg(db_);
    return true;
}

}  // namespace Webcam
