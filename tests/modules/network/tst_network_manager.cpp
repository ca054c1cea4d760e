// The upgrade-service client against loopback servers: the requests it sends, how it reads
// the answers, its time limits, the download and the address rules.
#include "modules/network/network_manager.h"

#include "camera/camera_zenta.h"
#include "controller/camera_controller.h"
#include "log_capture.h"
#include "modules/ThinkingData/data_reporter.h"
#include "modules/develop/develop_model.h"
#include "modules/network/client_upgrade_task.h"
#include "modules/network/firmware_upgrade_task.h"
#include "settings/app_settings.h"
#include "settled_controller.h"
#include "sim_camera_fixture.h"
#include "upgrade_server.h"
#include "utilities/helper/helper.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

#include <zlib.h>

namespace {

using orlo_test::LogCapture;
using orlo_test::UpgradeServer;
using orlo_test::WaitUntil;
using Webcam::AppSettings;
using Webcam::NetWorkManager;
using Webcam::RequestOptions;
using Webcam::UpgradeInfo;

// The authority the program trusts besides the system's, set before the client first runs.
class TrustedAuthority : public ::testing::Environment {
public:
    // One authority serves the whole process, built on first use: SetUp writes its certificate
    // out, and the TLS test at the end signs a server with the same object. Two separate instances
    // would make that server a stranger to the program.
    static orlo_test::TestCertificateAuthority& ca() {
        static orlo_test::TestCertificateAuthority authority;
        return authority;
    }
    // GoogleTest runs this ahead of every test in the program, and a fatal failure here stops the
    // tests from running at all, so none of them starts without the certificate in place.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString pem = dir_.filePath(QStringLiteral("ca.pem"));
        ASSERT_TRUE(ca().WriteCaPem(pem));
        qputenv("ORLO_EXTRA_CA_FILE", pem.toLocal8Bit());
    }

private:
    // A member, not a local in SetUp: the directory and the PEM file in it are removed with this
    // object, so they have to last as long as the environment does.
    QTemporaryDir dir_;
};
// Registering through a namespace-scope variable gets the environment in during static
// initialization, before the tests are run. GoogleTest takes ownership of the object, so it must
// not be deleted here.
const auto* const kTrusted = ::testing::AddGlobalTestEnvironment(new TrustedAuthority);

// What the callback of a check leaves behind. The count is kept beside the answer so that a test
// can tell one call from two, not just see that some answer came.
struct CheckResult {
    int calls = 0;
    UpgradeInfo info;
};

// Points the client at a loopback server of its own and puts the process-wide settings back before
// each test. Tests may therefore change the limits, the size cap, the language or the server
// switch without undoing it, provided they use this fixture or one derived from it.
class NetWorkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test has a new server_, so the address has to be handed over again each time.
        qputenv("ORLO_UPGRADE_API_BASE", server_.base().toUtf8());
        // The test of the server switch sets this variable to a server that is gone once that test
        // ends.
        qunsetenv("ORLO_UPGRADE_API_TEST_BASE");
        Webcam::Develop::Instance()->setUseTestServer(false);
        AppSettings::Instance()->setCurLanguage(QStringLiteral("English"));
        // The limits and the cap are static in the client. Without this, the 300 set by the time
        // limit test and the 1000 set by the download test would carry over into whatever runs
        // next.
        NetWorkManager::SetTimeLimits(NetWorkManager::kCheckTimeLimitMs, NetWorkManager::kDownloadTimeLimitMs);
        NetWorkManager::SetDownloadSizeCap(NetWorkManager::kDownloadSizeCap);
    }

    // One client-style check of url; waits for its answer.
    std::shared_ptr<CheckResult> Check(const QString& url) {
        // Shared with the callback, which holds its own reference: an answer that comes after the
        // wait has given up still writes into live memory.
        auto result = std::make_shared<CheckResult>();
        RequestOptions options;
        options.jsonContentType = true;
        NetWorkManager::SendCheck(url, options, "check new client return code : ", true, &guard_,
                                  [result](const UpgradeInfo& info) {
                                      ++result->calls;
                                      result->info = info;
                                  });
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a timeout the caller gets a result with calls at 0 and should check that
        // before trusting the rest.
        EXPECT_TRUE(WaitUntil([&] { return result->calls > 0; }, 10000));
        return result;
    }
    // The reply is set before the request goes out. Calls within one test share server_, so its
    // request count adds up across them.
    std::shared_ptr<CheckResult> CheckWith(const UpgradeServer::Reply& reply) {
        server_.setReply(reply);
        return Check(server_.base() + QStringLiteral("upgrade/orlo_controller_win"));
    }

    // Members are destroyed in reverse order, so guard_, the context object of the checks, goes
    // while the server still exists.
    UpgradeServer server_;
    QObject guard_;
};

TEST_F(NetWorkManagerTest, ClientCheckAsksForTheClientWithOnlyAContentType) {
    server_.setReply({200, UpgradeServer::Offer("1.4.0", server_.origin().toStdString() + "/setup", false)});
    Webcam::ClientUpgradeTask task;
    NetWorkManager::GetClientVerInfo(&task);
    // Ends as soon as either side shows life: the task has left None or the server has seen a
    // request. The wait for the version below is the one that shows the answer was read.
    ASSERT_TRUE(WaitUntil([&] { return task.state() != Webcam::ClientUpgradeTask::None || server_.count(); }));
    ASSERT_TRUE(WaitUntil([&] { return !task.updateVersion().isEmpty(); }));
    ASSERT_EQ(server_.count(), 1u);
    const UpgradeServer::Received request = server_.received()[0];
    EXPECT_EQ(request.path, "/app/v1/common/upgrade/orlo_controller_win");
    EXPECT_TRUE(request.params.empty());
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // A client check has no camera behind it, so nothing that identifies a device may go along.
    // The firmware check further down expects these same three headers to be present.
    for (const char* device : {"X-Client-Id", "X-Device-Serial", "X-Firmware-Version"})
        EXPECT_FALSE(request.has(device)) << device;
    // The client task puts a "v" before the offered number, 1.4.0 becoming v1.4.0. The firmware
    // task keeps the offered text unchanged.
    EXPECT_EQ(task.updateVersion(), QStringLiteral("v1.4.0"));
}

// Runs the firmware side against a simulated camera. The order in SetUp matters: the server
// address first, then the settled controller, and only then the camera, whose upgrade task the
// tests drive.
class FirmwareCheckTest : public orlo_test::SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        qputenv("ORLO_UPGRADE_API_BASE", server_.base().toUtf8());
        Webcam::Develop::Instance()->setUseTestServer(false);
        NetWorkManager::SetTimeLimits(NetWorkManager::kCheckTimeLimitMs, NetWorkManager::kDownloadTimeLimitMs);
        // The camera list's own first look happens before the camera is there, so only the
        // test's requests reach the server.
        orlo_test::SettledController();
        device_ = AddCamera();
        camera_ = std::make_shared<Webcam::CameraZenta>(device_->device_path());
        camera_->Init();
        // The task comes from the camera and is there only after Init. It is held in a QPointer,
        // which turns null by itself if the task is destroyed elsewhere.
        task_ = camera_->upgradeTask();
        ASSERT_TRUE(task_);
    }
    // Takes things down in the reverse direction: the controller lets go of the camera, the
    // fixture drops its own reference, pending events run, and only then is the task deleted.
    void TearDown() override {
        Webcam::CameraController::Instance()->setCamera(nullptr);
        camera_.reset();
        orlo_test::ProcessEvents();
        // If the task has already been destroyed by now, the QPointer gives null and the delete
        // does nothing; otherwise this is what frees it.
        delete task_.data();
        SimCameraTest::TearDown();
    }

    UpgradeServer server_;
    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<Webcam::CameraZenta> camera_;
    QPointer<Webcam::FirmwareUpgradeTask> task_;
};

// Besides the values of the device headers, this pins down the full set of headers, so a header
// added to the check later fails here until the list is extended on purpose.
TEST_F(FirmwareCheckTest, FirmwareCheckSendsTheDeviceHeadersAndReadsTheOffer) {
    server_.setReply({200, UpgradeServer::Offer("9.9.9.9_build9", server_.origin().toStdString() + "/fw.bin", true)});
    NetWorkManager::CheckNewFirmware(task_);
    ASSERT_TRUE(WaitUntil([&] { return task_->state() == Webcam::FirmwareUpgradeTask::FoundNew; }));
    ASSERT_EQ(server_.count(), 1u);
    const UpgradeServer::Received request = server_.received()[0];
    EXPECT_EQ(request.path, "/app/v1/common/upgrade/orlo_firmware");
    EXPECT_TRUE(request.params.empty());
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(QString::fromStdString(request.header("X-Client-Id")), Webcam::Helper::GetHostId());
    EXPECT_EQ(QString::fromStdString(request.header("X-Device-Serial")), camera_->serialNum());
    EXPECT_EQ(QString::fromStdString(request.header("X-Firmware-Version")), camera_->version());
    // Besides what the access manager always sends, exactly the four headers of the check.
    const std::set<std::string> own = {"host", "connection", "accept-encoding", "accept-language", "user-agent"};
    // Names are lowered before they are compared because HTTP header names ignore case:
    // X-Client-Id and x-client-id count as one. Comparing whole sets catches a missing header as
    // well as an extra one.
    std::set<std::string> ours;
    for (const auto& header : request.headers)
        if (!own.count(UpgradeServer::Received::Lower(header.first)))
            ours.insert(UpgradeServer::Received::Lower(header.first));
    EXPECT_EQ(ours, (std::set<std::string>{"content-type", "x-client-id", "x-device-serial", "x-firmware-version"}));
    EXPECT_EQ(task_->updateVersion(), QStringLiteral("9.9.9.9_build9"));
    EXPECT_EQ(task_->DownloadUrl(), server_.origin() + QStringLiteral("/fw.bin"));
}

// Follows a firmware image the whole way: check, download, end report, verification by the task
// and the file in the store.
TEST_F(FirmwareCheckTest, DownloadStreamsTheImageAndReportsItsEnd) {
    Webcam::CameraController::Instance()->setCamera(camera_);
    std::string image(300000, 'x');
    // The image ends in the raw MD5 of everything before it, 300000 bytes plus 16, and the task
    // accepts it in this form. Changing the body without recomputing the digest would leave the
    // two out of step.
    image += QCryptographicHash::hash(QByteArray::fromStdString(image), QCryptographicHash::Md5).toStdString();
    server_.setReply({200, UpgradeServer::Offer("9.9.9.9_build9", server_.origin().toStdString() + "/fw.bin", false)});
    NetWorkManager::CheckNewFirmware(task_);
    // The offer must have been read before the reply is swapped, because the same server answers
    // both requests. Swapping earlier could hand the image to the check.
    ASSERT_TRUE(WaitUntil([&] { return !task_->DownloadUrl().isEmpty(); }));
    server_.setReply({200, image, "application/octet-stream"});
    // The reporter is a singleton, so a download report from an earlier test could otherwise
    // satisfy the wait below.
    Webcam::DataReporter::Instance()->ClearPostedReports();
    NetWorkManager::DownloadFirmware(task_);
    // Other parts report too (the camera becoming current): only the download's end counts here.
    Webcam::DataReporter::PostedReport report;
    // The predicate copies the matching report out as it searches, and a filled operation name
    // then ends the wait. The list is read afresh on each try, since the report is posted some
    // time after the download starts.
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& posted : Webcam::DataReporter::Instance()->PostedReports())
            if (posted.operation == QStringLiteral("ReportFinishDownloadingFirmwareEvent")) report = posted;
        return !report.operation.isEmpty();
    }));
    EXPECT_TRUE(report.arguments.value(0).toBool());
    EXPECT_GE(report.arguments.value(1).toLongLong(), 0);
    EXPECT_EQ(report.arguments.value(2).toString(), QString());
    EXPECT_DOUBLE_EQ(task_->downloadProgress(), 1.0);
    // Checked and moved into the store by the task.
    ASSERT_TRUE(WaitUntil([&] { return task_->state() == Webcam::FirmwareUpgradeTask::Downloaded; }));
    // Reads the stored file back and compares it with all 300016 bytes, so the digest at the end
    // has to be kept as well.
    QFile file(AppSettings::Instance()->GetFirmwareFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), image);
    // The last request received is the download itself. It carries the content type but, unlike
    // the check before it, no serial number.
    EXPECT_EQ(server_.received().back().header("Content-Type"), "application/json");
    EXPECT_FALSE(server_.received().back().has("X-Device-Serial"));
}

// How an answer reads, case by case.
TEST_F(NetWorkManagerTest, AnswersAreReadStrictly) {
    // The .invalid domain is reserved and never resolves, so no case can reach a real host by
    // accident.
    const std::string https_url = "https://example.invalid/setup.exe";
    // The cases fail at different stages. The HTTP status comes before the body: a 404 fails
    // although its JSON says code 0, and no return code is logged. Then the body must be a JSON
    // object with a code, so {"data":{}} counts as a parse failure while code 5 is read and
    // reported. Last, an offer that is otherwise good fails over the scheme of its download
    // address.
    const struct {
        const char* name;
        UpgradeServer::Reply reply;
        bool ok;
        const char* logged;     // a line the case must log, or null
        const char* notLogged;  // a line it must not log, or null
    } cases[] = {
        {"offer", {200, UpgradeServer::Offer("1.4.0", https_url, true)}, true, nullptr, "return code"},
        {"code 5", {200, R"({"code":5})"}, false, "check new client return code : 5", nullptr},
        {"404 with JSON", {404, R"({"code":0})"}, false, nullptr, "return code"},
        {"not JSON", {200, "<html>maintenance</html>", "text/html"}, false, "failed to parse json", nullptr},
        {"JSON array", {200, "[1,2]"}, false, "failed to parse json", nullptr},
        {"no code", {200, R"({"data":{}})"}, false, "failed to parse json", nullptr},
        {"file: download", {200, UpgradeServer::Offer("1.4.0", "file:///etc/passwd", true)}, false,
         "refused download url : file:///etc/passwd", nullptr},
        {"qrc: download", {200, UpgradeServer::Offer("1.4.0", "qrc:/qml/webcam.qml", true)}, false,
         "refused download url", nullptr},
        {"redirect", {302, "", "text/plain", false, false, "https://example.invalid/elsewhere"}, false, nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        // Made anew in each round, so a line logged by one case cannot answer for the next.
        LogCapture log;
        const auto result = CheckWith(c.reply);
        EXPECT_EQ(result->calls, 1) << c.name;
        EXPECT_EQ(result->info.ok, c.ok) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << c.name;
        }
        if (c.notLogged) {
            EXPECT_FALSE(log.contains(QString::fromUtf8(c.notLogged))) << c.name;
        }
        // A refused answer hands over nothing usable. The file: offer does name version 1.4.0, yet
        // the version must come back empty along with the address.
        if (!c.ok) {
            EXPECT_TRUE(result->info.version.isEmpty()) << c.name;
            EXPECT_TRUE(result->info.downloadUrl.isEmpty()) << c.name;
        }
    }
    const auto offer = CheckWith({200, UpgradeServer::Offer("1.4.0", https_url, true)});
    EXPECT_EQ(offer->info.version, QStringLiteral("1.4.0"));
    EXPECT_EQ(offer->info.downloadUrl, QString::fromStdString(https_url));
    EXPECT_TRUE(offer->info.important);
    EXPECT_EQ(offer->info.notes, QStringLiteral("notes"));
    // Nine cases and the offer after them make ten requests: one for each check, with no retry
    // after a failure.
    EXPECT_EQ(server_.count(), std::size(cases) + 1);  // the redirect was not followed
}

TEST_F(NetWorkManagerTest, LanguageKeysAndTheirFallback) {
    // The setting holds names for some languages and short codes for others, and both kinds must
    // map. A language without a key of its own, such as pt, gets en_us.
    const struct {
        const char* language;
        const char* key;
    } keys[] = {
        {"Chinese-Traditional", "zh_tw"}, {"ko", "ko_kr"}, {"Chinese-Simplified", "zh_cn"}, {"es", "es_es"},
        {"ja", "ja_jp"},                  {"fr", "fr_fr"}, {"de", "de_de"},                  {"it", "it_it"},
        {"ru", "ru_ru"},                  {"English", "en_us"}, {"pt", "en_us"},             {"", "en_us"},
    };
    for (const auto& k : keys)
        EXPECT_EQ(NetWorkManager::LanguageKey(QString::fromUtf8(k.language)), QString::fromUtf8(k.key)) << k.language;

    // The key of the current language is tried first, then en_us. For pt the key is already en_us,
    // so a pt_pt entry in the answer is passed over and "Hello" is taken.
    const struct {
        const char* language;
        const char* descriptions;
        const char* notes;
    } notes[] = {
        {"de", R"({"de_de":{"note":"Hallo"},"en_us":{"note":"Hello"}})", "Hallo"},
        {"de", R"({"en_us":{"note":"Hello"}})", "Hello"},
        {"Chinese-Traditional", R"({"zh_tw":{"note":"\u4f60\u597d"},"en_us":{"note":"Hello"}})", "\u4f60\u597d"},
        {"pt", R"({"pt_pt":{"note":"Ola"},"en_us":{"note":"Hello"}})", "Hello"},
        {"fr", R"({"de_de":{"note":"Hallo"}})", ""},
    };
    for (const auto& n : notes) {
        // Has to be set before the check, as the notes are picked for the current language. The
        // next fixture SetUp puts English back.
        AppSettings::Instance()->setCurLanguage(QString::fromUtf8(n.language));
        const auto result = CheckWith({200, UpgradeServer::Offer("1.4.0", "https://a.invalid/", false, n.descriptions)});
        // Notes are optional: an offer without any in a usable language is still a good offer.
        EXPECT_TRUE(result->info.ok) << n.language;
        EXPECT_EQ(result->info.notes, QString::fromUtf8(n.notes)) << n.language;
    }
}

TEST_F(NetWorkManagerTest, AnAnswerThatNeverEndsFailsOnceAtTheLimit) {
    // Short limits keep the test quick. The server sends the start of a JSON object and then holds
    // the connection open, so only the limit can end this check.
    NetWorkManager::SetTimeLimits(300, 300);
    LogCapture log;
    const auto result = CheckWith({200, R"({"code":0,)", "application/json", false, true});
    EXPECT_FALSE(result->info.ok);
    // No second callback arrives afterwards.
    WaitUntil([] { return false; }, 400);
    EXPECT_EQ(result->calls, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("ERROR CODE: 5")));
}

// The gzip form of text; not whole: the stream stops short of its end, as when the rest
// is still to come.
std::string Gzip(const std::string& text, bool whole = true) {
    z_stream stream{};
    // Adding 16 to the window size of 15 makes zlib write a gzip header and trailer in place of
    // its own format, to match the content encoding the reply announces.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the stream is set up, since it depends on the settings. It is
    // large enough for a single deflate call to finish, which is why there is no loop.
    std::string out(deflateBound(&stream, text.size()), '\0');
    // zlib declares its input pointer without const but only reads through it, so the cast does
    // not put the caller's text at risk.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    // A sync flush pushes out everything compressed so far but writes no final block or trailer.
    // The receiver can inflate all of the text and still has to wait for the end of the stream.
    deflate(&stream, whole ? Z_FINISH : Z_SYNC_FLUSH);
    // The buffer was sized for the worst case; this cuts it to the bytes really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A check answer stops at the cap, counted on what Qt hands over, inflated or not. It is
// read as it arrives and dropped as soon as it passes the cap, while the server still holds
// the rest back: read whole at its end, a large answer holds the GUI thread for seconds.
TEST_F(NetWorkManagerTest, CheckAnswersStopAtTheCap) {
    const std::string offer = UpgradeServer::Offer("1.4.0", "https://a.invalid/", true);
    const std::size_t cap = static_cast<std::size_t>(NetWorkManager::kCheckAnswerCap);
    // Spaces in front of a JSON value are allowed, so the offer stays readable while the body gets
    // exactly the wanted size. The size must be at least that of the offer, or the unsigned
    // subtraction wraps.
    const auto padded = [&](std::size_t size) { return std::string(size - offer.size(), ' ') + offer; };
    // A type the test server does not compress on its own, so the body goes out as made here.
    const auto gzipped = [](const std::string& body, bool whole) {
        // The last field holds the reply open, and is set just when the gzip stream is cut short,
        // so the client sees neither the end of the stream nor the end of the reply.
        UpgradeServer::Reply reply{200, Gzip(body, whole), "application/octet-stream", false, !whole};
        reply.contentEncoding = "gzip";
        return reply;
    };
    // The cap itself is still allowed: 1048576 bytes pass and 1048577 fail, with or without a
    // length given in advance. In the gzip cases the size on the wire is small and only the
    // inflated size goes over, here up to 64 times the cap.
    const struct {
        const char* name;
        UpgradeServer::Reply reply;
        bool ok;
    } cases[] = {
        {"at the cap", {200, padded(cap)}, true},
        {"one byte over", {200, padded(cap + 1)}, false},
        {"one byte over, chunked", {200, padded(cap + 1), "application/json", true}, false},
        {"far over", {200, padded(64 * cap)}, false},
        {"one byte over, the rest held back", {200, std::string(cap + 1, ' '), "application/json", false, true}, false},
        {"gzip at the cap", gzipped(padded(cap), true), true},
        {"gzip inflating far over", gzipped(padded(64 * cap), true), false},
        {"gzip inflating over, the rest held back", gzipped(std::string(2 * cap, ' '), false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Each case has a server to itself, so a connection broken off or held open in one cannot
        // disturb the next. Check takes a full address, which is why the fixture's own server can
        // stay out of this.
        UpgradeServer server;
        server.setReply(c.reply);
        const auto result = Check(server.base() + QStringLiteral("upgrade/orlo_controller_win"));
        EXPECT_EQ(result->calls, 1);
        EXPECT_EQ(result->info.ok, c.ok);
        // The log tells why a check failed. For the held replies it separates a stop at the cap
        // from one at the time limit, and the count of 1 shows the answer was dropped once, not
        // again for each piece arriving after it.
        EXPECT_EQ(log.text().count(QStringLiteral("check answer larger than 1048576 bytes")), c.ok ? 0 : 1)
            << log.text().toStdString();
        server.endHeldReplies();
    }
}

// Two limits apply separately: the number of lines and the length of each line. Blank lines are
// left out of the result.
TEST(NoteLinesTest, NotesAreCutInLinesAndLength) {
    const QString ellipsis = QStringLiteral("\u2026");
    EXPECT_EQ(Webcam::NoteLines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "b"}));
    EXPECT_EQ(Webcam::NoteLines(QString()), QStringList());

    QString many;
    for (int i = 0; i < 10000; ++i) many += QStringLiteral("line %1\n").arg(i);
    const QStringList cut = Webcam::NoteLines(many);
    // The extra entry is the ellipsis standing in for all the lines left out, so a caller must
    // allow for one more than the maximum.
    ASSERT_EQ(cut.size(), Webcam::kMaxNoteLines + 1);
    EXPECT_EQ(cut.first(), "line 0");
    EXPECT_EQ(cut.at(Webcam::kMaxNoteLines - 1), QStringLiteral("line %1").arg(Webcam::kMaxNoteLines - 1));
    EXPECT_EQ(cut.last(), ellipsis);

    // A line of exactly the maximum length is left whole and gets no ellipsis; the mark means that
    // something was cut.
    const QStringList exact = Webcam::NoteLines(QString(Webcam::kMaxNoteLineChars, 'x'));
    EXPECT_EQ(exact, QStringList{QString(Webcam::kMaxNoteLineChars, 'x')});
    const QStringList longLine =
        Webcam::NoteLines(QStringLiteral("first\n") + QString(500000, 'y') + QStringLiteral("\nlast"));
    // Cutting a long line does not end the list: the 500000 characters shrink to the maximum plus
    // the ellipsis, and "last" still follows.
    ASSERT_EQ(longLine.size(), 3);
    EXPECT_EQ(longLine.at(1), QString(Webcam::kMaxNoteLineChars, 'y') + ellipsis);
    EXPECT_EQ(longLine.at(2), "last");
}

// Both addresses are set from the start and only the switch changes, with the same task used
// throughout. A client that remembered its first address would send the second check to the wrong
// server.
TEST_F(NetWorkManagerTest, TestServerSwitchTakesEffectAtTheNextCheck) {
    UpgradeServer test_server;
    qputenv("ORLO_UPGRADE_API_TEST_BASE", test_server.base().toUtf8());
    const std::string offer = UpgradeServer::Offer("1.0.0", "https://a.invalid/", false);
    server_.setReply({200, offer});
    test_server.setReply({200, offer});
    Webcam::ClientUpgradeTask task;
    auto check = [&] {
        // Puts the task back to its starting state, so that the second check does not begin from
        // the outcome of the first.
        task.setState(Webcam::ClientUpgradeTask::None);
        task.checkNewVersion();
        // Relies on checkNewVersion having entered Checking before it returns. If it had not, the
        // wait would end at once and the request counts below would come out short.
        return WaitUntil([&] { return task.state() != Webcam::ClientUpgradeTask::Checking; });
    };
    Webcam::Develop::Instance()->setUseTestServer(true);
    ASSERT_TRUE(check());
    EXPECT_EQ(test_server.count(), 1u);
    EXPECT_EQ(server_.count(), 0u);
    Webcam::Develop::Instance()->setUseTestServer(false);
    ASSERT_TRUE(check());
    // The counts add up over both checks, so the 1 here means the test server got nothing new once
    // the switch was off.
    EXPECT_EQ(test_server.count(), 1u);
    EXPECT_EQ(server_.count(), 1u);
}

TEST_F(NetWorkManagerTest, ATaskGoneBeforeTheAnswerGetsNoCall) {
    // The answer ends only when the test lets it, after the task is gone.
    server_.setReply({200, R"({"code":0,)", "application/json", false, true});
    LogCapture log;
    // A plain pointer, since the test has to choose the moment of deletion: after the request has
    // reached the server and before its answer ends.
    auto* task = new Webcam::ClientUpgradeTask;
    NetWorkManager::GetClientVerInfo(task);
    ASSERT_TRUE(WaitUntil([&] { return server_.count() == 1; }));
    delete task;
    server_.endHeldReplies();
    // The dropped answer is seen through the log because there is no task left to ask. Waiting for
    // the line also makes sure the answer was processed before the test ends.
    EXPECT_TRUE(WaitUntil([&] { return log.contains(QStringLiteral("answer dropped")); }));
}

TEST_F(NetWorkManagerTest, QueryValuesAreEncoded) {
    RequestOptions options;
    // Each character in the value could break the query if sent as it is: & would start another
    // parameter, + can be read as a space, and %2F would be decoded to a slash. Getting the same
    // text back shows that the percent sign was encoded too.
    QNetworkReply* reply = NetWorkManager::Get(server_.base() + QStringLiteral("q"),
                                               {{QStringLiteral("a b"), QStringLiteral("x&y=z+1 %2F")},
                                                {QStringLiteral("n"), QStringLiteral("1")}},
                                               5000, options);
    ASSERT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
    // Get leaves the reply to its caller, who has to dispose of it. Deferred deletion is the way
    // Qt asks for, as the reply may still have events pending.
    reply->deleteLater();
    ASSERT_EQ(server_.count(), 1u);
    const auto params = server_.received()[0].params;
    // Checked fatally first, because the next line follows the iterator and would have nothing to
    // follow if the key were absent.
    ASSERT_EQ(params.count("a b"), 1u);
    EXPECT_EQ(params.find("a b")->second, "x&y=z+1 %2F");
    EXPECT_EQ(params.find("n")->second, "1");
}

TEST(RequestBuilderTest, HeaderValuesFromTheDeviceCannotAddHeaders) {
    QNetworkRequest request;
    RequestOptions options;
    // The options only point to the request, which is filled in place and has to outlive the call.
    options.request = &request;
    options.deviceHeaders = true;
    // A line break inside a header value would start a new header. The breaks are taken out and
    // the rest is kept, so SN1, CR, LF, "X-Evil: 1" becomes the single value "SN1X-Evil: 1".
    options.deviceSerial = QStringLiteral("SN1\r\nX-Evil: 1");
    options.firmwareVersion = QStringLiteral("v1.0.0.0_build1\n");
    NetWorkManager::InitNetworkRequest(options);
    EXPECT_EQ(request.rawHeader("X-Device-Serial"), QByteArray("SN1X-Evil: 1"));
    EXPECT_EQ(request.rawHeader("X-Firmware-Version"), QByteArray("v1.0.0.0_build1"));
    EXPECT_FALSE(request.hasRawHeader("X-Evil"));

    LogCapture log;
    // Options without a request are answered with a log line, and the call returns normally.
    RequestOptions empty;
    NetWorkManager::InitNetworkRequest(empty);
    EXPECT_TRUE(log.contains(QStringLiteral("NULLPTR!!!")));
}

// What the two callbacks of a download leave behind: the fractions in the order they were
// reported, and the outcome with a count that shows whether the end came exactly once.
struct DownloadResult {
    int calls = 0;
    bool ok = false;
    bool hadReply = false;
    QString reason;
    std::vector<double> fractions;
};

// Inherits the server and the reset of limits and cap, and adds a temporary directory with one
// target path that each download in a test reuses.
class DownloadTest : public NetWorkManagerTest {
protected:
    // Held by both callbacks as well as the caller, for the same reason as in Check: either may
    // still run after the wait has given up.
    std::shared_ptr<DownloadResult> Download(const QString& url) {
        auto result = std::make_shared<DownloadResult>();
        NetWorkManager::StartDownload(
            url, path_, &guard_, [result](double fraction) { result->fractions.push_back(fraction); },
            [result](bool ok, QNetworkReply* reply, const QString& reason) {
                ++result->calls;
                result->ok = ok;
                result->hadReply = reply != nullptr;
                result->reason = reason;
            });
        EXPECT_TRUE(WaitUntil([&] { return result->calls > 0; }, 10000));
        return result;
    }
    // A file that cannot be opened reads as empty, so this cannot tell a missing file from an
    // empty one. The test of failed downloads asks for existence instead.
    QByteArray Saved() const {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    // Built from dir_, so it must stay declared after it: members are initialized in the order of
    // declaration.
    QString path_ = dir_.filePath(QStringLiteral("image.part"));
};

TEST_F(DownloadTest, ChunkedBodyWithoutLengthIsSavedWithoutFractions) {
    std::string body;
    // A repeating alphabet and not one single letter, so that pieces lost, doubled or written out
    // of order show up in the comparison.
    for (int i = 0; i < 50000; ++i) body += static_cast<char>('a' + i % 26);
    server_.setReply({200, body, "application/octet-stream", true});
    const auto result = Download(server_.origin() + QStringLiteral("/fw.bin"));
    EXPECT_TRUE(result->ok);
    EXPECT_TRUE(result->reason.isEmpty());
    // With chunked transfer the total is unknown until the end, so there is nothing to divide by
    // and no progress is reported, not even a final 1.
    EXPECT_TRUE(result->fractions.empty());
    EXPECT_EQ(Saved().toStdString(), body);
}

TEST_F(DownloadTest, KnownLengthGivesRisingFractionsUpToOne) {
    server_.setReply({200, std::string(200000, 'z'), "application/octet-stream"});
    const auto result = Download(server_.origin() + QStringLiteral("/fw.bin"));
    ASSERT_TRUE(result->ok);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(result->fractions.empty());
    EXPECT_DOUBLE_EQ(result->fractions.back(), 1.0);
    EXPECT_EQ(Saved().size(), 200000);
}

TEST_F(DownloadTest, RefusedAndFailedDownloadsLeaveNoFile) {
    // Small enough that a body of 5000 bytes goes over it. The cap is static, and the fixture sets
    // it back before the next test.
    NetWorkManager::SetDownloadSizeCap(1000);
    // An oversized body must be stopped both when its length is announced and when it is chunked
    // and can only be counted on arrival. The last two addresses are turned down before any
    // request is made.
    const struct {
        const char* name;
        UpgradeServer::Reply reply;
        QString url;
        bool reachesServer;
        const char* reason;
    } cases[] = {
        {"too large", {200, std::string(5000, 'x'), "application/octet-stream"}, server_.origin() + "/fw.bin", true,
         "larger than 1000"},
        {"too large, chunked", {200, std::string(5000, 'x'), "application/octet-stream", true},
         server_.origin() + "/fw.bin", true, "larger than 1000"},
        {"404", {404, "missing", "text/plain"}, server_.origin() + "/fw.bin", true, ""},
        {"redirect", {302, "", "text/plain", false, false, "https://example.invalid/fw.bin"},
         server_.origin() + "/fw.bin", true, "HTTP status 302"},
        {"file:", {}, QStringLiteral("file:///etc/passwd"), false, "refused download url"},
        {"qrc:", {}, QStringLiteral("qrc:/fw.bin"), false, "refused download url"},
    };
    for (const auto& c : cases) {
        // Clears the path first, so the check for a file at the end speaks for this case alone.
        QFile::remove(path_);
        // The server counts over the whole loop, so each case looks at the difference.
        const size_t before = server_.count();
        server_.setReply(c.reply);
        const auto result = Download(c.url);
        // A refused address also ends in the callback, once and with a reason, so a caller can
        // handle a refusal and a failed transfer in the same place.
        EXPECT_EQ(result->calls, 1) << c.name;
        EXPECT_FALSE(result->ok) << c.name;
        EXPECT_FALSE(result->reason.isEmpty()) << c.name;
        EXPECT_TRUE(result->reason.contains(QString::fromUtf8(c.reason))) << c.name << result->reason.toStdString();
        EXPECT_EQ(server_.count() - before, c.reachesServer ? 1u : 0u) << c.name;
        // A part of the body may have arrived before the failure; nothing of it may stay where a
        // later step could take it for an image.
        EXPECT_FALSE(QFile::exists(path_)) << c.name;
    }
}

TEST(DownloadRulesTest, PlainHttpOnlyWhileTheServiceIsPlainHttp) {
    // There is no fixture here, so the switch is set by hand: the rule looks at the service
    // address in use, which must be the one from the variable below.
    Webcam::Develop::Instance()->setUseTestServer(false);
    qputenv("ORLO_UPGRADE_API_BASE", "https://upgrade.invalid/app/v1/common/");
    EXPECT_TRUE(NetWorkManager::IsAcceptableDownloadUrl(QStringLiteral("https://cdn.invalid/a.bin")));
    EXPECT_FALSE(NetWorkManager::IsAcceptableDownloadUrl(QStringLiteral("http://cdn.invalid/a.bin")));
    for (const char* refused : {"file:///etc/fw.bin", "qrc:/a.bin", "ftp://cdn.invalid/a.bin", "https:///a", ""})
        EXPECT_FALSE(NetWorkManager::IsAcceptableDownloadUrl(QString::fromUtf8(refused))) << refused;
    // The address is read again on each call, so changing the variable takes effect at once.
    // Nothing connects to it; only its scheme counts. A plain http service opens the way for http
    // downloads, but not for file addresses.
    qputenv("ORLO_UPGRADE_API_BASE", "http://127.0.0.1:1/app/v1/common/");
    EXPECT_TRUE(NetWorkManager::IsAcceptableDownloadUrl(QStringLiteral("http://cdn.invalid/a.bin")));
    EXPECT_FALSE(NetWorkManager::IsAcceptableDownloadUrl(QStringLiteral("file:///etc/fw.bin")));
}

TEST(TlsTest, VerifiedWithTheExtraAuthorityAndRefusedWithoutIt) {
    Webcam::Develop::Instance()->setUseTestServer(false);
    UpgradeServer trusted(&TrustedAuthority::ca());
    // This authority is never written to the file the program reads, so a certificate it signs has
    // nothing to vouch for it.
    orlo_test::TestCertificateAuthority stranger;
    UpgradeServer untrusted(&stranger);
    const std::string offer = UpgradeServer::Offer("1.4.0", "https://a.invalid/", false);
    trusted.setReply({200, offer});
    untrusted.setReply({200, offer});
    // Both servers give the same offer to the same kind of request, so the signing authority is
    // the only thing that can make the results differ.
    for (UpgradeServer* server : {&trusted, &untrusted}) {
        LogCapture log;
        auto result = std::make_shared<CheckResult>();
        QObject guard;
        RequestOptions options;
        NetWorkManager::SendCheck(server->base() + QStringLiteral("upgrade/orlo_controller_win"), options, "code: ",
                                  true, &guard, [result](const UpgradeInfo& info) {
                                      ++result->calls;
                                      result->info = info;
                                  });
        ASSERT_TRUE(WaitUntil([&] { return result->calls > 0; }, 10000));
        const bool isTrusted = server == &trusted;
        // Both signs are needed: the answer must be refused, and the log must show that TLS was
        // the cause and not some other failure. For the trusted server the log must stay free of
        // that line.
        EXPECT_EQ(result->info.ok, isTrusted);
        EXPECT_EQ(log.contains(QStringLiteral("SSL ERROR! size: ")), !isTrusted);
    }
}

}  // namespace
