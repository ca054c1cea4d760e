/*
 * Drives NetWorkManager through the environment variables that name its API base and an extra CA
 * file, first in a firmware upload to a local TLS fixture that withholds its answer, then in
 * reading back the base URL.
 */
#include "network/network_manager.h"

#include "log_capture.h"
#include "publish_fixture.h"
#include "test_tls_ca.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using orlo_test::PublishFixture;

// A service that accepts the connection and never answers must not hang the run.
TEST(NetWorkManager, UnansweredRequestEndsTheRun) {
    QTemporaryDir dir;
    orlo_test::TestCertificateAuthority ca;
    const QString caFile = dir.filePath(QStringLiteral("ca.pem"));
    ASSERT_TRUE(ca.WriteCaPem(caFile));
    PublishFixture api(&ca);
    qputenv("ORLO_PUBLISH_API_BASE", api.url().toUtf8());
    qputenv("ORLO_EXTRA_CA_FILE", caFile.toLocal8Bit());
    const QString image = dir.filePath(QStringLiteral("image.bin"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("image");
    file.close();

    orlo_test::LogCapture log;
    // Must come before the upload: Release() is reached only once UploadFirmware has returned, so
    // nothing but this limit can end the wait.
    NetWorkManager::Instance()->SetTransferTimeout(200);
    api.Hold();
    EXPECT_FALSE(NetWorkManager::UploadFirmware(image, QStringLiteral("v1.2.3.4_build5"), QStringLiteral("info")));
    api.Release();
    EXPECT_TRUE(log.contains(QStringLiteral("failed to save new version"))) << log.text().toStdString();
    // Exactly one request shows that the failed save was not sent again.
    EXPECT_EQ(api.requests().size(), 1u);
}

TEST(NetWorkManager, BaseUrlComesFromTheEnvironmentWithoutTrailingSlash) {
    qputenv("ORLO_PUBLISH_API_BASE", "https://127.0.0.1:1/api//");
    EXPECT_EQ(NetWorkManager::BaseUrl(), QStringLiteral("https://127.0.0.1:1/api"));
    qunsetenv("ORLO_PUBLISH_API_BASE");
    // With the variable unset the built-in address applies; the .invalid domain is reserved and
    // never resolves.
    EXPECT_TRUE(NetWorkManager::BaseUrl().endsWith(QStringLiteral(".invalid"))) << NetWorkManager::BaseUrl().toStdString();
}
