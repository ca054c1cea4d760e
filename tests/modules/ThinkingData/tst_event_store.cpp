// The retry store on real SQLite files: set-up, what survives a restart, the read window,
// and the failures a disk or a damaged file can cause.
#include "modules/ThinkingData/event_store.h"

#include "log_capture.h"
#include "sql_trace.h"
#include "store_tampering.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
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
    EXPECT_FALSE(QFile::exists(DbPath())) << "made by Open, on the owner's worker thread";
    store.Open();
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

// A store damaged inside (intact header, zeroed page of the events table) is found when it
// opens: it is set aside and the bodies go into a new one.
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

// Every body of the store, in id order, read on the store's own connection.
std::vector<std::string> AllBodies(EventStore& store) {
    std::vector<std::string> bodies;
    store.RecordCount();  // adds what waits in memory
    store.WithConnection([&](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT data FROM events ORDER BY id;", -1, &statement, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(statement) == SQLITE_ROW)
            bodies.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    });
    return bodies;
}

// "row-7" for the body "row-7-...": failures name the rows, not their long bodies.
std::vector<std::string> Labels(const std::vector<std::string>& bodies) {
    std::vector<std::string> labels;
    for (const std::string& body : bodies) labels.push_back(body.substr(0, body.find('-', body.find('-') + 1)));
    return labels;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FilesLike(const QString& dir, const QString& pattern) {
    return QDir(dir).entryList({pattern}, QDir::Files);
}

// Damage that inserts do not reach (a leaf of old rows, the newest leaf, an overflow page of
// one long row, the root) is found when the store opens, or by a later statement when it
// comes while the store is open. The damaged file is kept as it was, and the new store gets
// every row that could still be read, in order, before the bodies that come after.
TEST_F(EventStoreTest, DamagedStoreKeepsEveryRowThatCanStillBeRead) {
    enum Where { OldestLeaf, NewestLeaf, OverflowOfRow7, Root };
    const struct {
        const char* name;
        Where where;
        bool whileOpen;
    } cases[] = {
        {"oldest leaf", OldestLeaf, false},
        {"newest leaf", NewestLeaf, false},
        {"overflow page", OverflowOfRow7, false},
        {"root page", Root, false},
        {"oldest leaf, while open", OldestLeaf, true},
    };
    const QString folder = dir_.path() + QStringLiteral("/event");
    std::vector<std::string> bodies;
    std::minstd_rand random(7);
    for (int i = 1; i <= 20; ++i) {
        std::string body = "row-" + std::to_string(i) + "-";
        // Encoded bodies are Base64 text; one of them runs over two more pages.
        const int length = i == 7 ? 9000 : 600;
        while (int(body.size()) < length) {
            if (i == 7 && body.size() == 2000) body += "-inside-row-7-";
            body.push_back("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/"[random() % 54]);
        }
        bodies.push_back(body);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        {
            EventStore store(DbPath());
            for (const std::string& body : bodies) store.AddRecord(body);
        }
        const int root = orlo_test::StorePages::EventsRoot(DbPath());
        const orlo_test::StorePages pages(DbPath());
        const std::vector<int> leaves = pages.Leaves(root);
        ASSERT_GE(leaves.size(), 3u);
        int page = root;
        std::vector<std::int64_t> lost;
        switch (c.where) {
            case OldestLeaf:
                page = leaves.front();
                lost = pages.RowIds(page);
                break;
            case NewestLeaf:
                page = leaves.back();
                lost = pages.RowIds(page);
                break;
            case OverflowOfRow7:
                page = pages.PageHolding("-inside-row-7-");
                lost = {7};
                break;
            case Root:
                for (int id = 1; id <= 20; ++id) lost.push_back(id);
                break;
        }
        ASSERT_GT(page, 0);
        ASSERT_FALSE(lost.empty());
        std::vector<std::string> readable;
        for (int id = 1; id <= 20; ++id) {
            if (std::find(lost.begin(), lost.end(), id) == lost.end()) readable.push_back(bodies[id - 1]);
        }

        orlo_test::LogCapture log;
        QByteArray damaged;
        {
            std::unique_ptr<EventStore> store;
            if (c.whileOpen) {
                store = std::make_unique<EventStore>(DbPath());
                store->Open();
                pages.Zero(page);
                // The connection would otherwise go on reading the page from its cache.
                store->WithConnection([](sqlite3* db) { sqlite3_db_release_memory(db); });
                damaged = FileBytes(DbPath());
                EXPECT_EQ(store->RecordCount(), 0);
            } else {
                pages.Zero(page);
                damaged = FileBytes(DbPath());
                store = std::make_unique<EventStore>(DbPath());
            }
            store->AddRecord("after");
            readable.push_back("after");
            EXPECT_EQ(Labels(AllBodies(*store)), Labels(readable));
        }
        EXPECT_TRUE(log.contains("event store damaged")) << log.text().toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("starting a new one with the %1 events that could still be read")
                                     .arg(readable.size() - 1)))
            << log.text().toStdString();
        const QStringList aside = FilesLike(folder, "event.db.corrupt-*");
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        EXPECT_TRUE(FileBytes(folder + "/" + aside.first()) == damaged) << "the damaged file is kept as it was";

        EventStore reopened(DbPath());
        EXPECT_EQ(Labels(AllBodies(reopened)), Labels(readable));
        EXPECT_EQ(FilesLike(folder, "event.db.corrupt-*").size(), 1);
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

// A lock held past the exit: the waiting bodies go to the pending file beside the store,
// readable by the user alone; a start that finds the store still locked keeps them there with
// its own, and the first start that finds it free adds them all in order and removes the file.
TEST_F(EventStoreTest, LockHeldPastTheExitKeepsEventsInThePendingFile) {
    const QString pending = DbPath() + QStringLiteral(".pending");
    for (const bool exclusiveMode : {false, true}) {
        SCOPED_TRACE(exclusiveMode ? "store locked before it opens" : "inserts locked out");
        QDir(dir_.path() + "/event").removeRecursively();
        { EventStore(DbPath()).AddRecord("first"); }
        {
            orlo_test::StoreLock holder(DbPath(), exclusiveMode);
            ASSERT_TRUE(holder.locked());
            orlo_test::LogCapture log;
            {
                EventStore store(DbPath(), 50);
                store.AddRecord("second");
                store.AddRecord("third");
                EXPECT_EQ(store.PendingCount(), 2u);
            }
            EXPECT_TRUE(log.contains("stayed locked; 2 events kept in " + pending)) << log.text().toStdString();
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                              QFile::WriteOther;
            EXPECT_EQ(QFileInfo(pending).permissions() & others, QFile::Permissions());
            {
                EventStore store(DbPath(), 50);
                store.AddRecord("fourth");
                EXPECT_EQ(store.PendingCount(), 3u);
            }
            EXPECT_TRUE(log.contains("stayed locked; 3 events kept in " + pending)) << log.text().toStdString();
        }
        orlo_test::LogCapture log;
        EventStore store(DbPath());
        EXPECT_EQ(store.PendingCount(), 0u);
        EXPECT_FALSE(QFile::exists(pending));
        EXPECT_TRUE(log.contains("adding 3 events kept at the last exit from " + pending)) << log.text().toStdString();
        EXPECT_EQ(AllBodies(store), (std::vector<std::string>{"first", "second", "third", "fourth"}));
    }
}

// A pending file damaged after it was written (cut short, a changed byte, another file in its
// place) is set aside with a line saying what was wrong; the events it still holds whole and
// the store's own rows are kept.
TEST_F(EventStoreTest, DamagedPendingFileCostsOnlyTheDamagedEvents) {
    const QString pending = DbPath() + QStringLiteral(".pending");
    using Bodies = std::vector<std::string>;
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
        Bodies kept;
    } cases[] = {
        {"cut inside the third event", [](QByteArray& b) { b.truncate(b.indexOf("pending-3") + 3); },
         {"pending-1", "pending-2"}},
        {"cut before the end mark", [](QByteArray& b) { b.truncate(b.lastIndexOf("end ")); },
         {"pending-1", "pending-2", "pending-3", "pending-4"}},
        {"a changed byte in the second event", [](QByteArray& b) { b[b.indexOf("pending-2") + 8] = 'X'; },
         {"pending-1", "pending-3", "pending-4"}},
        {"a changed length of the second event",
         [](QByteArray& b) { b[b.lastIndexOf('\n', b.indexOf("pending-2") - 2) + 1] = '7'; }, {"pending-1"}},
        {"another header", [](QByteArray& b) { b[0] = 'X'; }, {}},
        {"empty", [](QByteArray& b) { b.clear(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path() + "/event").removeRecursively();
        { EventStore(DbPath()).AddRecord("stored"); }
        {
            orlo_test::StoreLock holder(DbPath(), false);
            EventStore store(DbPath(), 50);
            for (int i = 1; i <= 4; ++i) store.AddRecord("pending-" + std::to_string(i));
        }
        QByteArray bytes = FileBytes(pending);
        ASSERT_TRUE(bytes.contains("pending-4"));
        c.damage(bytes);
        {
            QFile file(pending);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        orlo_test::LogCapture log;
        EventStore store(DbPath());
        Bodies expected{"stored"};
        expected.insert(expected.end(), c.kept.begin(), c.kept.end());
        EXPECT_EQ(AllBodies(store), expected);
        EXPECT_TRUE(log.contains(QStringLiteral("pending events file %1 ").arg(pending)) &&
                    log.contains(QStringLiteral("%1 events read from it, set aside as ").arg(c.kept.size())))
            << log.text().toStdString();
        EXPECT_FALSE(QFile::exists(pending));
        const QStringList aside = FilesLike(dir_.path() + "/event", "event.db.pending.corrupt-*");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(FileBytes(dir_.path() + "/event/" + aside.first()) == bytes);
    }
}

// Every way the file can be cut short or have one byte changed is noticed; what is read is
// always whole events in their order, and a cut loses only the events from the cut on.
TEST(PendingEventsFileTest, EveryCutAndChangedByteIsNoticed) {
    QTemporaryDir dir;
    const Webcam::PendingEventsFile file(dir.filePath(QStringLiteral("event.db.pending")));
    const std::vector<std::string> bodies{"first", "two words\nand a line", std::string(5000, 'x'),
                                          std::string("\0\xff binary", 9), "last"};
    ASSERT_EQ(file.Write(bodies), QString());
    const Webcam::PendingEventsFile::Contents whole = file.Read();
    EXPECT_EQ(whole.damage, QString());
    EXPECT_EQ(whole.bodies, bodies);
    const QByteArray bytes = FileBytes(file.path());

    const auto inOrder = [&](const std::vector<std::string>& read) {
        auto next = bodies.begin();
        for (const std::string& body : read) {
            next = std::find(next, bodies.end(), body);
            if (next == bodies.end()) return false;
            ++next;
        }
        return true;
    };
    std::size_t keptBefore = 0;
    for (int cut = 0; cut < bytes.size(); ++cut) {
        const Webcam::PendingEventsFile::Contents read = Webcam::PendingEventsFile::Parse(bytes.left(cut));
        ASSERT_FALSE(read.damage.isEmpty()) << "cut at " << cut;
        ASSERT_TRUE(std::equal(read.bodies.begin(), read.bodies.end(), bodies.begin())) << "cut at " << cut;
        ASSERT_GE(read.bodies.size(), keptBefore) << "cut at " << cut;
        keptBefore = read.bodies.size();
    }
    EXPECT_EQ(keptBefore, bodies.size()) << "a cut in the end mark keeps every event";
    for (int at = 0; at < bytes.size(); ++at) {
        QByteArray changed = bytes;
        changed[at] = char(changed[at] ^ 0x01);
        const Webcam::PendingEventsFile::Contents read = Webcam::PendingEventsFile::Parse(changed);
        ASSERT_FALSE(read.damage.isEmpty()) << "byte " << at;
        ASSERT_TRUE(inOrder(read.bodies)) << "byte " << at;
    }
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
