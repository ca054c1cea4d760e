/*
 * Lets running copies with the same application id find each other and exchange messages. The
 * constructor joins a shared block of process ids that ends with a zero, remembers the first id
 * for which isRunning holds, appends its own id and sets up its own endpoint. isRunning and
 * sendMessage reach another copy through a short-lived peer named after application id and process
 * id. Whoever walks or rewrites the list first takes the same lock file, and the destructor takes
 * the own id out again.
 */
#include "qtsingleapplication.h"

#include "session_linux.h"
#include "utilities/log/logger.h"

#include <QFileOpenEvent>
#include <QSharedMemory>

#include <algorithm>

namespace Webcam {

QtSingleApplication::QtSingleApplication(const QString& appId, int& argc, char** argv)
    : QApplication(argc, argv), app_id_(appId) {
    const QString key = QtLocalPeer::SessionId(app_id_);
    LOG(INFO) << "initialize application instance...";
    LOG(INFO) << "application version: " << app_id_;
    LOG(INFO) << "app id: " << app_id_ << ", session id: " << key;

    // The key file lives in the user's private folder, so other users can
    // neither take the name nor reach the block (it is created owner-only).
    const QString nativeKey = InstancesKeyPath(app_id_, Session::RuntimeDir());
    instances_ = new QSharedMemory(this);
    instances_->setNativeKey(nativeKey);
    LOG(VERBOSE) << "create shared memory...";
    const bool created = instances_->create(kInstancesBytes);
    if (!created) {
        // A failed create leaves a native-keyed object unable to attach; use a fresh one.
        delete instances_;
        instances_ = new QSharedMemory(this);
        instances_->setNativeKey(nativeKey);
    }
    // Attaching is tried only when create failed, the normal case for a second copy. If both fail,
    // instances_ and peer_ stay null and first_peer_ stays -1, which the other methods check for.
    if (!created && !instances_->attach()) {
        LOG(ERROR) << "Failed to initialize instances shared memory: " << instances_->errorString();
        delete instances_;
        instances_ = nullptr;
        return;
    }
    LOG(VERBOSE) << "shared memory created...";

    // Held until the own id is written and the endpoint set up, so two copies starting together
    // cannot pick the same slot.
    QtLockedFile lock(InstancesLockPath());
    if (!lock.open(QIODevice::ReadWrite)) LOG(WARNING) << "cannot open lock file " << lock.fileName();
    LOG(VERBOSE) << "start to create lockfile...";
    lock.lock(QtLockedFile::WriteLock, true);

    auto* pids = static_cast<qint64*>(instances_->data());
    const int maxEntries = MaxEntries();
    int end = 0;
    if (!created) {
        // Bounded by the block: a full or damaged list has no terminator.
        for (; end < maxEntries && pids[end] != 0; ++end) {
            if (first_peer_ == -1 && isRunning(pids[end])) {
                first_peer_ = pids[end];
                LOG(VERBOSE) << "SET firstPeer: " << first_peer_;
            }
        }
    }

    LOG(VERBOSE) << "start to create socket connection...";
    const qint64 ownPid = applicationPid();
    // An id needs room for the zero behind it: 1024 bytes give 128 entries, so end = 126 still
    // fits (126 and 127 are written) and end = 127 does not.
    if (end + 1 < maxEntries) {
        pids[end] = ownPid;
        pids[end + 1] = 0;
    } else {
        LOG(WARNING) << "instances list is full, running unregistered";
    }

    peer_ = new QtLocalPeer(this, app_id_ + QLatin1Char('-') + QString::number(ownPid));
    connect(peer_, &QtLocalPeer::messageReceived, this, &QtSingleApplication::messageReceived);
    peer_->isClient();

    lock.unlock();
    LOG(VERBOSE) << "single application initialized...";
}

QtSingleApplication::~QtSingleApplication() {
    if (!instances_) return;
    const qint64 ownPid = applicationPid();
    QtLockedFile lock(InstancesLockPath());
    lock.open(QIODevice::ReadWrite);
    lock.lock(QtLockedFile::WriteLock, true);
    // Keep, in order, the other copies that still serve; dead ones drop out here.
    auto* pids = static_cast<qint64*>(instances_->data());
    const int maxEntries = MaxEntries();
    if (maxEntries < 1) return;
    int kept = 0;
    for (int i = 0; i < maxEntries && pids[i] != 0; ++i) {
        // Compacts in place: kept never passes i, so no unread entry is overwritten. With own id
        // 30 and 20 dead, 10, 20, 30, 40 becomes 10, 40, 0.
        if (pids[i] != ownPid && kept + 1 < maxEntries && isRunning(pids[i])) pids[kept++] = pids[i];
    }
    pids[kept] = 0;
    lock.unlock();
}

// first_peer_ is set only in the constructor, so a copy started later is found only by its
// explicit pid.
bool QtSingleApplication::isRunning(qint64 pid) {
    if (pid == -1) {
        pid = first_peer_;
        if (pid == -1) {
            LOG(INFO) << "PID is -1";
            return false;
        }
    }
    QtLocalPeer peer(nullptr, app_id_ + QLatin1Char('-') + QString::number(pid));
    return peer.isClient();
}

bool QtSingleApplication::sendMessage(const QString& message, int timeout, qint64 pid) {
    if (pid == -1) {
        pid = first_peer_;
        if (pid == -1) return false;
    }
    QtLocalPeer peer(nullptr, app_id_ + QLatin1Char('-') + QString::number(pid));
    return peer.sendMessage(message, timeout, block_);
}

// The own id is included, and ids of copies that died may be too, since nothing is probed here.
QList<qint64> QtSingleApplication::RegisteredInstances() const {
    QList<qint64> list;
    if (!instances_) return list;
    QtLockedFile lock(InstancesLockPath());
    lock.open(QIODevice::ReadWrite);
    lock.lock(QtLockedFile::WriteLock, true);
    const auto* pids = static_cast<const qint64*>(instances_->constData());
    for (int i = 0; i < MaxEntries() && pids[i] != 0; ++i) list.append(pids[i]);
    lock.unlock();
    return list;
}

void QtSingleApplication::SetReceiveTimeouts(const QtLocalPeer::ReceiveTimeouts& timeouts) {
    if (peer_) peer_->SetReceiveTimeouts(timeouts);
}

bool QtSingleApplication::event(QEvent* event) {
    if (event->type() == QEvent::FileOpen) {
        emit fileOpenRequest(static_cast<QFileOpenEvent*>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

QString QtSingleApplication::InstancesKeyPath(const QString& appId, const QString& dir) {
    return dir + QLatin1Char('/') + QtLocalPeer::SessionId(appId) + QStringLiteral("-shm");
}

QString QtSingleApplication::InstancesLockPath() const {
    return Session::RuntimeDir() + QLatin1Char('/') + QtLocalPeer::SessionId(app_id_) + QStringLiteral("-instances");
}

// The system may round a block up to whole pages: 4096 bytes still count as 1024 / 8 = 128
// entries, while 512 give 64. Needs a non-null instances_.
int QtSingleApplication::MaxEntries() const {
    return std::min(kInstancesBytes, instances_->size()) / static_cast<int>(sizeof(qint64));
}

}  // namespace Webcam
