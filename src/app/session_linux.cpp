/*
 * Tells the single-instance code who the user is and where private files go, and turns termination
 * signals into a normal quit. The effective user id is the common measure: it serves as session
 * number, as required owner of the folder and as expected owner of a socket peer. For signals, the
 * handler only writes a byte into a socket pair, and a notifier on the other end quits the event
 * loop.
 */
#include "session_linux.h"

#include "utilities/log/logger.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Webcam {
namespace Session {

bool CurrentSessionId(quint64* id) {
    *id = static_cast<quint64>(::geteuid());
    return true;
}

namespace {

// A real folder (no link) of this user that nobody else may enter.
bool IsPrivateFolder(const QByteArray& path) {
    struct stat st {};
    // lstat looks at a link itself, not its target. Mode 0700 & 077 is 0 and passes; 0750 & 077 is
    // 050 and is refused.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

QString FindRuntimeDir() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        if (IsPrivateFolder(runtime)) return QFile::decodeName(runtime);
        LOG(WARNING) << "runtime folder is not private to this user: " << runtime;
    }
    // A folder of our own below the shared temp folder, made owner-only; one that
    // someone else made or opened up is never used.
    const QByteArray own =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/orlo-controller-") + QString::number(::geteuid()));
    // EEXIST is normal after an earlier run; the check below decides whether the folder is used.
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        LOG(ERROR) << "cannot create runtime folder " << own << ": " << std::strerror(errno);
    if (IsPrivateFolder(own)) return QFile::decodeName(own);
    LOG(ERROR) << "runtime folder is not private to this user: " << own;
    return QString();
}

}  // namespace

QString RuntimeDir() {
    // Looked up once per process; an empty result is remembered too.
    static const QString dir = FindRuntimeDir();
    return dir;
}

bool PeerIsCurrentUser(qintptr socketDescriptor) {
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == ::geteuid();
}

namespace {
int g_signal_fds[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(g_signal_fds[0], &byte, 1);
}
}  // namespace

void QuitOnTerminationSignals(QCoreApplication* app) {
    if (g_signal_fds[0] != -1) return;
    // Non-blocking on both ends: the handler cannot hang on a full buffer, and the read loop below
    // ends once the bytes are drained.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signal_fds) != 0) return;
    auto* notifier = new QSocketNotifier(g_signal_fds[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [app] {
        char buf[16];
        while (::read(g_signal_fds[1], buf, sizeof(buf)) > 0) {
        }
        app->quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, so the handler finds the socket pair open.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

}  // namespace Session
}  // namespace Webcam
