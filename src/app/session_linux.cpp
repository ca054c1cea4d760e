#include "session_linux.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace Webcam {
namespace Session {

bool CurrentSessionId(quint64* id) {
    *id = static_cast<quint64>(::geteuid());
    return true;
}

QString RuntimeDir() {
    // Qt checks that the runtime folder belongs to us and is 0700, and makes a
    // private one below the temp folder when XDG_RUNTIME_DIR is unset.
    static const QString dir = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() ? QDir::tempPath() : runtime;
    }();
    return dir;
}

bool PeerIsCurrentUser(qintptr socketDescriptor) {
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == ::geteuid();
}

}  // namespace Session
}  // namespace Webcam
