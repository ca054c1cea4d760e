#pragma once

// What another program or a failing disk does to the event store's file: holding it locked,
// damaging its pages, failing while the store checks itself.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace orlo_test {

// Holds the store's file as another program would: a writer's transaction keeps the store's
// inserts out; a connection in exclusive locking mode keeps the store from opening at all.
class StoreLock {
public:
    StoreLock(const QString& path, bool exclusiveMode) {
        sqlite3_open(path.toUtf8().constData(), &db_);
        const char* sql = exclusiveMode ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"
                                        : "BEGIN EXCLUSIVE; INSERT INTO events(data) VALUES('theirs');";
        locked_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreLock() { Release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool locked() const { return locked_; }
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// Reads the b-tree pages of a closed store file and damages them, so that tests know which
// rows a damaged page held without asking SQLite, which no longer can.
class StorePages {
public:
    explicit StorePages(const QString& path) : path_(path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes_ = file.readAll();
        if (bytes_.size() >= 100) {
            const int size = Be16(16);
            pageSize_ = size == 1 ? 65536 : size;
        }
    }

    // The root page of table "events", from the store's schema.
    static int EventsRoot(const QString& path) {
        sqlite3* db = nullptr;
        int root = 0;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name='events';", -1, &statement,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                root = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return root;
    }

    // The leaf pages of the table whose root is given, in key order.
    std::vector<int> Leaves(int root) const {
        std::vector<int> leaves;
        CollectLeaves(root, &leaves, 0);
        return leaves;
    }

    // The row ids a table leaf holds.
    std::vector<std::int64_t> RowIds(int leaf) const {
        std::vector<std::int64_t> ids;
        if (Type(leaf) != 0x0D) return ids;
        const int header = Header(leaf);
        const int cells = Be16(header + 3);
        for (int i = 0; i < cells; ++i) {
            int at = Start(leaf) + Be16(header + 8 + 2 * i);
            Varint(&at);  // payload size
            ids.push_back(Varint(&at));
        }
        return ids;
    }

    // The first page after the schema whose bytes contain needle; 0 when none does.
    int PageHolding(const QByteArray& needle) const {
        for (int page = 2; page <= PageCount(); ++page) {
            if (bytes_.mid(Start(page), pageSize_).contains(needle)) return page;
        }
        return 0;
    }

    int PageCount() const { return pageSize_ ? bytes_.size() / pageSize_ : 0; }

    void Zero(int page) const {
        QFile file(path_);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(Start(page)))) return;
        file.write(QByteArray(pageSize_, '\0'));
    }

private:
    int Start(int page) const { return (page - 1) * pageSize_; }
    // Page 1 begins with the file header.
    int Header(int page) const { return Start(page) + (page == 1 ? 100 : 0); }
    unsigned char Type(int page) const {
        return page >= 1 && page <= PageCount() ? static_cast<unsigned char>(bytes_[Header(page)]) : 0;
    }
    int Be16(int at) const {
        return (static_cast<unsigned char>(bytes_[at]) << 8) | static_cast<unsigned char>(bytes_[at + 1]);
    }
    int Be32(int at) const { return (Be16(at) << 16) | Be16(at + 2); }
    std::int64_t Varint(int* at) const {
        std::int64_t value = 0;
        for (int i = 0; i < 9; ++i) {
            const auto byte = static_cast<unsigned char>(bytes_[(*at)++]);
            if (i == 8) return (value << 8) | byte;
            value = (value << 7) | (byte & 0x7f);
            if (!(byte & 0x80)) break;
        }
        return value;
    }
    void CollectLeaves(int page, std::vector<int>* leaves, int depth) const {
        if (depth > 10) return;
        if (Type(page) == 0x0D) {
            leaves->push_back(page);
        } else if (Type(page) == 0x05) {
            const int header = Header(page);
            const int cells = Be16(header + 3);
            for (int i = 0; i < cells; ++i) {
                CollectLeaves(Be32(Start(page) + Be16(header + 12 + 2 * i)), leaves, depth + 1);
            }
            CollectLeaves(Be32(header + 8), leaves, depth + 1);
        }
    }

    QString path_;
    QByteArray bytes_;
    int pageSize_ = 0;
};

// A disk or a memory that fails while the store checks itself, and only then: reads of the
// store's file fail with an I/O error, or SQLite's allocations with out of memory. The
// failure says nothing about the file's pages, which are whole. Through SQLite's own means:
// a file system layer (VFS) over the real one, its heap limit, and an automatic extension
// that watches the statements of connections to the store.
class FailingCheck {
public:
    enum class Fault { Disk, Memory };

    explicit FailingCheck(Fault fault) {
        fault_ = fault;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "failing-check";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = nullptr;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&OnConnection));
    }
    ~FailingCheck() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&OnConnection));
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FailingCheck(const FailingCheck&) = delete;
    FailingCheck& operator=(const FailingCheck&) = delete;

    // How many checks it made fail.
    static int failedChecks() { return failedChecks_; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool mainDb;
    };

    static int OnConnection(sqlite3* db, const char**, const void*) {
        const char* name = sqlite3_db_filename(db, "main");
        const std::string file = name ? name : "";
        if (file.size() >= 9 && file.compare(file.size() - 9, 9, "/event.db") == 0)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &OnTrace, nullptr);
        return SQLITE_OK;
    }
    static int OnTrace(unsigned kind, void*, void*, void* text) {
        const bool check = kind == SQLITE_TRACE_STMT && std::string(static_cast<const char*>(text)).rfind(
                                                            "PRAGMA quick_check", 0) == 0;
        if (check) ++failedChecks_;
        if (kind == SQLITE_TRACE_STMT && !check) return 0;
        failing_ = check;
        if (fault_ == Fault::Memory) sqlite3_hard_heap_limit64(check ? sqlite3_memory_used() + 4096 : 0);
        return 0;
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const int code = real_->xOpen(real_, name, f->real, flags, outFlags);
        f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
        return code;
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
    static int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
        if (failing_ && fault_ == Fault::Disk && reinterpret_cast<File*>(file)->mainDb) return SQLITE_IOERR_READ;
        return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        return Real(file)->pMethods->xTruncate(Real(file), size);
    }
    static int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return Real(file)->pMethods->xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
    static int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        return Real(file)->pMethods->xFileControl(Real(file), op, arg);
    }
    static int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    }
    static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
        return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int remove) { return Real(file)->pMethods->xShmUnmap(Real(file), remove); }

    static inline const sqlite3_io_methods kMethods = {
        2,     &Close,      &Read,       &Write,  &Truncate,   &Sync,       &FileSize,  &Lock,    &Unlock,
        &CheckReservedLock, &FileControl, &SectorSize, &DeviceCharacteristics, &ShmMap, &ShmLock, &ShmBarrier,
        &ShmUnmap,          nullptr,      nullptr};
    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline Fault fault_ = Fault::Disk;
    static inline bool failing_ = false;
    static inline int failedChecks_ = 0;
};

// A store as a long outage leaves it: rows whose bodies are as large as real encoded events
// and as little compressible ("row-<n>-" and Base64 text), written and closed as the store
// writes them, then one leaf page in the middle zeroed. What it can still give, and what not.
struct DamagedStore {
    std::vector<std::string> readable;
    std::vector<std::int64_t> lost;

    static DamagedStore Make(const QString& path, int rows, std::size_t bodyBytes = 590) {
        DamagedStore store;
        std::vector<std::string> bodies;
        std::minstd_rand random(rows);
        static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 1; i <= rows; ++i) {
            std::string body = "row-" + std::to_string(i) + "-";
            while (body.size() < bodyBytes) body.push_back(kBase64[random() % 64]);
            bodies.push_back(body);
        }
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY "
                     "AUTOINCREMENT, data TEXT NOT NULL); BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO events(data) values(?1);", -1, &insert, nullptr);
        for (const std::string& body : bodies) {
            sqlite3_bind_text(insert, 1, body.data(), int(body.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);  // the journal goes into the file

        const StorePages pages(path);
        const std::vector<int> leaves = pages.Leaves(StorePages::EventsRoot(path));
        if (leaves.size() < 3) return store;
        const int leaf = leaves[leaves.size() / 2];
        store.lost = pages.RowIds(leaf);
        pages.Zero(leaf);
        for (int i = 1; i <= rows; ++i) {
            if (std::find(store.lost.begin(), store.lost.end(), i) == store.lost.end())
                store.readable.push_back(bodies[std::size_t(i - 1)]);
        }
        return store;
    }
};

// Every body of the store file at path, in id order, read on a connection of its own.
inline std::vector<std::string> BodiesIn(const QString& path) {
    std::vector<std::string> bodies;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT data FROM events ORDER BY id;", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                bodies.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return bodies;
}

}  // namespace orlo_test
