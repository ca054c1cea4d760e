#pragma once

#include <QString>
#include <QtGlobal>

class QCoreApplication;

namespace Webcam {

// What the single-instance support needs of the login session. On Linux the
// user id stands in for the session id: one user's copies meet, other users'
// never share a name with them.
namespace Session {

// Number of the current session; false when it cannot be told.
bool CurrentSessionId(quint64* id);

// Private folder of the user for sockets, lock files and the shared-memory key:
// the runtime folder (XDG_RUNTIME_DIR) when it is the user's own and 0700,
// otherwise "orlo-controller-<uid>" below the temp folder, made 0700 and checked.
// Empty (logged) when neither is private.
QString RuntimeDir();

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsCurrentUser(qintptr socketDescriptor);

// Makes SIGTERM, SIGINT and SIGHUP end the event loop, so the session ending
// shuts the program down like a quit: a process that just dies leaves its
// entry and its shared block behind.
void QuitOnTerminationSignals(QCoreApplication* app);

}  // namespace Session
}  // namespace Webcam
