#pragma once

#include "qtlockedfile.h"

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

    // Waits while one message comes in. Fixed for the program; tests shorten them.
    struct ReceiveTimeouts {
        int length_ms = 1000;
        int body_ms = 2000;
        int ack_ms = 1000;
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
    QString id_;
    QString socket_name_;
    QLocalServer* server_ = nullptr;
    QtLockedFile lock_file_;
    ReceiveTimeouts timeouts_;
};

}  // namespace Webcam
