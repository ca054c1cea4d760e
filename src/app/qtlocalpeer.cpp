/*
 * Passes short text messages between processes of one user over a local socket, with a file lock
 * deciding who serves. isClient settles the role, and taking the lock there also starts the
 * server; sendMessage asks it first and sends only as a client. A message travels as a four-byte
 * big-endian length and UTF-8 text, answered by "ack". On the serving side receiveConnection adds
 * an entry to pending_, ReadPending fills it as bytes arrive, and either Deliver or DropPending
 * takes it out, so a connection ends once. Receiving depends on a running event loop.
 */
#include "qtlocalpeer.h"

#include "session_linux.h"
#include "utilities/log/logger.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

namespace Webcam {

namespace {

const char kAck[] = "ack";
// Leaves out the terminating NUL that the array holds.
constexpr int kAckSize = 3;
constexpr int kLengthSize = 4;
constexpr unsigned long kReconnectPauseMs = 250;

}  // namespace

QString QtLocalPeer::SessionId(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QString name = QStringLiteral("qtsingleapplication-") +
                   QString::number(qChecksum(utf8.constData(), static_cast<uint>(utf8.size()), Qt::ChecksumIso3309), 16);
    quint64 session = 0;
    // The id is in hex, so session 26 adds "-1a"; without a session id the suffix is left out.
    if (Session::CurrentSessionId(&session)) name += QLatin1Char('-') + QString::number(session, 16);
    return name;
}

QtLocalPeer::QtLocalPeer(QObject* parent, const QString& id)
    : QObject(parent), id_(id.isEmpty() ? QCoreApplication::applicationFilePath() : id) {
    socket_name_ = SessionId(id_);
    server_ = new QLocalServer(this);
    lock_file_.setFileName(Session::RuntimeDir() + QLatin1Char('/') + socket_name_ + QStringLiteral("-lockfile"));
    // Opening does not lock yet. A failure here shows up later, when isClient finds the file not
    // open.
    lock_file_.open(QIODevice::ReadWrite);
}

QtLocalPeer::~QtLocalPeer() {
    // Entries go first: if destroying the sockets along with the server signals a disconnect, the
    // handlers find no entry and do nothing.
    qDeleteAll(pending_);
    pending_.clear();
    // Stop serving while the lock is still held: closing the server removes the
    // socket file, which must never be a successor's.
    delete server_;
    server_ = nullptr;
}

QString QtLocalPeer::serverPath() const { return Session::RuntimeDir() + QLatin1Char('/') + socket_name_; }

void QtLocalPeer::SetReceiveTimeouts(const ReceiveTimeouts& timeouts) { timeouts_ = timeouts; }

bool QtLocalPeer::isClient() {
    if (lock_file_.isLocked()) return false;
    if (!lock_file_.isOpen()) {
        // Only a held lock tells another copy is running; a missing one must not
        // make this copy step aside without a word.
        LOG(WARNING) << "QtLocalPeer: cannot open lock file " << lock_file_.fileName()
                     << ", no running copy is assumed";
        return false;
    }
    // The attempt does not wait, so a lock that cannot be had at once makes this copy a client.
    if (!lock_file_.lock(QtLockedFile::WriteLock, false)) return true;

    const QString path = serverPath();
    // A holder that died can leave its socket file behind, and listen would fail on it. Removing
    // it is right only with the lock held, since otherwise it could belong to a running server.
    if (!QLocalServer::removeServer(path)) LOG(VERBOSE) << "QtSingleCoreApplication: could not cleanup socket";
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path))
        LOG(VERBOSE) << "QtSingleCoreApplication: listen on local socket failed, " << server_->errorString();
    connect(server_, &QLocalServer::newConnection, this, &QtLocalPeer::receiveConnection, Qt::UniqueConnection);
    return false;
}

bool QtLocalPeer::sendMessage(const QString& message, int timeout, bool block) {
    if (!isClient()) return false;

    const QByteArray text = message.toUtf8();
    if (static_cast<quint64>(text.size()) > kMaxMessageBytes) {
        LOG(VERBOSE) << "QtLocalPeer: message too long to send: " << text.size();
        return false;
    }

    QLocalSocket socket;
    bool connected = false;
    // The other copy may hold the lock but not listen yet, hence a second try after a pause. With
    // a timeout of 5000 the two waits of 2500 ms and the pause take up to 5250 ms.
    for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
        if (attempt > 0) QThread::msleep(kReconnectPauseMs);
        socket.connectToServer(serverPath());
        connected = socket.waitForConnected(timeout / 2);
    }
    if (!connected) return false;
    // Checked before writing, so the text never reaches another user's process.
    if (!Session::PeerIsCurrentUser(socket.socketDescriptor())) {
        LOG(VERBOSE) << "QtLocalPeer: the server runs as another user";
        return false;
    }

    // "hi" becomes the bytes 00 00 00 02 68 69.
    QByteArray frame(kLengthSize, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(text.size()), frame.data());
    frame += text;
    socket.write(frame);
    bool ok = socket.waitForBytesWritten(timeout);
    const bool answered = socket.waitForReadyRead(timeout);
    QByteArray reply = socket.read(kAckSize);
    // The three bytes may come in pieces.
    while (answered && reply.size() < kAckSize && socket.waitForReadyRead(timeout))
        reply += socket.read(kAckSize - reply.size());
    ok = ok && answered && reply == QByteArray(kAck, kAckSize);
    // This wait has no limit, whatever the timeout, and runs even when no acknowledgement came.
    if (block) socket.waitForDisconnected(-1);
    return ok;
}

// Messages are read as they arrive, never by waiting on the GUI thread: a peer
// that trickles bytes or stays silent only costs its own buffer until its
// deadline ends it.
struct QtLocalPeer::Pending {
    QLocalSocket* socket = nullptr;
    // Includes the length prefix, so it holds at most 4 + 65536 bytes.
    QByteArray received;
    QTimer* deadline = nullptr;  // a child of the socket, so it goes with it
};

void QtLocalPeer::receiveConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!Session::PeerIsCurrentUser(socket->socketDescriptor())) {
            LOG(VERBOSE) << "QtLocalPeer: refused a connection of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // New entries are appended, so the front is the oldest; dropping it first keeps the list
        // within its limit.
        if (pending_.size() >= kMaxPendingConnections)
            DropPending(pending_.front()->socket, QStringLiteral(", too many connections waiting"));
        auto* pending = new Pending;
        pending->socket = socket;
        pending->deadline = new QTimer(socket);
        pending->deadline->setSingleShot(true);
        connect(pending->deadline, &QTimer::timeout, this, [this, socket] {
            for (Pending* p : qAsConst(pending_)) {
                if (p->socket != socket) continue;
                if (p->received.size() < kLengthSize)
                    DropPending(socket, QStringLiteral(", no length received: timed out"));
                else
                    DropPending(socket, QStringLiteral(", incomplete message of ") +
                                            QString::number(qFromBigEndian<quint32>(p->received.constData())) +
                                            QStringLiteral(" bytes"));
                // DropPending has changed the list being walked, so the loop must not go on.
                return;
            }
        });
        pending->deadline->start(timeouts_.message_ms);
        pending_.append(pending);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadPending(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            ReadPending(socket);  // what came before the hang-up still counts
            for (Pending* p : qAsConst(pending_)) {
                if (p->socket == socket) {
                    DropPending(socket, QStringLiteral(" ") + socket->errorString());
                    return;
                }
            }
        });
        // Bytes that arrived before readyRead was connected may raise no further signal, so they
        // are read now.
        ReadPending(socket);
    }
}

// Each pass works out how much of the frame is missing. For "hi" it wants 4 bytes, then 4 + 2 - 4
// = 2, then 0 and delivers; a length of 0 delivers an empty message at once. Deliver and
// DropPending free the entry that `received` refers to, so each is followed by a return.
void QtLocalPeer::ReadPending(QLocalSocket* socket) {
    Pending* pending = nullptr;
    for (Pending* p : qAsConst(pending_)) {
        if (p->socket == socket) pending = p;
    }
    if (!pending) return;
    QByteArray& received = pending->received;
    for (;;) {
        // Never more than the frame: the length first, then exactly the text.
        qint64 want = kLengthSize - received.size();
        if (received.size() >= kLengthSize) {
            const quint32 length = qFromBigEndian<quint32>(received.constData());
            // The length comes from the peer: refuse before allocating.
            if (length > kMaxMessageBytes) {
                DropPending(socket, QStringLiteral(", announced length too large: ") + QString::number(length));
                return;
            }
            want = kLengthSize + static_cast<qint64>(length) - received.size();
            if (want == 0) {
                Deliver(socket, received.mid(kLengthSize));
                return;
            }
        }
        const QByteArray piece = socket->read(want);
        // Nothing more for now: the partial frame stays in the entry until the next readyRead.
        if (piece.isEmpty()) return;
        received += piece;
    }
}

void QtLocalPeer::DropPending(QLocalSocket* socket, const QString& reason) {
    for (int i = 0; i < pending_.size(); ++i) {
        if (pending_.at(i)->socket != socket) continue;
        Pending* dropped = pending_.takeAt(i);
        dropped->deadline->stop();
        delete dropped;
        LOG(VERBOSE) << "QtLocalPeer: Message reception failed" << reason;
        // Disconnected before abort, so that closing does not run the disconnected handler again.
        // The socket is freed later because this can run inside a signal of the socket or of its
        // timer.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
}

// The entry leaves the list before the signal is emitted, so an event loop run by a receiver
// cannot time this connection out. The text is a separate copy and outlives the entry.
void QtLocalPeer::Deliver(QLocalSocket* socket, const QByteArray& text) {
    for (int i = 0; i < pending_.size(); ++i) {
        if (pending_.at(i)->socket != socket) continue;
        Pending* done = pending_.takeAt(i);
        done->deadline->stop();
        delete done;
        break;
    }
    socket->disconnect(this);
    socket->write(kAck, kAckSize);
    // Receivers must not delete the socket, which is still used below, nor keep it, as it is freed
    // after closing.
    emit messageReceived(QString::fromUtf8(text), socket);
    // The acknowledgement goes out before the connection closes; then the socket is freed.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    // If the peer had already hung up, no disconnected signal follows, so the socket is freed
    // here.
    if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
}

}  // namespace Webcam
