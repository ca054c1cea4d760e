// The firmware-publisher program run as users run it, against a loopback stand-in of the
// publishing API and the storage endpoint.
#include "publish_fixture.h"
#include "test_tls_ca.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using orlo_test::PublishFixture;

namespace {

const char kVersion[] = "v1.2.3.4_build5";
const char kInfoUrl[] = "https://notes.invalid/firmware/1";

// What one run of the program left behind: its exit code, both output streams and the log.txt from
// its working folder.
struct RunResult {
    // An exit status lies between 0 and 255, so -100 can only mean that the program did not end
    // normally.
    int exitCode = -100;
    QString out;
    QString err;
    QString log;
    bool logExists = false;

    QString all() const { return out + err + log; }
};

}  // namespace

class FirmwarePublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        caFile_ = dir_.filePath(QStringLiteral("ca.pem"));
        ASSERT_TRUE(ca_.WriteCaPem(caFile_));
        api_ = std::make_unique<PublishFixture>(&ca_);
        // The fixed seed gives the same image bytes on every run, so a failed comparison can be
        // repeated.
        std::mt19937 generator(42);
        // 1048909 bytes: the odd 333 bytes keep the size off any round block boundary.
        image_.resize(1024 * 1024 + 333);
        for (char& c : image_) c = static_cast<char>(generator() & 0xff);
        // The space in the name checks that the path is taken as one argument.
        imagePath_ = dir_.filePath(QStringLiteral("orlo firmware.bin"));
        QFile file(imagePath_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image_.data(), static_cast<qint64>(image_.size()));
    }

    // Runs the program once to its end and collects the result. Entries of extraEnv have the form
    // NAME=value and are applied last, so they override the settings made here. With trustCa false
    // the authority's file is not passed on.
    RunResult Publish(const QStringList& args, const QStringList& extraEnv = {}, bool trustCa = true) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORLO_PUBLISH_API_BASE"), api_->url());
        // A value inherited from the caller's shell would open plain http for every test; only a
        // test that asks for it through extraEnv gets it.
        env.remove(QStringLiteral("ORLO_TEST_ALLOW_LOOPBACK_HTTP"));
        if (trustCa) env.insert(QStringLiteral("ORLO_EXTRA_CA_FILE"), caFile_);
        // Only the first equals sign splits an entry: "A=b=c" sets A to "b=c".
        for (const QString& entry : extraEnv) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
        // A new folder per run (run1, run2 and so on) keeps a log.txt of an earlier run from being
        // read as this one's.
        const QString cwd = dir_.filePath(QStringLiteral("run%1").arg(++runs_));
        QDir().mkpath(cwd);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(cwd);
        process.start(QStringLiteral(ORLO_FIRMWARE_PUBLISHER), args);
        RunResult run;
        // Also false when the program could not be started. The result then keeps exit code -100,
        // and the test is marked as failed without being aborted.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "firmware-publisher did not finish";
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -100;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        QFile log(cwd + QStringLiteral("/log.txt"));
        // Recorded apart from the text, since a missing log and an empty one both read as an empty
        // string.
        run.logExists = log.exists();
        if (log.open(QIODevice::ReadOnly)) run.log = QString::fromUtf8(log.readAll());
        return run;
    }

    RunResult PublishDefault(const QStringList& extraEnv = {}) {
        return Publish({QLatin1String(kVersion), imagePath_, QLatin1String(kInfoUrl)}, extraEnv);
    }

    // Neither the grant's credentials nor any signature sent may be printed or logged.
    void ExpectNoCredential(const RunResult& run, const std::vector<std::string>& more = {}) {
        std::vector<std::string> secrets = {PublishFixture::kKeyId, PublishFixture::kSecret, PublishFixture::kToken};
        for (const std::string& authorization : api_->authorizations()) {
            // Keeps what follows the first colon: "x:abc" gives "abc". Without a colon, find
            // returns npos, adding 1 wraps to 0, and the whole value is searched for.
            secrets.push_back(authorization.substr(authorization.find(':') + 1));
        }
        secrets.insert(secrets.end(), more.begin(), more.end());
        for (const std::string& secret : secrets) {
            EXPECT_FALSE(run.all().contains(QString::fromStdString(secret))) << secret << " leaked:\n"
                                                                             << run.all().toStdString();
        }
    }

    QTemporaryDir dir_;
    // Declared before api_, which receives a pointer to it, so that it is destroyed after the
    // server.
    orlo_test::TestCertificateAuthority ca_;
    QString caFile_;
    std::unique_ptr<PublishFixture> api_;
    std::string image_;
    QString imagePath_;
    int runs_ = 0;
};

// The full successful run: register the version, ask for an upload grant, then PUT the image. Exit
// code 1 stands for success in this program and 0 for a failed publication.
TEST_F(FirmwarePublisherTest, PublishesVersionAndUploadsTheImage) {
    const RunResult run = PublishDefault();
    EXPECT_EQ(run.exitCode, 1) << run.all().toStdString();
    EXPECT_TRUE(api_->object(PublishFixture::kBucket, PublishFixture::kKey) == image_);
    EXPECT_TRUE(run.out.contains(QStringLiteral("result is : 1\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("error message is : \n"))) << run.out.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("network_manager.cpp:"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("result is : 1")));

    const auto requests = api_->requests();
    // An assertion rather than an expectation, because the lines below index the three requests.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, PublishFixture::kRegisterPath);
    EXPECT_EQ(requests[0].content_type, "application/json");
    // Compared as exact text, so key order and the absence of spaces matter as well as the values.
    EXPECT_EQ(requests[0].body, std::string(R"({"info_url":")") + kInfoUrl + R"(","version":")" + kVersion + R"("})");
    EXPECT_EQ(requests[1].path, PublishFixture::kGrantPath);
    EXPECT_EQ(requests[1].body, std::string(R"({"file_name":")") + kVersion + R"(.bin","info_url":")" + kInfoUrl +
                                    R"(","version":")" + kVersion + R"("})");
    EXPECT_EQ(requests[2].method, "PUT");
    ExpectNoCredential(run);
}

// Runs with 0, 1, 2 and 4 arguments must end before a log file is created or a request is sent.
TEST_F(FirmwarePublisherTest, ArgumentCountOtherThanThreeStopsBeforeAnything) {
    const QString v = QLatin1String(kVersion);
    for (const QStringList& args : {QStringList{}, QStringList{v}, QStringList{v, imagePath_},
                                    QStringList{v, imagePath_, QLatin1String(kInfoUrl), QStringLiteral("extra")}}) {
        const RunResult run = Publish(args);
        // The system keeps only the low eight bits of an exit status, so -1 arrives as 255 and,
        // further down, -2 as 254.
        EXPECT_EQ(run.exitCode, 255) << args.size();  // -1
        EXPECT_TRUE(run.err.contains(QStringLiteral("please input {version} and {file_path}"))) << run.err.toStdString();
        EXPECT_FALSE(run.logExists) << args.size();
    }
    EXPECT_EQ(api_->requests().size(), 0u);
}

TEST_F(FirmwarePublisherTest, VersionRule) {
    // These show that the dots may be replaced by other single characters, and that each number
    // may have several digits.
    const char* const accepted[] = {"v1.3.1.0_build0", "v1x3x1x0_build0", "v10.20.30.40_build123", "v1-2/3 4_build5"};
    for (const char* version : accepted) {
        const RunResult run = Publish({QLatin1String(version), imagePath_, QLatin1String(kInfoUrl)});
        EXPECT_EQ(run.exitCode, 1) << version << run.all().toStdString();
        const auto requests = api_->requests();
        ASSERT_GE(requests.size(), 3u);
        // Requests pile up over the loop, three per run, so the registration of the latest run is
        // always third from the end.
        EXPECT_NE(requests[requests.size() - 3].body.find(version), std::string::npos) << version;
    }
    const size_t before = api_->requests().size();
    // Four accepted versions with three requests each make 12; a retry or an extra call would
    // break this.
    EXPECT_EQ(before, 3 * std::size(accepted));
    // Each entry breaks one part of the form: the lower-case v, the count of four numbers, the
    // single separators, the literal "_build" with digits after it, or the absence of anything
    // before or after.
    const char* const refused[] = {"1.2.3.4_build5",   "1.3.1.0_build0",   "v1.3.1_build0",     "v1.3.1.0",
                                   "v1.3.1.0_build",   "V1.3.1.0_build0",  "v1.3.1.0_build0\n", " v1.3.1.0_build0",
                                   "v1.3.1.0_build0 ", "v1.3.1.0_buildx",  "v1..3.1.0_build0",  "v1.3.1.0-build0",
                                   "v1.3.1.0.5_build0", ""};
    for (const char* version : refused) {
        const RunResult run = Publish({QLatin1String(version), imagePath_, QLatin1String(kInfoUrl)});
        EXPECT_EQ(run.exitCode, 254) << '"' << version << '"';  // -2
        EXPECT_TRUE(run.log.contains(QStringLiteral("E main.cpp:"))) << version;
        EXPECT_TRUE(run.log.contains(QStringLiteral("version format is invalid"))) << version;
    }
    // The total has not moved since the accepted runs, so no refused version reached the API.
    EXPECT_EQ(api_->requests().size(), before);
}

// Code 1013 and a reply without a code both let the run go on to all three requests. Code 1, a 500
// status and a body that is not a JSON object end it after the first, with exit code 0. The array
// "[1,2]" is valid JSON, yet it is reported as a parse failure.
TEST_F(FirmwarePublisherTest, RegistrationReplyDecidesWhetherToGoOn) {
    struct Case {
        int status;
        const char* body;
        int exitCode;
        const char* logged;
        size_t requests;
    } cases[] = {
        {200, R"({"code":1013,"msg":"version exists"})", 1, "result is : 1", 3},
        {200, R"({"msg":"no code"})", 1, "result is : 1", 3},
        {200, R"({"code":1,"msg":"refused"})", 0, "return error code : 1", 1},
        {500, R"({"code":0})", 0, "failed to save new version", 1},
        {200, "<html>oops</html>", 0, "failed to parse json", 1},
        {200, "[1,2]", 0, "failed to parse json", 1},
    };
    for (const auto& c : cases) {
        // The exact request counts below hold per case only if the requests of the case before are
        // forgotten.
        api_->Reset();
        api_->SetReply(PublishFixture::kRegisterPath, c.status, c.body);
        const RunResult run = PublishDefault();
        EXPECT_EQ(run.exitCode, c.exitCode) << c.body;
        EXPECT_TRUE(run.log.contains(QLatin1String(c.logged))) << c.body << "\n" << run.log.toStdString();
        EXPECT_EQ(api_->requests().size(), c.requests) << c.body;
    }
}

// Registration succeeds here and the grant reply is the broken part, so each run stops at two
// requests with no PUT. A failing status logs the same "failed to save new version" text as a
// failed registration, so the request count tells the two apart.
TEST_F(FirmwarePublisherTest, UnusableGrantReplyStopsBeforeTheUpload) {
    struct Case {
        int status;
        const char* body;
        const char* logged;
    } cases[] = {
        {200, R"({"code":0,"data":{}})", "get token failed"},
        {200, R"({"code":0,"data":{"ossUploadInfo":{}}})", "get token failed"},
        {200, R"({"code":0})", "get token failed"},
        {200, R"({"code":7,"data":{"ossUploadInfo":{"bucket":"orlo-firmware"}}})", "get token failed"},
        {200, "not json", "failed to parse json"},
        {502, "", "failed to save new version"},
    };
    for (const auto& c : cases) {
        api_->Reset();
        api_->SetReply(PublishFixture::kGrantPath, c.status, c.body);
        const RunResult run = PublishDefault();
        EXPECT_EQ(run.exitCode, 0) << c.body;
        EXPECT_TRUE(run.log.contains(QLatin1String(c.logged))) << c.body << "\n" << run.log.toStdString();
        EXPECT_EQ(api_->requests().size(), 2u) << c.body;
    }
}

// The image must be checked before the first API call: otherwise a version would be registered
// with no firmware behind it. Each case expects exit code 0, a message naming the path and the
// reason, and no requests at all.
TEST_F(FirmwarePublisherTest, UnreadableImageRegistersNothing) {
    const QString missing = dir_.filePath(QStringLiteral("missing.bin"));
    // A FIFO that nobody writes to, and one whose writer never stops: neither may hold the
    // run, and neither is a firmware image.
    const QString idleFifo = dir_.filePath(QStringLiteral("idle.fifo"));
    const QString busyFifo = dir_.filePath(QStringLiteral("busy.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(idleFifo).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(busyFifo).constData(), 0600), 0);
    // On Linux, opening a FIFO for reading and writing succeeds without a peer. The descriptor
    // stays open until all cases have run, so the FIFO keeps a writer throughout.
    const int writer = ::open(QFile::encodeName(busyFifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string filler(4096, 'z');
    // Fills the pipe until a write would block; O_NONBLOCK turns that into an error, which ends
    // the loop.
    while (::write(writer, filler.data(), filler.size()) > 0) {
    }
    // Larger than any image; sparse, so it costs no disk.
    const QString huge = dir_.filePath(QStringLiteral("huge.bin"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 268435457 bytes, one more than the limit of 268435456 named in the expected message.
        ASSERT_TRUE(file.resize(256LL * 1024 * 1024 + 1));
    }
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {missing, "No such file or directory"},
        {dir_.path(), "it is a directory"},
        {QStringLiteral("/dev/zero"), "it is a device, not a regular file"},
        {idleFifo, "it is a FIFO, not a regular file"},
        {busyFifo, "it is a FIFO, not a regular file"},
        {huge, "it is larger than 268435456 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const RunResult run = Publish({QLatin1String(kVersion), c.path, QLatin1String(kInfoUrl)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.contains(QStringLiteral("result is : 0\n"))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("error message is : cannot open firmware image \"") + c.path +
                                     QStringLiteral("\": ") + QLatin1String(c.reason)))
            << run.out.toStdString();
    }
    ::close(writer);
    EXPECT_EQ(api_->requests().size(), 0u);
}

TEST_F(FirmwarePublisherTest, WrongSecretIsReportedWithTheServiceMessage) {
    // The grant itself is well formed but carries a secret the storage side does not accept, so
    // the failure appears only at the upload.
    api_->SetReply(PublishFixture::kGrantPath, 200, PublishFixture::GrantReply(api_->authority(), "wrong-secret-123"));
    const RunResult run = PublishDefault();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("result is : 0\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("error message is : ") + QLatin1String(PublishFixture::kSignatureMessage)))
        << run.out.toStdString();
    EXPECT_FALSE(api_->hasObject(PublishFixture::kBucket, PublishFixture::kKey));
    // The replaced secret is not among the fixture's own, so it is passed in to be searched for as
    // well.
    ExpectNoCredential(run, {"wrong-secret-123"});
}

// The grant names where the image goes, so its endpoint and bucket are checked before anything is
// sent there. The cases cover plain http to a loopback and to another host, a user part in the
// endpoint, a slash in the bucket name, and upper-case letters with an underscore.
TEST_F(FirmwarePublisherTest, GrantsThatWouldLeakOrMisrouteAreRefused) {
    PublishFixture plain;  // http, loopback
    const std::string http = "http://" + plain.authority();
    struct Case {
        std::string endpoint;
        std::string bucket;
        const char* message;
    } cases[] = {
        {http, PublishFixture::kBucket, "https"},
        {"http://storage.invalid", PublishFixture::kBucket, "https"},
        {"user@" + plain.authority(), PublishFixture::kBucket, "endpoint is invalid"},
        {plain.authority(), "evil.invalid/x", "bucket name is invalid"},
        {plain.authority(), "Orlo_Firmware", "bucket name is invalid"},
    };
    for (const auto& c : cases) {
        api_->SetReply(PublishFixture::kGrantPath, 200,
                       PublishFixture::GrantReply(c.endpoint, PublishFixture::kSecret, c.bucket));
        const RunResult run = PublishDefault();
        EXPECT_EQ(run.exitCode, 0) << c.endpoint;
        EXPECT_TRUE(run.out.contains(QStringLiteral("result is : 0\n"))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String(c.message))) << run.out.toStdString();
        ExpectNoCredential(run);
    }
    // The refusals came before any contact: the http server that several of the grants pointed to
    // saw no request.
    EXPECT_EQ(plain.requests().size(), 0u);

    // The test setting opens plain http to a loopback endpoint, and to nothing else.
    api_->SetReply(PublishFixture::kGrantPath, 200, PublishFixture::GrantReply(http));
    // The variable is put back after Publish has removed it, so it holds for this run only.
    const RunResult loopback = PublishDefault({QStringLiteral("ORLO_TEST_ALLOW_LOOPBACK_HTTP=1")});
    EXPECT_EQ(loopback.exitCode, 1) << loopback.all().toStdString();
    // Checked on the plain server, since the grant moved the upload there while the API calls
    // still went to api_.
    EXPECT_TRUE(plain.object(PublishFixture::kBucket, PublishFixture::kKey) == image_);
    api_->SetReply(PublishFixture::kGrantPath, 200, PublishFixture::GrantReply("http://storage.invalid"));
    // The same setting with a host that is not loopback must still end in failure.
    EXPECT_EQ(PublishDefault({QStringLiteral("ORLO_TEST_ALLOW_LOOPBACK_HTTP=1")}).exitCode, 0);
}

TEST_F(FirmwarePublisherTest, ApiWithAnUntrustedCertificateIsRefused) {
    const RunResult run = Publish({QLatin1String(kVersion), imagePath_, QLatin1String(kInfoUrl)}, {}, false);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.log.contains(QStringLiteral("failed to save new version"))) << run.log.toStdString();
    // The TLS handshake fails before any HTTP request is sent, so the server records none.
    EXPECT_EQ(api_->requests().size(), 0u);
}
