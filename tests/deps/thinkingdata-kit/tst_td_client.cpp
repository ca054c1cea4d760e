// The analytics client against loopback services: the batch it builds, the encoded body,
// the HTTP exchange (status, time-out, TLS) and its set-up from tag files.
#include "analytics_body.h"
#include "analytics_server.h"
#include "comma_locale.h"
#include "test_tls_ca.h"

#include "td_client.h"
#include "td_event_id.h"

#include <thinkingdata/client_environment.h>
#include <thinkingdata/thinkingdata.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <thread>

namespace {

using orlo_test::AnalyticsServer;
using orlo_test::DecodeBody;
using thinkingdata::PropertiesNode;
using thinkingdata::ThinkingAnalyticsAPI;

// Serves as the project id in most tests and comes back as "#app_id" in the batch.
const char kProject[] = "0123456789abcdef0123456789abcdef";

// Replaces the values that change with every send by fixed markers.
std::string Stable(const std::string& json) {
    // The patterns are strict on purpose: a time without its three millisecond digits, or an id
    // without the version 4 and variant marks, is not replaced and then fails the comparison with
    // the golden text. In the replacement $1 puts the matched key name back, so "#time" and
    // "#flush_time" stay distinct.
    static const std::regex kTime("\"(#time|#flush_time)\":\"\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\"");
    static const std::regex kUuid("\"#uuid\":\"[0-9a-f]+-[0-9a-f]+-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]+\"");
    return std::regex_replace(std::regex_replace(json, kTime, "\"$1\":\"T\""), kUuid, "\"#uuid\":\"U\"");
}

std::string ReadFile(const QString& path) {
    // A file that cannot be opened gives the same empty string as an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The analytics API is static and keeps one client for the whole process. The fixture therefore
// resets it before and after each test, gives it a fixed environment and collects its log lines.
class TdClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        thinkingdata::internal::ResetClientForTesting();
        // The handler writes to log_ through this, so it may not outlive the fixture; TearDown
        // removes it. The lock lets messages come from another thread while a test reads the log.
        thinkingdata::SetLogHandler([this](const std::string& message) {
            std::lock_guard<std::mutex> lock(log_mutex_);
            log_.push_back(message);
        });
        SetEnvironment("host-1234", "");
        ASSERT_TRUE(work_dir_.isValid());
        // The working folder becomes an empty temporary one, separate from the tag folder, so
        // TearDown can detect any file the client writes to the wrong place.
        QDir::setCurrent(work_dir_.path());
    }
    void TearDown() override {
        EXPECT_TRUE(QDir(work_dir_.path()).isEmpty()) << "nothing may be written to the working folder";
        thinkingdata::internal::ResetClientForTesting();
        thinkingdata::SetLogHandler(nullptr);
    }

    // Replaces the whole environment, so every field is filled in again on each call. Tests that
    // need other values call it before Init. The device id is supplied as a callback, which holds
    // its own copy of the string because it can run after this method has returned.
    void SetEnvironment(const std::string& device_id, const std::string& extra_ca) {
        thinkingdata::ClientEnvironment environment;
        environment.app_version = "v1.3.1";
        environment.os = "Debian GNU/Linux";
        environment.os_version = "Debian GNU/Linux 12 (bookworm) (kernel: 6.1.0; 64bit)";
        environment.device_id = [device_id] { return device_id; };
        environment.tag_folder = tag_dir_.path().toStdString();
        environment.extra_ca_file = extra_ca;
        thinkingdata::SetClientEnvironment(environment);
    }

    // Returns a copy, so callers can walk through the lines without holding the lock.
    std::vector<std::string> Log() {
        std::lock_guard<std::mutex> lock(log_mutex_);
        return log_;
    }
    bool Logged(const std::string& start) {
        // Goes through Log() and must not take log_mutex_ itself, since a std::mutex cannot be
        // locked twice by one thread.
        for (const std::string& line : Log()) {
            // With position 0, rfind tests only whether the line begins with start and does not
            // search the rest.
            if (line.rfind(start, 0) == 0) return true;
        }
        return false;
    }

    static PropertiesNode SomeProperties() {
        PropertiesNode props;
        props.SetString("camera", "Orlo");
        return props;
    }

    QTemporaryDir tag_dir_;
    QTemporaryDir work_dir_;
    std::mutex log_mutex_;
    std::vector<std::string> log_;
};

TEST_F(TdClientTest, PostedBatchIsTheGoldenJsonGzippedAtLevelNine) {
    const orlo_test::CommaLocale locale;  // numbers keep their point whatever the user's locale
    // POSIX time zone strings count west of UTC as positive, so XYZ-05:30 is five and a half hours
    // ahead of UTC. tzset makes the C library read the new value.
    setenv("TZ", "XYZ-05:30", 1);
    tzset();
    AnalyticsServer server;
    ThinkingAnalyticsAPI::Init(server.url(), kProject, "");
    ThinkingAnalyticsAPI::Login("account-1", server.url(), kProject);
    PropertiesNode props;
    props.SetString("_reason", "app_closed");
    // The keys are added out of order to show that the output is sorted by byte value: '#' comes
    // first, then the upper-case 'Z', then '_', then the lower-case names.
    props.SetString("Zoom", "wheel");
    props.SetNumber("fps", 29.97);
    props.SetNumber("file_size", 15.85);
    props.SetNumber("ratio", 100);
    // SetNumber writes six significant digits, so 1234567 comes out as 1.23457e+06 while 100 stays
    // 100. SetInt below keeps whole numbers as they are.
    props.SetNumber("bytes", 1234567);
    // 86400 seconds is midnight UTC on 2 January 1970. With the zone set above it is written in
    // local time as 05:30:00, and the 42 milliseconds are padded to .042.
    props.SetDateTime("started", 86400, 42);
    props.SetInt("size", 2048);
    props.SetBool("success", true);
    props.SetList("drivers", {"a", "b"});
    PropertiesNode camera;
    camera.SetString("sn", "SN1");
    props.SetObject("camera", camera);
    props.SetString("#app_version", "v9");  // the event's value wins over the preset

    ASSERT_TRUE(ThinkingAnalyticsAPI::Track("click_screenshot", props));
    const std::vector<AnalyticsServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/sync");
    // LastSendData holds the encoded body exactly as posted, which is what makes a later resend
    // with SendRaw possible.
    EXPECT_EQ(requests[0].body, ThinkingAnalyticsAPI::LastSendData());

    const std::string json = DecodeBody(requests[0].body);
    // The flush time belongs to the batch, while each event in "data" has its own time and id.
    // With no tag file for the distinct id, the device id from the environment takes its place.
    EXPECT_EQ(Stable(json),
              "{\"#app_id\":\"0123456789abcdef0123456789abcdef\",\"#flush_time\":\"T\",\"data\":[{"
              "\"#account_id\":\"account-1\",\"#distinct_id\":\"host-1234\",\"#event_name\":\"click_screenshot\","
              "\"#time\":\"T\",\"#type\":\"track\",\"#uuid\":\"U\",\"properties\":{"
              "\"#app_version\":\"v9\",\"#device_id\":\"host-1234\",\"#lib\":\"Cpp\",\"#lib_version\":\"1.0.0\","
              "\"#os\":\"Debian GNU/Linux\",\"#os_version\":\"Debian GNU/Linux 12 (bookworm) (kernel: 6.1.0; 64bit)\","
              "\"Zoom\":\"wheel\",\"_reason\":\"app_closed\",\"bytes\":1.23457e+06,\"camera\":{\"sn\":\"SN1\"},"
              "\"drivers\":[\"a\",\"b\"],\"file_size\":15.85,\"fps\":29.97,\"ratio\":100,\"size\":2048,"
              "\"started\":\"1970-01-02 05:30:00.042\",\"success\":true}}]}");

    // The same text deflated with the fixed settings gives the very bytes that were posted.
    const std::string gzip = orlo_test::UnBase64(requests[0].body);
    z_stream stream{};
    // Window bits of 31 mean 15, the largest window of 32 KiB, plus 16 to ask zlib for a gzip
    // wrapper. Every one of these settings affects the output bytes. The default gzip header
    // carries no time stamp, so the result does not depend on when the test runs.
    ASSERT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives an upper limit for this stream, so a single deflate call with Z_FINISH
    // has enough room. The string is cut to the real length afterwards.
    std::string expected(deflateBound(&stream, json.size()), '\0');
    // zlib only reads from next_in, but its type may lack const, hence the cast.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(json.data()));
    stream.avail_in = static_cast<uInt>(json.size());
    stream.next_out = reinterpret_cast<Bytef*>(expected.data());
    stream.avail_out = static_cast<uInt>(expected.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    expected.resize(stream.total_out);
    deflateEnd(&stream);
    EXPECT_EQ(gzip, expected);
    EXPECT_EQ(static_cast<unsigned char>(gzip[8]), 2);  // gzip's "best compression" flag
    // The Base64 text must be one unbroken line.
    EXPECT_EQ(requests[0].body.find('\n'), std::string::npos);
}

TEST_F(TdClientTest, EndpointGetsOneSlashBeforeSync) {
    const struct {
        std::string suffix;
        std::string path;
    } cases[] = {{"", "/sync"}, {"/", "/sync"}, {"/base", "/base/sync"}, {"/base/", "/base/sync"}};
    for (const auto& c : cases) {
        // A second Init does not replace an existing client, so without this reset every round
        // would keep posting to the first round's server.
        thinkingdata::internal::ResetClientForTesting();
        AnalyticsServer server;
        ThinkingAnalyticsAPI::Init(server.url() + c.suffix, kProject, "");
        ASSERT_TRUE(ThinkingAnalyticsAPI::Track("e", SomeProperties())) << c.suffix;
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].path, c.path) << c.suffix;
    }
    EXPECT_EQ(thinkingdata::internal::Client::PostUrl("https://a.invalid/x/"), "https://a.invalid/x/sync");
}

// Listens on a loopback port, keeps the bytes of one request and answers 200.
class RawRequestCapture {
public:
    // Binds to port 0, so the system picks a free port, and getsockname reads back which one. The
    // thread starts last, when the socket is already listening: a client that connects before
    // accept runs simply waits in the queue. If binding or listening fails, no thread is started
    // and port_ stays 0.
    RawRequestCapture() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 1) != 0) return;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawRequestCapture() {
        // The thread uses fd_, so it has to finish before the socket is closed. Joining waits for
        // accept to return, which means a capture that is listening needs one connection.
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Waits until the server thread has taken the whole request. request_ has no lock, and the
    // join is what makes reading it here correct. A second call finds nothing to join and returns
    // the same text.
    std::string request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

private:
    // Handles one connection. It reads until the header has arrived and then until the body length
    // announced there is complete, because TCP may deliver the request in pieces of any size.
    void Serve() {
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[65536];
        // npos stands for "length not known yet" and keeps the loop going until the blank line
        // after the header has been seen.
        std::size_t needed = std::string::npos;
        while (needed == std::string::npos || request_.size() < needed) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            // The peer has closed or the read has failed, so whatever arrived up to now is kept.
            if (got <= 0) break;
            request_.append(buffer, static_cast<std::size_t>(got));
            const std::size_t head = request_.find("\r\n\r\n");
            if (head != std::string::npos && needed == std::string::npos) {
                static const std::regex kLength("\r\nContent-Length: (\\d+)\r\n", std::regex::icase);
                std::smatch match;
                // Two characters past head keep the line end of the last header line, which the
                // pattern needs if Content-Length comes last.
                const std::string header = request_.substr(0, head + 2);
                // The total is the header, the four characters of the blank line and the body. A
                // header that ends at offset 120 with a length of 500 gives 624. Without a
                // Content-Length the body counts as empty.
                needed = head + 4 + (std::regex_search(header, match, kLength) ? std::stoul(match[1]) : 0);
            }
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // One less than the array size, to leave out the terminating zero.
        send(client, reply, sizeof reply - 1, 0);
        close(client);
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string request_;
};

TEST_F(TdClientTest, RequestCarriesExactlyTheTwoHeadersInOrder) {
    RawRequestCapture capture;
    ThinkingAnalyticsAPI::Init(capture.url(), kProject, "");
    PropertiesNode props;
    std::string filler;  // does not compress, so the body is large enough that a client might ask to continue
    std::minstd_rand random(7);
    // A random letter out of 26 carries about 4.7 bits, so 6000 of them still take roughly 3500
    // bytes after compression and 4700 in Base64. The fixed seed makes the body size repeatable.
    for (int i = 0; i < 6000; ++i) filler.push_back(static_cast<char>('a' + random() % 26));
    props.SetString("filler", filler);
    ASSERT_TRUE(ThinkingAnalyticsAPI::Track("e", props));
    // Returns once the server thread has finished, so the whole request is present.
    const std::string request = capture.request();
    const std::string body = ThinkingAnalyticsAPI::LastSendData();
    const std::size_t head_end = request.find("\r\n\r\n");
    ASSERT_NE(head_end, std::string::npos);
    // Keeps the last line end, so each header can be searched for with a line break on both sides
    // and no partial name or value can match.
    const std::string head = request.substr(0, head_end + 2);
    EXPECT_EQ(head.rfind("POST /sync HTTP/1.1\r\n", 0), 0u) << head;
    const std::size_t accept = head.find("\r\nAccept-Encoding: gzip, deflate, br\r\n");
    const std::size_t type = head.find("\r\nContent-Type: text/plain\r\n");
    ASSERT_NE(accept, std::string::npos) << head;
    ASSERT_NE(type, std::string::npos) << head;
    EXPECT_LT(accept, type);
    EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Expect:"), std::string::npos) << head;
    // accept points at the line break before the header, so the name itself starts two characters
    // later. The first search must find that very place, and the next one, starting a character
    // further on, must find no second header.
    EXPECT_EQ(head.find("Accept-Encoding:", accept + 2), accept + 2) << "one Accept-Encoding line only: " << head;
    EXPECT_EQ(head.find("Accept-Encoding:", accept + 3), std::string::npos) << head;
    EXPECT_EQ(request.substr(head_end + 4), body);
}

TEST_F(TdClientTest, OnlyStatus200IsSuccess) {
    AnalyticsServer server;
    ThinkingAnalyticsAPI::Init(server.url(), kProject, "");
    const struct {
        int status;
        bool ok;
    } cases[] = {{200, true}, {201, false}, {204, false}, {500, false}, {307, false}};
    for (const auto& c : cases) {
        // The lambda refers to c and server, which both outlive the loop round, and the next round
        // replaces it. Status 307 also supplies another address, to show whether the client would
        // go there.
        server.SetResponder([&](const AnalyticsServer::Request&) {
            return AnalyticsServer::Reply{c.status, c.status == 500 ? "overloaded" : "",
                                          c.status == 307 ? server.url() + "/elsewhere" : ""};
        });
        EXPECT_EQ(ThinkingAnalyticsAPI::Track("e", SomeProperties()), c.ok) << c.status;
        // The same body is sent again through SendRaw, which must judge the status just as Track
        // does.
        EXPECT_EQ(ThinkingAnalyticsAPI::SendRaw(ThinkingAnalyticsAPI::LastSendData()), c.ok) << c.status;
    }
    // One request per call: the redirect is not followed.
    const auto requests = server.Requests();
    // Five statuses with two calls each make ten requests; a followed redirect or a retry would
    // raise the count.
    EXPECT_EQ(requests.size(), 10u);
    for (const auto& request : requests) EXPECT_EQ(request.path, "/sync");
    EXPECT_TRUE(Logged("thinking response error! overloaded"));
}

TEST_F(TdClientTest, ReplyBodyInTheLogIsShortened) {
    AnalyticsServer server;
    server.SetResponder([](const AnalyticsServer::Request&) {
        return AnalyticsServer::Reply{500, std::string(20000, 'x')};
    });
    ThinkingAnalyticsAPI::Init(server.url(), kProject, "");
    EXPECT_FALSE(ThinkingAnalyticsAPI::Track("e", SomeProperties()));
    ASSERT_TRUE(Logged("thinking response error! xxxx"));
    // The limit holds for the whole line, including the text before the reply body, and is checked
    // on every line logged, not just the error.
    for (const std::string& line : Log()) EXPECT_LT(line.size(), 400u);
}

TEST_F(TdClientTest, HangingServerFailsAfterTheTimeLimit) {
    AnalyticsServer server;
    server.SetHanging(true);
    ThinkingAnalyticsAPI::Init(server.url(), kProject, "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ThinkingAnalyticsAPI::Track("e", SomeProperties()));
    // Guards against a client that waits for ever; the exact limit is not a test matter.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The body stays available after a failure, so a caller can store it and try again later.
    EXPECT_FALSE(ThinkingAnalyticsAPI::LastSendData().empty());
    EXPECT_TRUE(Logged("thinking response error! "));
}

TEST_F(TdClientTest, HttpsWithTheExtraCaOnlyAndHostVerified) {
    QTemporaryDir certs;
    const orlo_test::TestCertificateAuthority ours;
    const orlo_test::TestCertificateAuthority stranger;
    // Its certificate names only elsewhere.invalid. A client that trusts this authority therefore
    // accepts the issuer and can fail on the host name alone.
    const orlo_test::TestCertificateAuthority misnamed("DNS:elsewhere.invalid");
    const struct {
        const orlo_test::TestCertificateAuthority* ca;
        QString file;
    } authorities[] = {{&ours, certs.filePath("ours.pem")},
                       {&stranger, certs.filePath("stranger.pem")},
                       {&misnamed, certs.filePath("misnamed.pem")}};
    for (const auto& authority : authorities) ASSERT_TRUE(authority.ca->WriteCaPem(authority.file));
    const std::string ours_ca = authorities[0].file.toStdString();
    const std::string stranger_ca = authorities[1].file.toStdString();
    const std::string misnamed_ca = authorities[2].file.toStdString();
    AnalyticsServer server(&ours);
    AnalyticsServer misnamed_server(&misnamed);

    // The first two rows reach the same server under both of its loopback names. Each of the
    // others spoils one thing: no extra authority, the wrong authority, or a certificate for
    // another host.
    const struct {
        std::string extra_ca;
        std::string host;
        int port;
        bool ok;
    } cases[] = {
        {ours_ca, "127.0.0.1", server.port(), true},
        {ours_ca, "localhost", server.port(), true},
        {"", "127.0.0.1", server.port(), false},
        {stranger_ca, "127.0.0.1", server.port(), false},
        {misnamed_ca, "127.0.0.1", misnamed_server.port(), false},  // trusted issuer, other host name
    };
    for (const auto& c : cases) {
        // The order matters: the old client must be gone and the new environment in place before
        // Init, or the row would be tested with the previous authority file.
        thinkingdata::internal::ResetClientForTesting();
        SetEnvironment("host-1234", c.extra_ca);
        ThinkingAnalyticsAPI::Init("https://" + c.host + ":" + std::to_string(c.port), kProject, "");
        EXPECT_EQ(ThinkingAnalyticsAPI::Track("e", SomeProperties()), c.ok) << c.extra_ca << " " << c.host;
    }
    // Refused handshakes never reach the service.
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_TRUE(misnamed_server.Requests().empty());
}

TEST_F(TdClientTest, StoredBodyIsRepostedByteForByte) {
    AnalyticsServer server;
    server.SetResponder([](const AnalyticsServer::Request&) { return AnalyticsServer::Reply{503, ""}; });
    ThinkingAnalyticsAPI::Init(server.url(), kProject, "");
    ASSERT_FALSE(ThinkingAnalyticsAPI::Track("e", SomeProperties()));
    // A service that answers 503 makes Track fail, yet the body it tried to send can be taken from
    // here.
    const std::string stored = ThinkingAnalyticsAPI::LastSendData();
    ASSERT_FALSE(stored.empty());

    // With no responder set the server goes back to its normal reply, which counts as success.
    server.SetResponder(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a later send time would show in a rebuilt body
    EXPECT_TRUE(ThinkingAnalyticsAPI::SendRaw(stored));
    // Sending a stored body again neither rebuilds nor changes it, so event ids and times stay the
    // same in the repeated request.
    EXPECT_EQ(ThinkingAnalyticsAPI::LastSendData(), stored);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].body, requests[0].body);
}

TEST_F(TdClientTest, WithoutClientNothingIsSent) {
    // SetUp has reset the client and Init is not called, so every entry point has to fail quietly:
    // false from the sending calls and empty text from the others.
    EXPECT_FALSE(ThinkingAnalyticsAPI::Track("e", SomeProperties()));
    EXPECT_TRUE(Logged("Track: "));
    EXPECT_TRUE(ThinkingAnalyticsAPI::LastSendData().empty());
    EXPECT_TRUE(ThinkingAnalyticsAPI::Encode("e", SomeProperties()).empty());
    EXPECT_FALSE(ThinkingAnalyticsAPI::SendRaw("abc"));
}

TEST_F(TdClientTest, SecondInitKeepsTheFirstClient) {
    AnalyticsServer first;
    AnalyticsServer second;
    // The first call fixes both the address and the project id; the second changes neither of
    // them.
    ThinkingAnalyticsAPI::Init(first.url(), "p1", "");
    ThinkingAnalyticsAPI::Init(second.url(), "p2", "");
    ASSERT_TRUE(ThinkingAnalyticsAPI::Track("e", SomeProperties()));
    ASSERT_EQ(first.Requests().size(), 1u);
    EXPECT_TRUE(second.Requests().empty());
    EXPECT_NE(DecodeBody(first.Requests()[0].body).find("\"#app_id\":\"p1\""), std::string::npos);
}

TEST_F(TdClientTest, TagFilesLiveInTheTagFolder) {
    const QString folder = tag_dir_.path();
    {
        // Each temporary stream closes its file at the end of its statement, so both files are
        // complete before Init runs. Their names begin with the project id. The second line in the
        // account file must be ignored: only "acc-from-file" may appear in the batch.
        std::ofstream(folder.toStdString() + "/p1_accountId_tag") << "acc-from-file\nsecond line\n";
        std::ofstream(folder.toStdString() + "/p1_distinctId_tag") << "distinct-from-file";
    }
    AnalyticsServer server;
    ThinkingAnalyticsAPI::Init(server.url(), "p1", "");
    ASSERT_TRUE(ThinkingAnalyticsAPI::Track("e", SomeProperties()));
    std::string json = DecodeBody(server.Requests().back().body);
    EXPECT_NE(json.find("\"#account_id\":\"acc-from-file\",\"#distinct_id\":\"distinct-from-file\""),
              std::string::npos);
    // The distinct id from the file does not affect the device id, which still comes from the
    // environment.
    EXPECT_NE(json.find("\"#device_id\":\"host-1234\""), std::string::npos);

    // Login changes the account of the running client and also overwrites the tag file, ending the
    // id with a line break, so a later start can pick it up.
    ThinkingAnalyticsAPI::Login("host-abc", server.url(), "p1");
    EXPECT_EQ(ReadFile(folder + "/p1_accountId_tag"), "host-abc\n");
    ASSERT_TRUE(ThinkingAnalyticsAPI::Track("e", SomeProperties()));
    json = DecodeBody(server.Requests().back().body);
    EXPECT_NE(json.find("\"#account_id\":\"host-abc\""), std::string::npos);
}

TEST_F(TdClientTest, EmptyIdsLeaveTheirKeysOut) {
    // With no device id there is nothing to fall back on for the distinct id, so that key is
    // missing as well. "#device_id" itself stays, with an empty value.
    SetEnvironment("", "");
    AnalyticsServer server;
    ThinkingAnalyticsAPI::Init(server.url(), kProject, "");
    ASSERT_TRUE(ThinkingAnalyticsAPI::Track("", SomeProperties()));
    const std::string json = DecodeBody(server.Requests()[0].body);
    EXPECT_EQ(json.find("#account_id"), std::string::npos);
    EXPECT_EQ(json.find("#distinct_id"), std::string::npos);
    EXPECT_EQ(json.find("#event_name"), std::string::npos);
    EXPECT_NE(json.find("\"#device_id\":\"\""), std::string::npos);
}

TEST_F(TdClientTest, EventIdsAreFreshAndKeepTheirForm) {
    // The first, second and last groups may be shorter than the usual 8, 4 and 12 digits, so code
    // that handles these ids must not count on 36 characters. The 4 and the digit 8, 9, a or b
    // stand where a random UUID has its version and variant.
    static const std::regex kForm("[0-9a-f]{1,8}-[0-9a-f]{1,4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{1,12}");
    std::set<std::string> seen;
    for (int i = 0; i < 20000; ++i) {
        const std::string id = thinkingdata::internal::NewEventId();
        ASSERT_TRUE(std::regex_match(id, kForm)) << id;
        // insert reports false in second when the id is already in the set, which turns a repeat
        // into a failure.
        ASSERT_TRUE(seen.insert(id).second) << "repeated " << id;
    }
}

}  // namespace
