// The retry store on real SQLite files: set-up, what survives a restart, the read window,
// and the failures a disk or a damaged file can cause.
#include "modules/ThinkingData/event_store.h"

#include "log_capture.h"
#include "sql_trace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <random>

namespace {

using Webcam::EventStore;
using Webcam::StoredEvent;

std::vector<std::string> Data(const std::vector<StoredEvent>& rows) {
    std::vector<std::string> data;
    for (const StoredEvent& row : rows) data.push_back(row.data);
    return data;
}

std::vector<int> Ids(const std::vector<StoredEvent>& rows) {
    std::vector<int> ids;
    for (const StoredEvent& row : rows) ids.push_back(row.id);
    return ids;
}

// One text value from a query on the store's own connection.
std::string QueryText(EventStore& store, const char* sql) {
    std::string value;
    store.WithConnection([&](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
    });
    return value;
}

class EventStoreTest : public ::testing::Test {
protected:
    QString DbPath() const { return dir_.path() + QStringLiteral("/event/event.db"); }
    QTemporaryDir dir_;
};

TEST_F(EventStoreTest, NewStoreHasTheTableInWalMode) {
    EventStore store(DbPath());
    EXPECT_TRUE(QFile::exists(DbPath()));
    EXPECT_EQ(QueryText(store, "PRAGMA journal_mode;"), "wal");
    EXPECT_EQ(QueryText(store, "SELECT sql FROM sqlite_master WHERE name='events';"),
              "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, data TEXT NOT NULL)");
    EXPECT_EQ(store.RecordCount(), 0);
}

TEST_F(EventStoreTest, RowsSurviveARestartAndIdsAreNeverReused) {
    {
        EventStore store(DbPath());
        store.AddRecord("first");
        store.AddRecord("");  // an empty body is never stored
        store.AddRecord("second");
        EXPECT_EQ(store.RecordCount(), 2);
        store.DelRecords({2});
    }
    EventStore store(DbPath());
    store.AddRecord("third");
    const std::vector<StoredEvent> rows = store.GetRecords();
    EXPECT_EQ(Ids(rows), (std::vector<int>{1, 3}));
    EXPECT_EQ(Data(rows), (std::vector<std::string>{"first", "third"}));
}

TEST_F(EventStoreTest, ReadsAtMostTenRowsAndMovesOnBeforeWrapping) {
    EventStore store(DbPath());
    orlo_test::SqlTrace trace(store);
    for (int i = 1; i <= 10; ++i) store.AddRecord("row" + std::to_string(i));
    EXPECT_EQ(store.GetRecords().size(), 10u);
    EXPECT_TRUE(trace.Ran("SELECT * FROM events;"));

    for (int i = 11; i <= 23; ++i) store.AddRecord("row" + std::to_string(i));
    trace.Clear();
    EXPECT_EQ(Ids(store.GetRecords()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(trace.Ran("SELECT * FROM  events limit 10;"));
    // Rows that were read and kept do not come first again: the next read goes on after them.
    EXPECT_EQ(Ids(store.GetRecords()), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(Ids(store.GetRecords()), (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(Ids(store.GetRecords()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(EventStoreTest, DiskFullStoresNothingStaleAndKeepsEarlierRows) {
    orlo_test::LogCapture log;
    EventStore store(DbPath());
    store.AddRecord("early");
    const std::string pages = QueryText(store, "PRAGMA page_count;");
    store.WithConnection([&](sqlite3* db) {
        sqlite3_exec(db, ("PRAGMA max_page_count=" + pages + ";").c_str(), nullptr, nullptr, nullptr);
    });
    std::string big;  // more than the pages left can hold
    std::minstd_rand random(3);
    for (int i = 0; i < 200000; ++i) big.push_back(static_cast<char>('a' + random() % 26));
    store.AddRecord(big);
    EXPECT_TRUE(log.contains(QStringLiteral("failed to execute add_stmt: %1").arg(SQLITE_FULL)));

    store.WithConnection(
        [](sqlite3* db) { sqlite3_exec(db, "PRAGMA max_page_count=100000;", nullptr, nullptr, nullptr); });
    store.AddRecord("later");
    const std::vector<std::string> rows = Data(store.GetRecords());
    EXPECT_TRUE(rows == (std::vector<std::string>{"early", "later"})) << rows.size() << " rows";
}

TEST_F(EventStoreTest, FileThatIsNoDatabaseIsSetAsideForANewStore) {
    orlo_test::LogCapture log;
    QDir().mkpath(dir_.path() + QStringLiteral("/event"));
    const QByteArray garbage = QByteArray("this is no database, ").repeated(300);
    {
        QFile file(DbPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    EventStore store(DbPath());
    store.AddRecord("fresh");
    EXPECT_EQ(Data(store.GetRecords()), (std::vector<std::string>{"fresh"}));
    EXPECT_TRUE(log.contains(QStringLiteral("failed to enable WAL: file is not a database")));
    EXPECT_TRUE(log.contains(QStringLiteral("is not a database; set aside as")));

    const QStringList aside =
        QDir(dir_.path() + QStringLiteral("/event")).entryList({QStringLiteral("event.db.corrupt-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    QFile kept(dir_.path() + QStringLiteral("/event/") + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
}

TEST_F(EventStoreTest, UnopenableStoreDropsEverythingQuietly) {
    orlo_test::LogCapture log;
    QFile blocker(dir_.path() + QStringLiteral("/event"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EventStore store(DbPath());
    store.AddRecord("lost");
    EXPECT_EQ(store.RecordCount(), 0);
    EXPECT_TRUE(store.GetRecords().empty());
    store.DelRecords({1});
    EXPECT_TRUE(log.contains(QStringLiteral("failed to open database: ")));
}

// Zeroes the page that holds the events table, leaving the header and schema intact.
void ZeroEventsPage(const QString& path) {
    int root = 0;
    int pageSize = 0;
    {
        EventStore store(path);
        root = std::stoi(QueryText(store, "SELECT rootpage FROM sqlite_master WHERE name='events';"));
        pageSize = std::stoi(QueryText(store, "PRAGMA page_size;"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
    file.write(QByteArray(pageSize, '\0'));
}

std::vector<std::string> AllData(EventStore& store) {
    std::vector<std::string> data;
    for (const StoredEvent& row : store.GetRecords()) data.push_back(row.data);
    return data;
}

// A store damaged inside (intact header, zeroed page) fails only when a statement reaches
// the page: the store is set aside there and the body goes into a new one.
TEST_F(EventStoreTest, DamagedPageIsSetAsideAndTheEventKept) {
    const struct {
        const char* name;
        std::function<void(EventStore&)> touch;  // the first statement that meets the page
    } cases[] = {
        {"insert", [](EventStore& store) { store.AddRecord("after"); }},
        {"count", [](EventStore& store) { EXPECT_EQ(store.RecordCount(), 0); store.AddRecord("after"); }},
        {"read", [](EventStore& store) { EXPECT_TRUE(store.GetRecords().empty()); store.AddRecord("after"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path() + "/event").removeRecursively();
        {
            EventStore store(DbPath());
            for (int i = 0; i < 20; ++i) store.AddRecord("before-" + std::to_string(i));
        }
        ZeroEventsPage(DbPath());
        orlo_test::LogCapture log;
        {
            EventStore store(DbPath());
            c.touch(store);
            EXPECT_EQ(AllData(store), (std::vector<std::string>{"after"}));
        }
        EXPECT_TRUE(log.contains("event store damaged")) << log.text().toStdString();
        EXPECT_EQ(QDir(dir_.path() + "/event").entryList({"event.db.corrupt-*"}, QDir::Files).size(), 1);
        EventStore reopened(DbPath());
        EXPECT_EQ(AllData(reopened), (std::vector<std::string>{"after"}));
    }
}

// Another process holding the file (a backup tool, a viewer) is waited for; what it keeps
// out stays in memory and goes in once the file is free.
TEST_F(EventStoreTest, LockedStoreKeepsEventsUntilItIsFree) {
    EventStore store(DbPath(), 50);
    store.AddRecord("first");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO events(data) VALUES('theirs');", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    orlo_test::LogCapture log;
    store.AddRecord("second");
    store.AddRecord("third");
    EXPECT_EQ(store.PendingCount(), 2u);
    EXPECT_TRUE(log.contains(QStringLiteral("failed to execute add_stmt: %1").arg(SQLITE_BUSY)))
        << log.text().toStdString();
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store.RecordCount(), 3);
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(AllData(store), (std::vector<std::string>{"first", "second", "third"}));
}

// An events table the store cannot use is kept under another name, and a new one made.
TEST_F(EventStoreTest, TableOfAnotherShapeIsRenamedOutOfTheWay) {
    const char* const kShapes[] = {
        "CREATE TABLE events(id INTEGER PRIMARY KEY, body BLOB, extra TEXT NOT NULL);",
        "CREATE TABLE events(id TEXT PRIMARY KEY, data TEXT);",
        "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, data TEXT NOT NULL, seen INTEGER NOT NULL);",
    };
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        QDir(dir_.path() + "/event").removeRecursively();
        QDir().mkpath(dir_.path() + "/event");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, shape, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        orlo_test::LogCapture log;
        EventStore store(DbPath());
        store.AddRecord("kept");
        EXPECT_EQ(AllData(store), (std::vector<std::string>{"kept"}));
        EXPECT_TRUE(log.contains("had an events table of another shape; renamed to events_aside_"))
            << log.text().toStdString();
        EXPECT_EQ(QueryText(store, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'events_aside_%';"), "1");
    }
}

}  // namespace
