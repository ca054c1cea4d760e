/*
 * Tests an object storage upload client, first through its helpers and then through whole
 * requests. The helper tests call the endpoint, bucket, key, date and digest functions directly,
 * without a server. The tests built on OssClientTest start a PublishFixture as the storage
 * service, and Put sends one object to it through a client made from the shared configuration_. A
 * test therefore has to change configuration_ before it calls Put. Afterwards it compares the
 * outcome with what the service recorded, since a refused upload must also leave no trace there.
 */
#include "object_url.h"
#include "request_signer.h"

#include "publish_fixture.h"
#include "test_tls_ca.h"

#include <oss_kit/oss_client.h>
#include <oss_kit/sdk.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <random>
#include <sstream>

using namespace AlibabaCloud::OSS;
using orlo_test::PublishFixture;

namespace {

// The fixed seed gives the same bytes on every run, so a failed comparison can be repeated. Each
// character takes the low 8 bits of one generator value, so zero bytes and line ends occur in the
// data too.
std::string RandomBytes(size_t size) {
    std::mt19937 generator(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
    return bytes;
}

std::shared_ptr<std::iostream> Stream(const std::string& bytes) {
    return std::make_shared<std::stringstream>(bytes, std::ios::in | std::ios::out | std::ios::binary);
}

bool Contains(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

// One row of the endpoint table: allowHttp goes straight to ParseEndpoint, and url is the full
// object URL expected for a fixed bucket and key.
struct EndpointCase {
    const char* endpoint;
    bool allowHttp;
    const char* url;  // nullptr: refused
};

}  // namespace

TEST(OssObjectUrl, EndpointFormsGiveTheirUrlOrAreRefused) {
    const EndpointCase cases[] = {
        {"oss-cn-north.example.com", false, "https://orlo-fw.oss-cn-north.example.com/fw/a%20b.bin"},
        {"https://oss.example.com/", false, "https://orlo-fw.oss.example.com/fw/a%20b.bin"},
        {"HTTPS://oss.example.com:8443", false, "https://orlo-fw.oss.example.com:8443/fw/a%20b.bin"},
        {"127.0.0.1:8443", false, "https://127.0.0.1:8443/orlo-fw/fw/a%20b.bin"},
        {"localhost:99", false, "https://localhost:99/orlo-fw/fw/a%20b.bin"},
        {"[::1]:443", false, "https://[::1]:443/orlo-fw/fw/a%20b.bin"},
        {"10.1.2.3", false, "https://10.1.2.3/orlo-fw/fw/a%20b.bin"},
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080/orlo-fw/fw/a%20b.bin"},
        {"http://127.0.0.1:8080", false, nullptr},
        {"http://oss.example.com", true, nullptr},
        {"http://10.1.2.3", true, nullptr},
        {"ftp://oss.example.com", false, nullptr},
        {"user@oss.example.com", false, nullptr},
        {"oss.example.com/path", false, nullptr},
        {"oss.example.com?x=1", false, nullptr},
        {"oss example.com", false, nullptr},
        {"oss.example.com\r\nX: y", false, nullptr},
        {"-bad.example.com", false, nullptr},
        {"oss.example.com:0", false, nullptr},
        {"oss.example.com:99999", false, nullptr},
        {"[::1", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        internal::Endpoint endpoint;
        std::string reason;
        const bool ok = internal::ParseEndpoint(c.endpoint, c.allowHttp, &endpoint, &reason);
        if (c.url) {
            // An assertion that ends the test, because the endpoint has no meaning to build a URL
            // from once parsing has failed.
            ASSERT_TRUE(ok) << c.endpoint << ": " << reason;
            EXPECT_EQ(internal::ObjectUrl(endpoint, "orlo-fw", "fw/a b.bin"), c.url) << c.endpoint;
        } else {
            EXPECT_FALSE(ok) << c.endpoint;
            EXPECT_FALSE(reason.empty()) << c.endpoint;
        }
    }
}

TEST(OssObjectUrl, BucketNamesMustBeHostLabels) {
    // 63 characters is the longest label DNS allows, so the last name sits exactly on the limit
    // and tooLong is one past it.
    for (const std::string& good : {std::string("abc"), std::string("orlo-firmware-01"), std::string("0a9"),
                                    std::string(63, 'a')}) {
        EXPECT_TRUE(internal::IsValidBucketName(good)) << good;
    }
    const std::string tooLong(64, 'a');
    // The bucket is written in front of the endpoint's host, so a stray character would change
    // where the request goes: "evil.com/x" would make evil.com the host and push the real endpoint
    // into the path. A dot would add a further host label.
    for (const std::string& bad : {std::string("ab"), std::string("Abc"), std::string("a_b"), std::string("-abc"),
                                   std::string("abc-"), std::string("a.b.c"), std::string("evil.com/x"),
                                   std::string("abc\n"), tooLong, std::string()}) {
        EXPECT_FALSE(internal::IsValidBucketName(bad)) << bad;
    }
}

TEST(OssObjectUrl, KeysArePercentEncodedExceptUnreservedAndSlash) {
    EXPECT_EQ(internal::EncodeObjectKey("a-b_c.d~e/F9"), "a-b_c.d~e/F9");
    // Encoding works on bytes, not characters: the two UTF-8 bytes C3 BC become %C3%BC, in
    // upper-case hex. A space becomes %20 and a plus sign %2B, so the two cannot be confused.
    EXPECT_EQ(internal::EncodeObjectKey("v 1+2#3?x=%&\xc3\xbc"), "v%201%2B2%233%3Fx%3D%25%26%C3%BC");
    EXPECT_TRUE(internal::IsValidObjectKey("a"));
    EXPECT_FALSE(internal::IsValidObjectKey(""));
    EXPECT_FALSE(internal::IsValidObjectKey("/a"));
    EXPECT_FALSE(internal::IsValidObjectKey("\\a"));
    // A key of 1024 characters is already too long.
    EXPECT_FALSE(internal::IsValidObjectKey(std::string(1024, 'k')));
}

TEST(OssRequestSigner, DateIsRfc1123InEnglish) {
    EXPECT_EQ(internal::HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    // A second date with a two-digit day and a time other than midnight shows that every field is
    // computed: 1700000000 seconds is 22:13:20 on a Tuesday.
    EXPECT_EQ(internal::HttpDate(1700000000), "Tue, 14 Nov 2023 22:13:20 GMT");
}

TEST(OssRequestSigner, DigestCoversTheRestOfTheStreamAndRewinds) {
    auto stream = Stream("skip-this|payload");
    // "skip-this|" is 10 characters long, so reading starts at "payload" and 7 bytes remain to be
    // counted and hashed.
    stream->seekg(10);
    std::string md5;
    std::uint64_t length = 0;
    std::string reason;
    ASSERT_TRUE(internal::DigestStream(*stream, &md5, &length, &reason)) << reason;
    EXPECT_EQ(length, 7u);
    // The digest is the Base64 text of the 16 raw MD5 bytes, hence 24 characters, and not the 32
    // hex digits.
    EXPECT_EQ(md5, "Mhw89IbtUJFk7eweGYH+yA==");  // MD5("payload")
    // The stream must return to where it was, not to 0, so that a later reader gets the very bytes
    // that were hashed. The check also covers the stream state: tellg gives -1 if reading to the
    // end has left an error flag set.
    EXPECT_EQ(stream->tellg(), std::streampos(10));
}

// GoogleTest builds a new fixture object for each test, so a change to configuration_ in one test
// does not reach the next.
class OssClientTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the SDK is set up before any client is
    // constructed.
    static void SetUpTestSuite() { InitializeSdk(); }

    void SetUp() override {
        // A fatal failure here keeps the test body from running without a certificate file.
        ASSERT_TRUE(dir_.isValid());
        caFile_ = dir_.filePath(QStringLiteral("ca.pem")).toStdString();
        ASSERT_TRUE(ca_.WriteCaPem(QString::fromStdString(caFile_)));
        configuration_.extraCaFile = caFile_;
    }

    // Builds a new client on every call, so it uses configuration_ as it stands at that moment.
    // The default secret is the one the fixture publishes; passing another one gives a signature
    // the service rejects.
    PutObjectOutcome Put(const std::string& endpoint, const std::string& bucket, const std::string& key,
                         std::shared_ptr<std::iostream> body, const std::string& secret = PublishFixture::kSecret) {
        OssClient client(endpoint, PublishFixture::kKeyId, secret, PublishFixture::kToken, configuration_);
        return client.PutObject(PutObjectRequest(bucket, key, body));
    }

    QTemporaryDir dir_;
    orlo_test::TestCertificateAuthority ca_;
    std::string caFile_;
    ClientConfiguration configuration_;
};

TEST_F(OssClientTest, UploadArrivesWholeWithAValidSignature) {
    PublishFixture storage(&ca_);
    // 3 MiB plus 17 is 3145745 bytes. The odd remainder means the last block of the transfer is a
    // short one.
    const std::string bytes = RandomBytes(3 * 1024 * 1024 + 17);
    const PutObjectOutcome outcome = Put(storage.authority(), "orlo-fw", "fw/v1.bin", Stream(bytes));
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().Code() << ": " << outcome.error().Message();
    EXPECT_TRUE(outcome.error().Message().empty());
    EXPECT_FALSE(outcome.result().ETag().empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(storage.object("orlo-fw", "fw/v1.bin") == bytes);
    ASSERT_EQ(storage.requests().size(), 1u);
    EXPECT_EQ(storage.requests()[0].content_type, "application/octet-stream");
}

TEST_F(OssClientTest, KeysWithReservedCharactersAreStoredUnderTheirExactName) {
    PublishFixture storage(&ca_);
    // Sent unencoded, '#' and '?' would end the path, and ".." could be folded away by URL
    // normalisation, storing the object under another name.
    for (const std::string key : {"fw/v1 2+3.bin", "fw/a#b?c=d&e.bin", "fw/\xc3\xbc\xe7\x89\x88.bin", "fw/../x.bin"}) {
        const PutObjectOutcome outcome = Put(storage.authority(), "orlo-fw", key, Stream("image " + key));
        ASSERT_TRUE(outcome.isSuccess()) << key << ": " << outcome.error().Message();
        EXPECT_EQ(storage.object("orlo-fw", key), "image " + key) << key;
        // The target as the service received it, for example /orlo-fw/fw/v1%202%2B3.bin for the
        // first key.
        const std::string target = storage.requests().back().target;
        EXPECT_EQ(target, "/orlo-fw/" + internal::EncodeObjectKey(key));
    }
}

TEST_F(OssClientTest, WrongSecretReportsTheServiceMessage) {
    PublishFixture storage(&ca_);
    const PutObjectOutcome outcome = Put(storage.authority(), "orlo-fw", "fw/v1.bin", Stream("x"), "not-the-secret");
    EXPECT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.error().Code(), "SignatureDoesNotMatch");
    EXPECT_EQ(outcome.error().Message(), PublishFixture::kSignatureMessage);
    EXPECT_FALSE(storage.hasObject("orlo-fw", "fw/v1.bin"));
}

TEST_F(OssClientTest, CredentialsEchoedByTheServiceAreRedacted) {
    PublishFixture storage(&ca_);
    storage.EchoCredentialsInErrors();
    const PutObjectOutcome outcome = Put(storage.authority(), "orlo-fw", "fw/v1.bin", Stream("x"), "not-the-secret");
    ASSERT_FALSE(outcome.isSuccess());
    const std::string message = outcome.error().Message();
    EXPECT_TRUE(Contains(message, PublishFixture::kSignatureMessage)) << message;
    ASSERT_EQ(storage.authorizations().size(), 1u);
    const std::string authorization = storage.authorizations()[0];
    // The signature is what follows the first colon of the Authorization header. It differs per
    // request, so it has to be taken from the recorded header.
    const std::string signature = authorization.substr(authorization.find(':') + 1);
    for (const std::string& secret : {std::string(PublishFixture::kKeyId), std::string(PublishFixture::kToken), signature}) {
        EXPECT_FALSE(Contains(message, secret)) << message;
    }
}

TEST_F(OssClientTest, RefusedRequestsSendNothing) {
    PublishFixture plain;  // http
    auto failed = Stream("x");
    // A stream that exists but cannot be read is a separate case from the null body in the last
    // row; both must give ValidateError.
    failed->setstate(std::ios::failbit);
    struct Case {
        std::string endpoint, bucket, key;
        std::shared_ptr<std::iostream> body;
        const char* code;
    } cases[] = {
        {"http://" + plain.authority(), "orlo-fw", "k", Stream("x"), "InvalidEndpoint"},
        {plain.authority(), "Bad_Bucket", "k", Stream("x"), "InvalidBucketName"},
        {plain.authority(), "evil.example.com/x", "k", Stream("x"), "InvalidBucketName"},
        {plain.authority(), "orlo-fw", "/k", Stream("x"), "InvalidObjectName"},
        {plain.authority(), "orlo-fw", "k", failed, "ValidateError"},
        {plain.authority(), "orlo-fw", "k", nullptr, "ValidateError"},
    };
    // Each row breaks one rule, and the expected code shows which check stopped it. The http row
    // is refused although the address is loopback, because allowHttpForLoopback is not switched on
    // here.
    for (const auto& c : cases) {
        const PutObjectOutcome outcome = Put(c.endpoint, c.bucket, c.key, c.body);
        EXPECT_FALSE(outcome.isSuccess()) << c.code;
        EXPECT_EQ(outcome.error().Code(), c.code) << outcome.error().Message();
    }
    EXPECT_EQ(plain.requests().size(), 0u);
}

TEST_F(OssClientTest, PlainHttpOnlyToLoopbackUnderTheTestSetting) {
    PublishFixture plain;
    configuration_.allowHttpForLoopback = true;
    const PutObjectOutcome outcome = Put("http://" + plain.authority(), "orlo-fw", "k", Stream("plain"));
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().Message();
    EXPECT_EQ(plain.object("orlo-fw", "k"), "plain");
}

TEST_F(OssClientTest, UntrustedCertificateIsRefused) {
    PublishFixture storage(&ca_);
    // Without the extra file the client has no reason to accept the test authority that signed the
    // service's certificate.
    configuration_.extraCaFile.clear();
    const PutObjectOutcome outcome = Put(storage.authority(), "orlo-fw", "k", Stream("x"));
    EXPECT_FALSE(outcome.isSuccess());
    // Only the start of the code is compared, as rfind with position 0 matches a prefix; the rest
    // may vary with the transport error.
    EXPECT_EQ(outcome.error().Code().rfind("ClientError", 0), 0u) << outcome.error().Code();
    EXPECT_EQ(storage.requests().size(), 0u);
}

TEST_F(OssClientTest, StalledServiceTimesOut) {
    PublishFixture storage(&ca_);
    // The service withholds its reply until Release, which is called only after Put has returned,
    // so the 200 ms limit has to end the request.
    storage.Hold();
    configuration_.requestTimeoutMs = 200;
    const PutObjectOutcome outcome = Put(storage.authority(), "orlo-fw", "k", Stream("x"));
    storage.Release();
    EXPECT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.error().Code(), "RequestTimeout");
}
