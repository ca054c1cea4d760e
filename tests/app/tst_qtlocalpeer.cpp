/*
 * Checks how peers with the same id settle which one serves and which are clients. The first to
 * ask isClient, or to try sending, takes the name, and later peers find it taken. All peers live
 * in this one process, and each test that claims a name uses its own id, so the tests do not meet.
 */
#include "app/qtlocalpeer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <memory>
#include <unistd.h>

namespace {

using Webcam::QtLocalPeer;

// The last part is the effective user id in hexadecimal: user 1000 gives "3e8".
TEST(QtLocalPeerTest, SessionIdNamesTextAndUser) {
    // 0x906e is the ISO 3309 CRC-16 of "123456789".
    EXPECT_EQ(QtLocalPeer::SessionId(QStringLiteral("123456789")),
              QStringLiteral("qtsingleapplication-906e-") + QString::number(::geteuid(), 16));
}

TEST(QtLocalPeerTest, FirstPeerServesUntilItGoes) {
    // Held by pointer so that the test can destroy it midway and free the name.
    auto server = std::make_unique<QtLocalPeer>(nullptr, QStringLiteral("v1.3.1-42"));
    EXPECT_FALSE(server->isClient());
    EXPECT_FALSE(server->isClient()) << "asking again must not give up the name";
    EXPECT_TRUE(QFileInfo::exists(server->serverPath()));

    QtLocalPeer other(nullptr, QStringLiteral("v1.3.1-42"));
    EXPECT_TRUE(other.isClient());

    // Copied first, because the path is still needed after the server is gone.
    const QString path = server->serverPath();
    server.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
    QtLocalPeer successor(nullptr, QStringLiteral("v1.3.1-42"));
    EXPECT_FALSE(successor.isClient());
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(QtLocalPeerTest, SendingToNobodyFailsAndTakesTheName) {
    QtLocalPeer peer(nullptr, QStringLiteral("v1.3.1-43"));
    // The failed attempt leaves this peer holding the name, which the next one then notices.
    EXPECT_FALSE(peer.sendMessage(QStringLiteral("show app ui"), 1000, false));
    QtLocalPeer other(nullptr, QStringLiteral("v1.3.1-43"));
    EXPECT_TRUE(other.isClient());
}

// The serving peer never runs its event loop here, so it never answers: a
// send fails after its waits, and an overlong message fails before any.
TEST(QtLocalPeerTest, SendFailsWithoutAnAnswer) {
    const struct {
        const char* name;
        QString message;
        int timeoutMs;
        // An upper bound on the time taken: the overlong message has a 5000 ms timeout but must
        // fail within 1000 ms, so it cannot have waited that out.
        qint64 limitMs;
    } cases[] = {
        {"server never answers", QStringLiteral("show app ui"), 400, 2000},
        {"message over the cap", QString(QtLocalPeer::kMaxMessageBytes + 1, QLatin1Char('x')), 5000, 1000},
    };
    QtLocalPeer server(nullptr, QStringLiteral("v1.3.1-44"));
    // This call also makes the server take the name; without it the senders would find nobody.
    ASSERT_FALSE(server.isClient());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtLocalPeer sender(nullptr, QStringLiteral("v1.3.1-44"));
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(sender.sendMessage(c.message, c.timeoutMs, false));
        EXPECT_LT(timer.elapsed(), c.limitMs);
    }
}

}  // namespace
