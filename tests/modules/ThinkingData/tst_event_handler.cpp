// The event queue with its retry store, sending through the real analytics client to a
// loopback service: ordering of events and flushes, what is stored and re-sent, the drain
// at exit, and the client as the program sets it up.
#include "modules/ThinkingData/event_handler.h"

#include "analytics_body.h"
#include "analytics_server.h"
#include "log_capture.h"
#include "sql_trace.h"
#include "store_gate.h"
#include "store_tampering.h"
#include "wait_until.h"

#include "modules/ThinkingData/analytics_environment.h"
#include "modules/ThinkingData/system.h"
#include "settings/app_settings.h"
#include "utilities/helper/helper.h"

#include "td_client.h"

#include <thinkingdata/thinkingdata.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>

namespace {

using orlo_test::AnalyticsServer;
using thinkingdata::PropertiesNode;
using thinkingdata::ThinkingAnalyticsAPI;
using Webcam::EventHandler;
using Webcam::StoredEvent;

const char kProject[] = "00112233445566778899aabbccddeeff";

thinkingdata::PropertiesNode Sequence(int n) {
    PropertiesNode props;
    props.SetInt("seq", n);
    return props;
}

// The event name and "seq" of a posted body, e.g. "e7#7".
std::string EventOf(const std::string& body) {
    static const std::regex kName("\"#event_name\":\"([^\"]*)\"");
    static const std::regex kSeq("\"seq\":(\\d+)");
    const std::string json = orlo_test::DecodeBody(body);
    std::smatch name;
    std::smatch seq;
    if (!std::regex_search(json, name, kName)) return "?";
    return name[1].str() + (std::regex_search(json, seq, kSeq) ? "#" + seq[1].str() : "");
}

std::vector<std::string> EventsOf(const std::vector<AnalyticsServer::Request>& requests) {
    std::vector<std::string> events;
    for (const auto& request : requests) events.push_back(EventOf(request.body));
    return events;
}

// The handler as the reporter runs it: on a thread of its own, its loop started by the thread.
class Worker {
public:
    explicit Worker(int storeBusyTimeoutMs = Webcam::EventStore::kBusyTimeoutMs)
        : handler(std::make_unique<EventHandler>(nullptr, storeBusyTimeoutMs)) {}
    ~Worker() {
        if (thread.isRunning()) Stop();
    }
    void Start() {
        handler->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, handler.get(), &EventHandler::run);
        thread.start();
    }
    void Stop() {
        handler->Stop();
        handler->WaitFinished();
        thread.quit();
        thread.wait();
    }

    std::unique_ptr<EventHandler> handler;
    QThread thread;
};

class EventHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        thinkingdata::internal::ResetClientForTesting();
        Webcam::ConnectAnalyticsKit();
        // Each case starts from an empty store at the program's own path.
        const QString db = Webcam::AppSettings::Instance()->GetEventDbPath();
        for (const char* suffix : {"", "-wal", "-shm", ".pending"}) QFile::remove(db + QLatin1String(suffix));
        worker_ = std::make_unique<Worker>();
    }
    void TearDown() override {
        worker_.reset();
        thinkingdata::internal::ResetClientForTesting();
    }

    void InitClient() {
        ThinkingAnalyticsAPI::Init(server_.url(), kProject, "");
        ThinkingAnalyticsAPI::Login(Webcam::Helper::GetHostId().toStdString(), server_.url(), kProject);
    }
    EventHandler& handler() { return *worker_->handler; }
    void Flush() { handler().PostEvent("", PropertiesNode()); }
    void Store(const std::vector<std::string>& bodies) {
        for (const std::string& body : bodies) handler().AddRecord(body);
    }

    AnalyticsServer server_;
    std::unique_ptr<Worker> worker_;
};

TEST_F(EventHandlerTest, EventPostedAfterAFlushRequestCancelsTheFlush) {
    InitClient();
    Store({"stored-1", "stored-2"});
    Flush();
    handler().PostEvent("e", Sequence(1));
    worker_->Start();
    ASSERT_TRUE(server_.WaitForRequests(1));
    worker_->Stop();
    EXPECT_EQ(EventsOf(server_.Requests()), (std::vector<std::string>{"e#1"}));
    EXPECT_EQ(handler().RecordCount(), 2);
}

TEST_F(EventHandlerTest, FlushReadsTenRowsAtATime) {
    InitClient();
    const struct {
        int stored;
        const char* select;
    } cases[] = {{10, "SELECT * FROM events;"}, {11, "SELECT * FROM  events limit 10;"}};
    for (const auto& c : cases) {
        worker_ = std::make_unique<Worker>();  // a fresh handler on the same store
        std::vector<std::string> bodies;
        for (int i = 0; i < c.stored; ++i) bodies.push_back("body-" + std::to_string(i));
        Store(bodies);
        orlo_test::SqlTrace trace(handler().store());
        server_.SetResponder(nullptr);
        const std::size_t before = server_.Requests().size();
        worker_->Start();
        Flush();
        ASSERT_TRUE(server_.WaitForRequests(before + 10));
        worker_->Stop();
        EXPECT_TRUE(trace.Ran(c.select)) << c.stored;
        EXPECT_EQ(handler().RecordCount(), c.stored - 10);
        EXPECT_EQ(server_.Requests().size(), before + 10);
    }
}

TEST_F(EventHandlerTest, FlushDeletesExactlyTheAcceptedRows) {
    InitClient();
    Store({"a", "b", "c"});
    server_.SetResponder([](const AnalyticsServer::Request& request) {
        return AnalyticsServer::Reply{request.body == "b" ? 500 : 200, ""};
    });
    orlo_test::SqlTrace trace(handler().store());
    worker_->Start();
    Flush();
    ASSERT_TRUE(server_.WaitForRequests(3));
    worker_->Stop();
    EXPECT_TRUE(trace.Ran("DELETE FROM events WHERE id in (1, 3)"));
    const std::vector<StoredEvent> rows = handler().GetRecords();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[0].data, "b");
}

TEST_F(EventHandlerTest, FlushWithoutAcceptedRowsDeletesNothing) {
    InitClient();
    Store({"a", "b"});
    server_.SetResponder([](const AnalyticsServer::Request&) { return AnalyticsServer::Reply{500, ""}; });
    orlo_test::SqlTrace trace(handler().store());
    worker_->Start();
    Flush();
    ASSERT_TRUE(server_.WaitForRequests(2));
    worker_->Stop();
    EXPECT_FALSE(trace.RanStartingWith("DELETE"));
    EXPECT_EQ(handler().RecordCount(), 2);
}

TEST_F(EventHandlerTest, FlushOfAnEmptyStoreStopsAfterTheCount) {
    InitClient();
    orlo_test::SqlTrace trace(handler().store());
    worker_->Start();
    Flush();
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return trace.Ran("SELECT count(id) FROM events;"); }));
    worker_->Stop();
    EXPECT_EQ(trace.statements(), (std::vector<std::string>{"SELECT count(id) FROM events;"}));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(EventHandlerTest, RowsThatKeepFailingDoNotHoldBackYoungerRows) {
    InitClient();
    std::vector<std::string> bodies;
    for (int i = 0; i < 10; ++i) bodies.push_back("refused-" + std::to_string(i));
    bodies.push_back("good-1");
    bodies.push_back("good-2");
    Store(bodies);
    server_.SetResponder([](const AnalyticsServer::Request& request) {
        return AnalyticsServer::Reply{request.body.rfind("refused", 0) == 0 ? 500 : 200, ""};
    });
    worker_->Start();
    Flush();
    ASSERT_TRUE(server_.WaitForRequests(10));
    Flush();
    ASSERT_TRUE(server_.WaitForRequests(12));
    worker_->Stop();
    const auto requests = server_.Requests();
    EXPECT_EQ(requests[10].body, "good-1");
    EXPECT_EQ(requests[11].body, "good-2");
    EXPECT_EQ(handler().RecordCount(), 10);
}

TEST_F(EventHandlerTest, StopSendsQueuedEventsAndStoresTheRestOnceOffline) {
    orlo_test::LogCapture log;
    InitClient();
    server_.SetResponder([](const AnalyticsServer::Request&) { return AnalyticsServer::Reply{503, ""}; });
    for (int i = 1; i <= 5; ++i) handler().PostEvent("e", Sequence(i));
    handler().Stop();
    EXPECT_FALSE(handler().IsFinished());
    worker_->Start();
    worker_->Stop();
    EXPECT_TRUE(handler().IsFinished());

    // One post shows the service is away; the other four are stored without waiting on it.
    EXPECT_EQ(server_.Requests().size(), 1u);
    std::vector<std::string> stored;
    for (const StoredEvent& row : handler().GetRecords()) stored.push_back(EventOf(row.data));
    EXPECT_EQ(stored, (std::vector<std::string>{"e#1", "e#2", "e#3", "e#4", "e#5"}));
    EXPECT_EQ(log.text().count(QStringLiteral("add event data: e")), 5);
    EXPECT_TRUE(log.text().trimmed().endsWith(QStringLiteral("end event handler thread!")));
}

TEST_F(EventHandlerTest, StopWithTheServiceUpSendsEverything) {
    InitClient();
    for (int i = 1; i <= 3; ++i) handler().PostEvent("e", Sequence(i));
    worker_->Start();
    worker_->Stop();
    EXPECT_EQ(EventsOf(server_.Requests()), (std::vector<std::string>{"e#1", "e#2", "e#3"}));
    EXPECT_EQ(handler().RecordCount(), 0);
}

TEST_F(EventHandlerTest, FailedSendWithoutABodyStoresNothing) {
    orlo_test::LogCapture log;  // no Init: the client does not exist
    handler().PostEvent("lost", Sequence(1));
    worker_->Start();
    worker_->Stop();
    EXPECT_TRUE(log.contains(QStringLiteral("add event data: lost")));
    EXPECT_EQ(handler().RecordCount(), 0);
}

TEST_F(EventHandlerTest, EventsCarryThisMachineAndTagFilesStayInTheEventFolder) {
    const QString workDir = QDir::currentPath();
    QTemporaryDir cwd;
    QDir::setCurrent(cwd.path());
    InitClient();
    worker_->Start();
    handler().PostEvent("e", Sequence(1));
    ASSERT_TRUE(server_.WaitForRequests(1));
    worker_->Stop();
    QDir::setCurrent(workDir);

    const std::string json = orlo_test::DecodeBody(server_.Requests()[0].body);
    const std::string host = Webcam::Helper::GetHostId().toStdString();
    for (const std::string& member :
         {"\"#os\":\"" + Webcam::SystemTool::OSName() + "\"",
          "\"#os_version\":\"" + Webcam::SystemTool::OSVersion() + "\"", "\"#device_id\":\"" + host + "\"",
          "\"#account_id\":\"" + host + "\"", "\"#distinct_id\":\"" + host + "\"",
          std::string("\"#app_version\":\"v1.3.1\"")}) {
        EXPECT_NE(json.find(member), std::string::npos) << member << " in " << json;
    }
    EXPECT_TRUE(QDir(cwd.path()).isEmpty());
    QFile tag(Webcam::Helper::GetAppLocalDataDir() + QStringLiteral("/event/") + kProject + "_accountId_tag");
    ASSERT_TRUE(tag.open(QIODevice::ReadOnly));
    EXPECT_EQ(tag.readAll().toStdString(), host + "\n");
}

// 25 events while the service goes away for the middle ten and comes back: after the
// flushes each event has arrived exactly once and the store is empty.
TEST_F(EventHandlerTest, EveryEventArrivesOnceAcrossAnOutage) {
    InitClient();
    worker_->Start();
    for (int i = 1; i <= 7; ++i) handler().PostEvent("e", Sequence(i));
    ASSERT_TRUE(server_.WaitForRequests(7));

    server_.Stop();
    for (int i = 8; i <= 17; ++i) handler().PostEvent("e", Sequence(i));
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return handler().RecordCount() == 10; }, 20000));

    ASSERT_TRUE(server_.Restart());
    for (int i = 18; i <= 25; ++i) handler().PostEvent("e", Sequence(i));
    ASSERT_TRUE(server_.WaitForRequests(15));
    Flush();
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return handler().RecordCount() == 0; }, 20000));
    Flush();  // nothing left: no further post
    worker_->Stop();

    const std::vector<std::string> arrived = EventsOf(server_.Requests());
    ASSERT_EQ(arrived.size(), 25u);
    std::set<std::string> distinct(arrived.begin(), arrived.end());
    std::set<std::string> expected;
    for (int i = 1; i <= 25; ++i) expected.insert("e#" + std::to_string(i));
    EXPECT_EQ(distinct, expected);
    // The first seven went straight out, the eight after the outage too, then the ten stored ones.
    const std::vector<std::string> tail(arrived.begin() + 15, arrived.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"e#8", "e#9", "e#10", "e#11", "e#12", "e#13", "e#14", "e#15", "e#16", "e#17"}));
    EXPECT_EQ(handler().RecordCount(), 0);
}

}  // namespace

namespace {

// A bounded wait at exit gives up on a service that does not answer, and sees the end once
// the service answers.
TEST_F(EventHandlerTest, BoundedWaitEndsOnlyWithTheLoop) {
    InitClient();
    server_.SetHanging(true);
    worker_->Start();
    handler().PostEvent("e", Sequence(1));
    ASSERT_TRUE(server_.WaitForRequests(1));
    handler().Stop();
    EXPECT_FALSE(handler().WaitFinishedFor(50));
    server_.SetHanging(false);
    EXPECT_TRUE(handler().WaitFinishedFor(10000));
    worker_->Stop();
}

}  // namespace

namespace {

// Zeroes the page of the events table of the store at path; header and schema stay intact.
void ZeroEventsPage(const QString& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    int root = 0;
    int pageSize = 0;
    sqlite3_exec(
        db, "SELECT rootpage FROM sqlite_master WHERE name='events';",
        [](void* out, int, char** values, char**) { return *static_cast<int*>(out) = std::atoi(values[0]), 0; },
        &root, nullptr);
    sqlite3_exec(
        db, "PRAGMA page_size;",
        [](void* out, int, char** values, char**) { return *static_cast<int*>(out) = std::atoi(values[0]), 0; },
        &pageSize, nullptr);
    sqlite3_close(db);
    ASSERT_GT(root, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
    file.write(QByteArray(pageSize, '\0'));
}

// Events that could not be sent survive a store damaged inside, a table of another shape and
// a store another process holds locked for a moment: each arrives once the service is back.
TEST_F(EventHandlerTest, NoEventLostToADamagedOrLockedStore) {
    const QString db = Webcam::AppSettings::Instance()->GetEventDbPath();
    sqlite3* holder = nullptr;
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"zeroed page",
         [&] {
             Store({"old-1", "old-2"});
             worker_.reset();  // the last connection closed: everything is in the main file
             ZeroEventsPage(db);
         }},
        {"another table",
         [&] {
             worker_.reset();
             for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(db + QLatin1String(suffix));
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &other), SQLITE_OK);
             sqlite3_exec(other, "CREATE TABLE events(id INTEGER PRIMARY KEY, body BLOB NOT NULL);", nullptr,
                          nullptr, nullptr);
             sqlite3_close(other);
         }},
        {"locked",
         [&] {
             ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &holder), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; INSERT INTO events(data) VALUES('x');", nullptr,
                                    nullptr, nullptr),
                       SQLITE_OK);
         }},
    };
    InitClient();
    int sequence = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetResponder([](const AnalyticsServer::Request&) { return AnalyticsServer::Reply{500, ""}; });
        const std::size_t before = server_.Requests().size();
        c.prepare();
        if (!worker_) worker_ = std::make_unique<Worker>();
        worker_->Start();
        const int first = sequence + 1;
        for (int i = 0; i < 5; ++i) handler().PostEvent("e", Sequence(++sequence));
        ASSERT_TRUE(server_.WaitForRequests(before + 1));
        if (holder) {  // let go while the handler is storing
            sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            holder = nullptr;
        }
        ASSERT_TRUE(server_.WaitForRequests(before + 5));
        server_.SetResponder([](const AnalyticsServer::Request&) { return AnalyticsServer::Reply{200, ""}; });
        Flush();
        ASSERT_TRUE(orlo_test::WaitUntil([&] { return handler().RecordCount() == 0; }, 20000));
        worker_->Stop();
        std::set<std::string> arrived;
        const auto requests = server_.Requests();
        for (std::size_t i = before + 5; i < requests.size(); ++i) arrived.insert(EventOf(requests[i].body));
        for (int i = first; i <= sequence; ++i)
            EXPECT_EQ(arrived.count("e#" + std::to_string(i)), 1u) << "e#" << i << " lost";
        worker_ = std::make_unique<Worker>();
    }
}

}  // namespace

namespace {

// Sends flush requests until the store is empty; each flush re-sends at most ten rows.
::testing::AssertionResult FlushAll(EventHandler& handler) {
    for (int count = handler.RecordCount(); count > 0; count = handler.RecordCount()) {
        handler.PostEvent("", PropertiesNode());
        const int left = std::max(0, count - 10);
        if (!orlo_test::WaitUntil([&] { return handler.RecordCount() == left; }, 20000))
            return ::testing::AssertionFailure() << handler.RecordCount() << " rows left, " << left << " expected";
    }
    return ::testing::AssertionSuccess();
}

// How many times each event arrived in the requests from the given one on.
std::map<std::string, int> Arrivals(const std::vector<AnalyticsServer::Request>& requests, std::size_t from) {
    std::map<std::string, int> arrived;
    for (std::size_t i = from; i < requests.size(); ++i) ++arrived[EventOf(requests[i].body)];
    return arrived;
}

// A store damaged in a page that inserts do not reach (the leaf of its oldest rows) is found
// when it opens: the rows that can still be read reach the service, and so do the events of
// the session that the service first refused; only the rows of the damaged page are lost.
TEST_F(EventHandlerTest, ReadableRowsOfADamagedStoreArriveWithTheSessionsEvents) {
    InitClient();
    std::minstd_rand random(11);
    for (int i = 1; i <= 20; ++i) {
        PropertiesNode properties = Sequence(i);
        std::string noise;  // as much as a real event's properties, and as little compressible
        for (int k = 0; k < 600; ++k) noise.push_back(static_cast<char>('a' + random() % 26));
        properties.SetString("noise", noise);
        handler().AddRecord(ThinkingAnalyticsAPI::Encode("old", properties));
    }
    worker_.reset();
    const QString db = Webcam::AppSettings::Instance()->GetEventDbPath();
    const orlo_test::StorePages pages(db);
    const std::vector<int> leaves = pages.Leaves(orlo_test::StorePages::EventsRoot(db));
    ASSERT_GE(leaves.size(), 3u);
    const std::vector<std::int64_t> lost = pages.RowIds(leaves.front());
    ASSERT_FALSE(lost.empty());
    pages.Zero(leaves.front());

    orlo_test::LogCapture log;
    server_.SetResponder([](const AnalyticsServer::Request&) { return AnalyticsServer::Reply{500, ""}; });
    worker_ = std::make_unique<Worker>();
    worker_->Start();
    for (int i = 1; i <= 3; ++i) handler().PostEvent("new", Sequence(i));
    const int readable = 20 - static_cast<int>(lost.size());
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return handler().RecordCount() == readable + 3; }))
        << handler().RecordCount() << " rows";
    server_.SetResponder(nullptr);
    const std::size_t accepted = server_.Requests().size();
    ASSERT_TRUE(FlushAll(handler()));
    worker_->Stop();

    std::map<std::string, int> expected;
    for (int i = 1; i <= 20; ++i) {
        if (std::find(lost.begin(), lost.end(), i) == lost.end()) expected["old#" + std::to_string(i)] = 1;
    }
    for (int i = 1; i <= 3; ++i) expected["new#" + std::to_string(i)] = 1;
    EXPECT_EQ(Arrivals(server_.Requests(), accepted), expected);
    EXPECT_TRUE(log.contains("event store damaged (quick_check: ")) << log.text().toStdString();
}

// Another program holds the store for the whole session, so the events the service refused
// wait in memory. Released just before the exit, the last try stores them; held past the
// exit, they wait in the pending file. Either way each arrives once after the next start.
TEST_F(EventHandlerTest, NoEventLostToALockHeldThroughTheSession) {
    const QString db = Webcam::AppSettings::Instance()->GetEventDbPath();
    constexpr int kBusyMs = 50;
    InitClient();
    for (const bool heldPastExit : {false, true}) {
        SCOPED_TRACE(heldPastExit ? "held past the exit" : "released before the exit");
        worker_ = std::make_unique<Worker>(kBusyMs);
        handler().store().Open();  // the store as an earlier run left it
        orlo_test::StoreLock lock(db, false);
        ASSERT_TRUE(lock.locked());
        orlo_test::LogCapture log;
        server_.SetResponder([](const AnalyticsServer::Request&) { return AnalyticsServer::Reply{500, ""}; });
        worker_->Start();
        for (int i = 1; i <= 3; ++i) handler().PostEvent("e", Sequence(i));
        ASSERT_TRUE(orlo_test::WaitUntil([&] { return handler().store().PendingCount() == 3; }));
        if (heldPastExit) {
            handler().PostEvent("e", Sequence(4));  // queued at the exit
        } else {
            lock.Release();
        }
        worker_->Stop();
        worker_.reset();
        lock.Release();
        EXPECT_EQ(QFile::exists(db + ".pending"), heldPastExit);
        EXPECT_FALSE(log.contains("events not kept")) << log.text().toStdString();

        server_.SetResponder(nullptr);
        const std::size_t accepted = server_.Requests().size();
        worker_ = std::make_unique<Worker>(kBusyMs);
        worker_->Start();
        ASSERT_TRUE(FlushAll(handler()));
        worker_->Stop();
        std::map<std::string, int> expected;
        for (int i = 1; i <= (heldPastExit ? 4 : 3); ++i) expected["e#" + std::to_string(i)] = 1;
        EXPECT_EQ(Arrivals(server_.Requests(), accepted), expected);
        EXPECT_FALSE(QFile::exists(db + ".pending"));
    }
}

}  // namespace

namespace {

// The exit comes while the rows of a large damaged store are being carried at the loop's
// start: the loop ends without carrying the rest, the events queued meanwhile are stored, and
// the next start carries the rest; each readable row is in the store once.
TEST_F(EventHandlerTest, StopDuringACarryEndsTheLoopAndTheNextStartFinishesIt) {
    using orlo_test::StoreGate;
    const QString db = Webcam::AppSettings::Instance()->GetEventDbPath();
    const QString folder = QFileInfo(db).absolutePath();
    QDir().mkpath(folder);
    for (const QString& name : QDir(folder).entryList({"event.db.c*"}, QDir::Files)) QDir(folder).remove(name);
    const orlo_test::DamagedStore damaged =
        orlo_test::DamagedStore::Make(db, int(2 * Webcam::EventStore::kCarryBatchRows + 700));
    ASSERT_FALSE(damaged.lost.empty());
    InitClient();
    server_.SetResponder([](const AnalyticsServer::Request&) { return AnalyticsServer::Reply{500, ""}; });
    orlo_test::LogCapture log;
    StoreGate::Arm(StoreGate::Point::CarryCommitted, StoreGate::Action::Hold, 1);
    worker_->Start();
    ASSERT_TRUE(StoreGate::WaitHeld(60000));
    handler().PostEvent("queued", Sequence(1));
    handler().Stop();
    StoreGate::Disarm();
    ASSERT_TRUE(handler().WaitFinishedFor(60000));
    worker_->Stop();
    EXPECT_TRUE(log.contains(QStringLiteral("stopped for the exit after %1 events").arg(Webcam::EventStore::kCarryBatchRows)))
        << log.text().toStdString();
    EXPECT_FALSE(log.contains("starting a new one with the")) << "the carry had not finished";
    EXPECT_EQ(QDir(folder).entryList({"event.db.carrying-*[0-9]"}, QDir::Files).size(), 1);

    worker_ = std::make_unique<Worker>();
    worker_->Start();
    handler().RecordCount();  // waits for the store's set-up
    worker_->Stop();
    worker_.reset();
    const std::vector<std::string> bodies = orlo_test::BodiesIn(db);
    ASSERT_GT(bodies.size(), Webcam::EventStore::kCarryBatchRows);
    // The first batch, then what was queued at the exit, then the rest of the carry.
    std::vector<std::string> carried(bodies.begin(), bodies.begin() + Webcam::EventStore::kCarryBatchRows);
    carried.insert(carried.end(), bodies.begin() + Webcam::EventStore::kCarryBatchRows + 1, bodies.end());
    EXPECT_TRUE(carried == damaged.readable) << bodies.size() << " rows for " << damaged.readable.size();
    EXPECT_EQ(EventOf(bodies[Webcam::EventStore::kCarryBatchRows]), "queued#1");
    EXPECT_TRUE(log.contains(QStringLiteral("starting a new one with the %1 events that could still be read")
                                 .arg(damaged.readable.size())))
        << log.text().toStdString();
    worker_ = std::make_unique<Worker>();
}

}  // namespace
