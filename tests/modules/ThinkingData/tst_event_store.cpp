// The retry store on real SQLite files: set-up, what survives a restart, the read window,
// and the failures a disk or a damaged file can cause.
#include "modules/ThinkingData/event_store.h"

#include "log_capture.h"
#include "sql_trace.h"
#include "store_gate.h"
#include "store_tampering.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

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

// The level letter of the first log line that contains text; 0 when none does.
char LevelOf(const orlo_test::LogCapture& log, const QString& text) {
    static const QRegularExpression kRecord(QStringLiteral(R"(^\[[^\]]+\]\s+\d+\s+\d+\s+([VIWE])\s)"));
    for (const QString& line : log.text().split(QLatin1Char('\n'))) {
        if (!line.contains(text)) continue;
        const QRegularExpressionMatch match = kRecord.match(line);
        return match.hasMatch() ? match.captured(1).at(0).toLatin1() : '?';
    }
    return 0;
}

// The events of the session that a store which cannot be opened does not keep are counted,
// and the count is a warning, not only the open's own Verbose line.
TEST_F(EventStoreTest, UnopenableStoreWarnsHowManyEventsAreNotKept) {
    orlo_test::LogCapture log;
    QFile blocker(dir_.path() + QStringLiteral("/event"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        EventStore store(DbPath());
        for (const char* body : {"lost-1", "lost-2", "lost-3"}) store.AddRecord(body);
        EXPECT_EQ(store.RecordCount(), 0);
        EXPECT_TRUE(store.GetRecords().empty());
        store.DelRecords({1});
    }
    EXPECT_TRUE(log.contains(QStringLiteral("failed to open database: ")));
    EXPECT_EQ(LevelOf(log, QStringLiteral("could not be opened; 3 events of this session not kept")), 'W')
        << log.text().toStdString();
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


// What stands in place of the pending file and is no regular file (a FIFO, a directory, a
// link to a device or to nowhere) or is too large is set aside unread: the open goes on at
// once, and the store's rows and the session's events are kept.
TEST_F(EventStoreTest, PendingFileOfAnotherKindIsSetAsideUnread) {
    const QString pending = DbPath() + QStringLiteral(".pending");
    const QByteArray name = QFile::encodeName(pending);
    const struct {
        const char* name;
        std::function<bool()> make;
        const char* damage;
        mode_t kind;  // of what is set aside
    } cases[] = {
        {"FIFO", [&] { return ::mkfifo(name.constData(), 0600) == 0; }, "is a FIFO, not a regular file", S_IFIFO},
        {"directory", [&] { return QDir().mkpath(pending); }, "is a directory, not a regular file", S_IFDIR},
        {"link to a device", [&] { return ::symlink("/dev/zero", name.constData()) == 0; },
         "is a symbolic link, not a regular file", S_IFLNK},
        {"link to nowhere", [&] { return ::symlink("/nonexistent/pending", name.constData()) == 0; },
         "is a symbolic link, not a regular file", S_IFLNK},
        {"larger than the bound",
         [&] {
             QFile big(pending);  // sparse: no disk is spent on it
             return big.open(QIODevice::WriteOnly) && big.resize(Webcam::PendingEventsFile::kMaxFileBytes + 1);
         },
         "is too large", S_IFREG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path() + "/event").removeRecursively();
        { EventStore(DbPath()).AddRecord("stored"); }
        ASSERT_TRUE(c.make());
        orlo_test::LogCapture log;
        {
            EventStore store(DbPath());
            store.Open();
            store.AddRecord("after");
            EXPECT_EQ(AllBodies(store), (std::vector<std::string>{"stored", "after"}));
        }
        EXPECT_TRUE(log.contains(QStringLiteral("pending events file %1 %2").arg(pending, c.damage)) &&
                    log.contains(QStringLiteral("0 events read from it, set aside as ")))
            << log.text().toStdString();
        struct stat info {};
        EXPECT_NE(::lstat(name.constData(), &info), 0) << "nothing is left in its place";
        const QStringList aside = QDir(dir_.path() + "/event")
                                      .entryList({"event.db.pending.corrupt-*"}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        ASSERT_EQ(::lstat(QFile::encodeName(dir_.path() + "/event/" + aside.first()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.kind) << "set aside as it was";
    }
}

// A store locked through a whole session keeps the session's events in memory, up to a bound.
// When the bound drops events that came from the pending file, the line that removes the file
// says so, instead of calling them stored.
TEST_F(EventStoreTest, PendingEventsDroppedByTheBoundAreNotCalledStored) {
    const QString pending = DbPath() + QStringLiteral(".pending");
    { EventStore(DbPath()).AddRecord("stored"); }
    ASSERT_EQ(Webcam::PendingEventsFile(pending).Write({"kept-1", "kept-2", "kept-3", "kept-4", "kept-5"}), QString());
    orlo_test::LogCapture log;
    orlo_test::StoreLock holder(DbPath(), false);
    ASSERT_TRUE(holder.locked());
    EventStore store(DbPath(), 0);  // a lock is not waited for
    std::vector<std::string> session;
    for (std::size_t i = 0; i < EventStore::kMaxPending - 2; ++i) session.push_back("session-" + std::to_string(i));
    for (const std::string& body : session) store.AddRecord(body);
    EXPECT_EQ(store.PendingCount(), EventStore::kMaxPending);
    holder.Release();
    std::vector<std::string> expected{"stored", "kept-4", "kept-5"};
    expected.insert(expected.end(), session.begin(), session.end());
    EXPECT_EQ(AllBodies(store), expected);
    EXPECT_FALSE(QFile::exists(pending));
    EXPECT_FALSE(log.contains("events kept at the last exit are in the event store")) << log.text().toStdString();
    EXPECT_EQ(LevelOf(log, QStringLiteral("3 events kept at the last exit in %1 were dropped, the others are in the "
                                          "event store; removed the file")
                               .arg(pending)),
              'W')
        << log.text().toStdString();
}

// While the service cannot be reached the store grows; past its bound the oldest rows go,
// down to a little below the bound, with a warning that says how many. The bound holds for
// inserts and for a store that is already past it when it opens.
TEST_F(EventStoreTest, RowBoundDropsTheOldestWithAWarning) {
    constexpr int kBound = 200;
    const auto labels = [](int first, int last) {
        std::vector<std::string> bodies;
        for (int i = first; i <= last; ++i) bodies.push_back("row-" + std::to_string(i));
        return bodies;
    };
    {
        orlo_test::LogCapture log;
        EventStore store(DbPath(), EventStore::kBusyTimeoutMs, kBound);
        for (const std::string& body : labels(1, kBound)) store.AddRecord(body);
        EXPECT_FALSE(log.contains("oldest")) << "at the bound nothing goes";
        store.AddRecord("row-" + std::to_string(kBound + 1));
        EXPECT_EQ(AllBodies(store), labels(4, kBound + 1));
        EXPECT_EQ(LevelOf(log, QStringLiteral("held more than %1 events; dropped the 3 oldest").arg(kBound)), 'W')
            << log.text().toStdString();
    }
    orlo_test::LogCapture log;
    EventStore smaller(DbPath(), EventStore::kBusyTimeoutMs, 100);
    smaller.Open();
    EXPECT_TRUE(log.contains("held more than 100 events; dropped the 99 oldest")) << log.text().toStdString();
    EXPECT_EQ(AllBodies(smaller), labels(103, kBound + 1));
}

// A check that fails for a reason other than damage (the disk, the memory) keeps the store as
// it is: its rows stay where they are and it takes the session's events.
TEST_F(EventStoreTest, CheckThatFailsWithoutDamageKeepsTheStore) {
    using orlo_test::FailingCheck;
    const struct {
        const char* name;
        FailingCheck::Fault fault;
    } cases[] = {{"disk", FailingCheck::Fault::Disk}, {"memory", FailingCheck::Fault::Memory}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path() + "/event").removeRecursively();
        std::vector<std::string> bodies;
        {
            EventStore store(DbPath());
            for (int i = 1; i <= 40; ++i) {
                bodies.push_back("row-" + std::to_string(i) + std::string(2000, 'x'));
                store.AddRecord(bodies.back());
            }
        }
        orlo_test::LogCapture log;
        {
            const FailingCheck failing(c.fault);
            const int before = FailingCheck::failedChecks();
            EventStore store(DbPath());
            store.Open();
            EXPECT_EQ(FailingCheck::failedChecks(), before + 1);
            store.AddRecord("session");
            bodies.push_back("session");
        }
        EventStore store(DbPath());
        store.AddRecord("after");
        bodies.push_back("after");
        EXPECT_EQ(AllBodies(store), bodies);
        EXPECT_EQ(LevelOf(log, QStringLiteral("could not be checked (quick_check: ")), 'W') << log.text().toStdString();
        EXPECT_FALSE(log.contains("event store damaged")) << log.text().toStdString();
        EXPECT_TRUE(FilesLike(dir_.path() + "/event", "event.db.c*").isEmpty());
    }
}

// A kill while a damaged store's rows are carried (inside a batch, after one, after the last
// one but before the set-aside file gets its final name): the next open carries what is
// missing, and the store ends with every readable row once, in order.
TEST_F(EventStoreTest, KillDuringTheCarryLosesNoRowAndStoresNoneTwice) {
    const QString folder = dir_.path() + QStringLiteral("/event");
    const char* const kGates[] = {"carry-committing:kill:2", "carry-committed:kill:1", "carry-done:kill"};
    for (const char* gate : kGates) {
        SCOPED_TRACE(gate);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const orlo_test::DamagedStore damaged =
            orlo_test::DamagedStore::Make(DbPath(), int(2 * EventStore::kCarryBatchRows + 700));
        ASSERT_FALSE(damaged.lost.empty());

        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORLO_TEST_STORE_GATE"), QLatin1String(gate));
        helper.setProcessEnvironment(env);
        helper.setProcessChannelMode(QProcess::MergedChannels);
        helper.start(QStringLiteral(EVENT_STORE_HELPER), {DbPath()});
        ASSERT_TRUE(helper.waitForFinished(120000));
        const QString output = QString::fromUtf8(helper.readAll());
        ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << output.toStdString();
        ASSERT_TRUE(output.contains("store gate: killed")) << output.toStdString();
        // The file itself, not its journal and index.
        ASSERT_EQ(FilesLike(folder, "event.db.carrying-*[0-9]").size(), 1) << "the kill came during the carry";

        orlo_test::LogCapture log;
        EventStore store(DbPath());
        EXPECT_TRUE(Labels(AllBodies(store)) == Labels(damaged.readable)) << AllBodies(store).size() << " rows";
        EXPECT_TRUE(FilesLike(folder, "event.db.carrying-*").isEmpty());
        EXPECT_EQ(FilesLike(folder, "event.db.corrupt-*[0-9]").size(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("starting a new one with the %1 events that could still be read")
                                     .arg(damaged.readable.size())))
            << log.text().toStdString();
        EXPECT_EQ(QueryText(store, "SELECT count(*) FROM carried;"), "0") << "no record of it is left";
    }
}

}  // namespace
