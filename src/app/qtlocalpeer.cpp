#include "qtlocalpeer.h"

#include "session_linux.h"
#include "utilities/log/logger.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

namespace Webcam {

namespace {

const char kAck[] = "ack";
constexpr int kAckSize = 3;
constexpr int kLengthSize = 4;
constexpr unsigned long kReconnectPauseMs = 250;

// Reads exactly n bytes, waiting at most waitMs for each further piece.
// False when the sender stalls or goes away first; readError tells a failed read.
bool ReadFully(QLocalSocket* socket, char* out, qint64 n, int waitMs, bool* readError) {
    *readError = false;
    qint64 got = 0;
    while (got < n) {
        if (!socket->isOpen()) return false;
        const qint64 read = socket->read(out + got, n - got);
        if (read < 0) {
            *readError = true;
            return false;
        }
        got += read;
        if (got < n && !socket->waitForReadyRead(waitMs) && socket->bytesAvailable() == 0) return false;
    }
    return true;
}

}  // namespace

QString QtLocalPeer::SessionId(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QString name = QStringLiteral("qtsingleapplication-") +
                   QString::number(qChecksum(utf8.constData(), static_cast<uint>(utf8.size()), Qt::ChecksumIso3309), 16);
    quint64 session = 0;
    if (Session::CurrentSessionId(&session)) name += QLatin1Char('-') + QString::number(session, 16);
    return name;
}

QtLocalPeer::QtLocalPeer(QObject* parent, const QString& id)
    : QObject(parent), id_(id.isEmpty() ? QCoreApplication::applicationFilePath() : id) {
    socket_name_ = SessionId(id_);
    server_ = new QLocalServer(this);
    lock_file_.setFileName(Session::RuntimeDir() + QLatin1Char('/') + socket_name_ + QStringLiteral("-lockfile"));
    lock_file_.open(QIODevice::ReadWrite);
}

QtLocalPeer::~QtLocalPeer() {
    // Stop serving while the lock is still held: closing the server removes the
    // socket file, which must never be a successor's.
    delete server_;
    server_ = nullptr;
}

QString QtLocalPeer::serverPath() const { return Session::RuntimeDir() + QLatin1Char('/') + socket_name_; }

void QtLocalPeer::SetReceiveTimeouts(const ReceiveTimeouts& timeouts) { timeouts_ = timeouts; }

bool QtLocalPeer::isClient() {
    if (lock_file_.isLocked()) return false;
    if (!lock_file_.lock(QtLockedFile::WriteLock, false)) return true;

    const QString path = serverPath();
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
    for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
        if (attempt > 0) QThread::msleep(kReconnectPauseMs);
        socket.connectToServer(serverPath());
        connected = socket.waitForConnected(timeout / 2);
    }
    if (!connected) return false;
    if (!Session::PeerIsCurrentUser(socket.socketDescriptor())) {
        LOG(VERBOSE) << "QtLocalPeer: the server runs as another user";
        return false;
    }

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
    if (block) socket.waitForDisconnected(-1);
    return ok;
}

void QtLocalPeer::receiveConnection() {
    QLocalSocket* socket = server_->nextPendingConnection();
    if (!socket) return;
    if (!Session::PeerIsCurrentUser(socket->socketDescriptor())) {
        LOG(VERBOSE) << "QtLocalPeer: refused a connection of another user";
        delete socket;
        return;
    }

    bool readError = false;
    char lengthBytes[kLengthSize];
    if (!ReadFully(socket, lengthBytes, kLengthSize, timeouts_.length_ms, &readError)) {
        LOG(VERBOSE) << "QtLocalPeer: Message reception failed, no length received: " << socket->errorString();
        delete socket;
        return;
    }
    const quint32 length = qFromBigEndian<quint32>(lengthBytes);
    // The length comes from the peer: refuse before allocating.
    if (length > kMaxMessageBytes) {
        LOG(VERBOSE) << "QtLocalPeer: Message reception failed, announced length too large: " << length;
        delete socket;
        return;
    }
    QByteArray buffer(static_cast<int>(length), '\0');
    if (!ReadFully(socket, buffer.data(), length, timeouts_.body_ms, &readError)) {
        if (readError)
            LOG(VERBOSE) << "QtLocalPeer: Message reception failed " << socket->errorString();
        else
            LOG(VERBOSE) << "QtLocalPeer: Message reception failed, incomplete message of " << length << " bytes";
        delete socket;
        return;
    }

    const QString message = QString::fromUtf8(buffer);
    socket->write(kAck, kAckSize);
    socket->waitForBytesWritten(timeouts_.ack_ms);
    emit messageReceived(message, socket);
}

}  // namespace Webcam
