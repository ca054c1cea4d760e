#pragma once

#include "qtlockedfile.h"

#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace Webcam {

// One message endpoint: a local server and its lock file. Whoever holds the
// lock serves the name; others send it text messages.
class QtLocalPeer : public QObject {
    Q_OBJECT
public:
    // Longest message either side accepts; a peer announcing more is dropped.
    static constexpr quint32 kMaxMessageBytes = 64 * 1024;

    // Connections still sending a message; past this the oldest is dropped.
    static constexpr int kMaxPendingConnections = 16;

    // How long one message may take to come in, from its connection on. Fixed for
    // the program; tests shorten it.
    struct ReceiveTimeouts {
        int message_ms = 3000;
    };

    // An empty id stands for the program's executable path.
    explicit QtLocalPeer(QObject* parent = nullptr, const QString& id = QString());
    ~QtLocalPeer() override;

    // True when another process serves this name; otherwise this peer serves it.
    bool isClient();
    bool sendMessage(const QString& message, int timeout, bool block);

    QString id() const { return id_; }
    // Full path of the socket.
    QString serverPath() const;
    void SetReceiveTimeouts(const ReceiveTimeouts& timeouts);

    // "qtsingleapplication-" + CRC-16 of the UTF-8 text + "-" + session id, in hex.
    static QString SessionId(const QString& text);

signals:
    void messageReceived(const QString& message, QObject* socket);

protected slots:
    void receiveConnection();

private:
    struct Pending;
    // Takes what arrived on a connection; delivers the message once it is whole.
    void ReadPending(QLocalSocket* socket);
    // Logs why a connection ends without a message and closes it.
    void DropPending(QLocalSocket* socket, const QString& reason);
    void Deliver(QLocalSocket* socket, const QByteArray& text);

    QString id_;
    QString socket_name_;
    QLocalServer* server_ = nullptr;
    QtLockedFile lock_file_;
    ReceiveTimeouts timeouts_;
    // Connections in arrival order, each with what it sent so far.
    QList<Pending*> pending_;
};

}  // namespace Webcam
