#pragma once

// What another program or a failing disk does to the event store's file: holding it locked,
// damaging its pages.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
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

}  // namespace orlo_test
