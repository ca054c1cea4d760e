// Copies of a single-instance application as real processes, each test in a
// runtime folder of its own.
#include "app/qtlocalpeer.h"
#include "app/qtsingleapplication.h"
#include "app/qtlockedfile.h"
#include "helper_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMap>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QtEndian>

#include <iterator>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using orlo_test::HelperProcess;
using Webcam::QtLocalPeer;
using Webcam::QtSingleApplication;

const QString kAppId = QStringLiteral("v1.3.1");

class SingleInstanceTest : public ::testing::Test {
protected:
    std::unique_ptr<HelperProcess> Launch(QStringList args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        for (auto it = extra_env_.cbegin(); it != extra_env_.cend(); ++it) env.insert(it.key(), it.value());
        auto copy = std::make_unique<HelperProcess>(QStringLiteral(SINGLE_INSTANCE_HELPER), env);
        EXPECT_TRUE(copy->Start(args));
        return copy;
    }

    // A copy that found no other and serves.
    std::unique_ptr<HelperProcess> LaunchPrimary(QStringList args = {kAppId}) {
        auto copy = Launch(args);
        EXPECT_TRUE(copy->WaitFor(QStringLiteral("@PRIMARY"))) << copy->Output().toStdString();
        return copy;
    }

    static QString Registered(HelperProcess& copy) { return copy.Ask("list", QStringLiteral("@LIST ")); }

    QString EndpointPath(qint64 pid, const QString& appId = kAppId) const {
        return runtime_.path() + QLatin1Char('/') + QtLocalPeer::SessionId(appId + QLatin1Char('-') + QString::number(pid));
    }

    // Lists a copy that is not running, as a copy that died would be.
    void ListDeadCopy(QSharedMemory* block, qint64 pid) const {
        block->setNativeKey(QtSingleApplication::InstancesKeyPath(kAppId, runtime_.path()));
        ASSERT_TRUE(block->create(QtSingleApplication::kInstancesBytes)) << block->errorString().toStdString();
        static_cast<qint64*>(block->data())[0] = pid;
    }

    QTemporaryDir runtime_{QDir::tempPath() + QStringLiteral("/orlo-rt-XXXXXX")};
    QMap<QString, QString> extra_env_;
};

constexpr qint64 kDeadPid = 0x7fff0000;  // above any pid the kernel hands out

bool OwnerOnly(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(path) && (QFileInfo(path).permissions() & others) == 0;
}

TEST_F(SingleInstanceTest, FirstCopyServesAloneWithOwnerOnlyFiles) {
    auto first = LaunchPrimary();
    EXPECT_TRUE(first->Output().contains("PID is -1"));
    EXPECT_FALSE(first->Output().contains("SET firstPeer"));
    EXPECT_EQ(Registered(*first), QString::number(first->Pid()));
    EXPECT_TRUE(OwnerOnly(EndpointPath(first->Pid()))) << EndpointPath(first->Pid()).toStdString();
    EXPECT_TRUE(OwnerOnly(EndpointPath(first->Pid()) + "-lockfile"));
    EXPECT_TRUE(first->Quit());
    EXPECT_FALSE(QFileInfo::exists(EndpointPath(first->Pid()))) << "socket left behind";
}

TEST_F(SingleInstanceTest, SecondCopyHandsShowAppUiToFirstAndExits) {
    auto first = LaunchPrimary();
    auto second = Launch({kAppId});
    ASSERT_TRUE(second->Finish());
    EXPECT_EQ(second->ExitCode(), 0);
    EXPECT_TRUE(second->Output().contains("SET firstPeer: " + QString::number(first->Pid())));
    EXPECT_EQ(second->Last("@SENT "), "1") << second->Output().toStdString();

    ASSERT_TRUE(first->WaitFor("@MESSAGE show app ui"));
    // The list reply comes after any further message would have been handled.
    EXPECT_EQ(Registered(*first), QString::number(first->Pid()));
    EXPECT_EQ(first->Count("@MESSAGE"), 1);
    EXPECT_TRUE(first->Quit());
}

TEST_F(SingleInstanceTest, EmptyMessageIsDeliveredAndAcknowledged) {
    auto first = LaunchPrimary();
    auto second = Launch({kAppId, "--message", ""});
    ASSERT_TRUE(second->Finish());
    EXPECT_EQ(second->Last("@SENT "), "1");
    ASSERT_TRUE(first->WaitFor("@MESSAGE"));
    EXPECT_EQ(first->Last("@MESSAGE"), " ");
}

TEST_F(SingleInstanceTest, CopiesOfAnotherVersionDoNotMeet) {
    auto first = LaunchPrimary({"v1.3.1"});
    auto other = LaunchPrimary({"v1.3.2"});
    EXPECT_FALSE(other->Output().contains("SET firstPeer"));
    EXPECT_EQ(first->Count("@MESSAGE"), 0);
}

TEST_F(SingleInstanceTest, KilledCopyLeavesNothingThatBlocksTheNextStart) {
    auto killed = LaunchPrimary();
    const qint64 deadPid = killed->Pid();
    killed->Kill();

    auto next = LaunchPrimary();
    EXPECT_FALSE(next->Output().contains("SET firstPeer")) << next->Output().toStdString();
    // The dead copy stays listed until a clean exit, but its socket is gone.
    EXPECT_EQ(Registered(*next), QString::number(deadPid) + " " + QString::number(next->Pid()));
    EXPECT_FALSE(QFileInfo::exists(EndpointPath(deadPid)));

    auto third = Launch({kAppId});
    ASSERT_TRUE(third->Finish());
    EXPECT_TRUE(third->Output().contains("SET firstPeer: " + QString::number(next->Pid())));
    EXPECT_EQ(third->Last("@SENT "), "1");
    ASSERT_TRUE(next->WaitFor("@MESSAGE show app ui"));
    EXPECT_EQ(Registered(*next), QString::number(next->Pid()));
}

// Raw senders that break the protocol: the copy answers none of them, delivers
// nothing, and still serves the next good message.
TEST_F(SingleInstanceTest, BrokenMessagesAreRefused) {
    auto first = LaunchPrimary({kAppId, "--message-wait", "300"});
    const quint32 cap = QtLocalPeer::kMaxMessageBytes;
    auto frame = [](quint32 length, const QByteArray& body) {
        QByteArray bytes(4, '\0');
        qToBigEndian(length, bytes.data());
        return bytes + body;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        bool hangUp;
    } cases[] = {
        {"announced length one over the cap", frame(cap + 1, "abc"), false},
        {"announced length of 4 GiB", frame(0xffffffffu, "abc"), false},
        {"stalls inside the length", QByteArray("\0\0", 2), false},
        {"stalls inside the text", frame(10, "abc"), false},
        {"goes away inside the text", frame(10, "abc"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalSocket socket;
        socket.connectToServer(EndpointPath(first->Pid()));
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(c.bytes);
        socket.waitForBytesWritten(5000);
        if (c.hangUp) {
            socket.disconnectFromServer();
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        QByteArray reply;
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000)) reply += socket.readAll();
        reply += socket.readAll();
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState) << "the copy kept a broken connection";
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_FALSE(reply.contains("ack"));
    }

    // A message exactly at the cap still goes through.
    QLocalSocket socket;
    socket.connectToServer(EndpointPath(first->Pid()));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(frame(cap, QByteArray(static_cast<int>(cap), 'x')));
    ASSERT_TRUE(socket.waitForReadyRead(5000));
    EXPECT_EQ(socket.read(3), "ack");

    auto second = Launch({kAppId, "--message", "after"});
    ASSERT_TRUE(second->Finish());
    EXPECT_EQ(second->Last("@SENT "), "1");
    ASSERT_TRUE(first->WaitFor("@MESSAGE after"));
    EXPECT_EQ(first->Count("@MESSAGE"), 2);
    EXPECT_EQ(first->Count("@MESSAGE xxxxxxxxxxxxxxxx... (65536 chars)"), 1);
    EXPECT_EQ(first->Count("QtLocalPeer: Message reception failed"), static_cast<int>(std::size(cases)));
}

// Senders that trickle bytes or stay silent cannot hold the copy: a real
// second copy is still answered, and the oldest waiting connections make way.
TEST_F(SingleInstanceTest, SlowSendersDoNotHoldTheCopy) {
    auto first = LaunchPrimary();
    std::vector<std::unique_ptr<QLocalSocket>> slow;
    for (int i = 0; i < QtLocalPeer::kMaxPendingConnections + 4; ++i) {
        slow.push_back(std::make_unique<QLocalSocket>());
        slow.back()->connectToServer(EndpointPath(first->Pid()));
        ASSERT_TRUE(slow.back()->waitForConnected(5000));
        if (i % 2 == 0) {
            slow.back()->write(QByteArray("\0", 1));
            slow.back()->waitForBytesWritten(5000);
        }
    }
    auto second = Launch({kAppId, "--message", "through", "--timeout", "2000"});
    ASSERT_TRUE(second->Finish());
    EXPECT_EQ(second->Last("@SENT "), "1") << second->Output().toStdString();
    ASSERT_TRUE(first->WaitFor("@MESSAGE through"));
    EXPECT_TRUE(first->Output().contains("too many connections waiting")) << first->Output().toStdString();
}

// A lock file that cannot be opened tells nothing about a running copy: the
// copy says so and starts as the first instead of stepping aside.
TEST_F(SingleInstanceTest, LockThatCannotBeOpenedStartsAsFirstCopy) {
    QSharedMemory block;
    ListDeadCopy(&block, kDeadPid);
    ASSERT_TRUE(QDir().mkpath(EndpointPath(kDeadPid) + "-lockfile"));  // a folder where the lock belongs
    auto copy = LaunchPrimary();
    EXPECT_TRUE(copy->Output().contains("cannot open lock file " + EndpointPath(kDeadPid) + "-lockfile"))
        << copy->Output().toStdString();
    EXPECT_FALSE(copy->Output().contains("SET firstPeer"));
}

// A runtime folder others may enter is not used: the copy keeps its files in a
// folder of its own that only its user can enter.
TEST_F(SingleInstanceTest, RuntimeFolderOpenToOthersIsNotUsed) {
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/orlo-tmp-XXXXXX"));
    extra_env_.insert("TMPDIR", temp.path());
    ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                           QFile::ReadOther | QFile::ExeOther));
    auto copy = LaunchPrimary();
    const QString own = temp.path() + "/orlo-controller-" + QString::number(::geteuid());
    EXPECT_TRUE(OwnerOnly(own));
    EXPECT_TRUE(QFileInfo::exists(own + "/" + QtLocalPeer::SessionId(kAppId + "-" + QString::number(copy->Pid()))));
    EXPECT_EQ(QDir(runtime_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_TRUE(copy->Output().contains("runtime folder is not private to this user")) << copy->Output().toStdString();
}

// However the shared list is filled, a copy reads and writes only inside
// the block: with no room left it runs unregistered.
TEST_F(SingleInstanceTest, FullListIsNeverOverrun) {
    constexpr int kSlots = QtSingleApplication::kInstancesBytes / static_cast<int>(sizeof(qint64));
    const struct {
        const char* name;
        int listed;
        bool registers;
    } cases[] = {
        {"room for one more", kSlots - 2, true},
        {"only the terminator left", kSlots - 1, false},
        {"no terminator at all", kSlots, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSharedMemory block;
        block.setNativeKey(QtSingleApplication::InstancesKeyPath(kAppId, runtime_.path()));
        ASSERT_TRUE(block.create(QtSingleApplication::kInstancesBytes)) << block.errorString().toStdString();
        auto* ids = static_cast<qint64*>(block.data());
        QStringList listed;
        for (int i = 0; i < c.listed; ++i) {
            ids[i] = kDeadPid + i;
            listed << QString::number(ids[i]);
        }

        auto copy = LaunchPrimary();
        EXPECT_FALSE(copy->Output().contains("SET firstPeer"));
        EXPECT_EQ(copy->Output().contains("instances list is full"), !c.registers);
        if (c.registers) listed << QString::number(copy->Pid());
        EXPECT_EQ(Registered(*copy), listed.join(' '));

        // Its clean exit drops the dead ids and itself.
        ASSERT_TRUE(copy->Quit());
        EXPECT_EQ(ids[0], 0);
    }
}

// The main program itself: the second copy hands "show app ui" to the first
// and ends with 0; the first shows it got the message.
TEST_F(SingleInstanceTest, MainProgramHandsOverToTheRunningCopy) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    HelperProcess first(QStringLiteral(MAIN_PROGRAM), env);
    ASSERT_TRUE(first.Start({}));
    ASSERT_TRUE(first.WaitFor("APP START! VERSION: v1.3.1")) << first.Output().toStdString();
    // Until its window is up the first copy's event loop may be busy past the second's
    // hand-over time limit (a loaded or instrumented machine).
    ASSERT_TRUE(first.WaitFor("switch to main_window", 30000)) << first.Output().toStdString();

    HelperProcess second(QStringLiteral(MAIN_PROGRAM), env);
    ASSERT_TRUE(second.Start({}));
    ASSERT_TRUE(second.Finish());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(second.Output().contains("detected old instance, current instance thread id: "));
    EXPECT_TRUE(second.Output().contains("secondary app instance send 'show ui ' msg to first app"))
        << second.Output().toStdString();
    EXPECT_FALSE(second.Output().contains("APP START!"));

    ASSERT_TRUE(first.WaitFor("receive message: show app ui"));
    // A termination signal ends it like a quit: nothing of it stays behind.
    ASSERT_TRUE(first.Terminate());
    EXPECT_EQ(first.ExitCode(), 0);
    EXPECT_EQ(QDir(runtime_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Under a file-size limit the program is not killed: a settings write that
// hits the limit fails, is logged, and leaves startup.ini as it was.
TEST_F(SingleInstanceTest, MainProgramSurvivesAFileSizeLimit) {
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Zentavix/Zentavix Orlo Controller";
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray ini("[General]\nenable_hotkey_dot=false\n\n[HotKey]\n");
    for (int i = 0; ini.size() < 8192; ++i) ini += "Extra" + QByteArray::number(i) + "=Ctrl + F" + QByteArray::number(i) + "\n";
    QFile file(folder + "/startup.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    // Qt's own QML cache files are cut short by the limit too, and Qt does not survive
    // loading such a file; the subject here is the program's settings write.
    env.insert(QStringLiteral("QML_DISABLE_DISK_CACHE"), QStringLiteral("1"));
    HelperProcess limited(QStringLiteral("prlimit"), env);
    ASSERT_TRUE(limited.Start({"--fsize=4096", QStringLiteral(MAIN_PROGRAM)}));
    ASSERT_TRUE(limited.WaitFor("APP START! VERSION: v1.3.1")) << limited.Output().toStdString();
    EXPECT_TRUE(limited.Output().contains("failed to save settings file: " + folder + "/startup.ini"))
        << limited.Output().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ini);
    file.close();
    // A second copy's message shows the first one serving in its event loop.
    HelperProcess second(QStringLiteral(MAIN_PROGRAM), env);
    ASSERT_TRUE(second.Start({}));
    ASSERT_TRUE(second.Finish());
    ASSERT_TRUE(limited.WaitFor("receive message: show app ui")) << limited.Output().toStdString();
    ASSERT_TRUE(limited.Terminate()) << limited.Output().toStdString();
    EXPECT_EQ(limited.ExitCode(), 0);
    QDir(folder).removeRecursively();
}

// A second copy whose hand-over fails says so at warning level: here the first
// copy holds its lock but serves no socket.
TEST_F(SingleInstanceTest, MainProgramWarnsOfAFailedHandOver) {
    QSharedMemory block;
    ListDeadCopy(&block, kDeadPid);
    Webcam::QtLockedFile held(EndpointPath(kDeadPid) + "-lockfile");
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    ASSERT_TRUE(held.lock(Webcam::QtLockedFile::WriteLock, false));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    HelperProcess second(QStringLiteral(MAIN_PROGRAM), env);
    ASSERT_TRUE(second.Start({}));
    ASSERT_TRUE(second.Finish());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(QRegularExpression(" W run_app\\.cpp:\\d+: +secondary app instance failed to send 'show ui ' msg")
                    .match(second.Output())
                    .hasMatch())
        << second.Output().toStdString();
}

}  // namespace
