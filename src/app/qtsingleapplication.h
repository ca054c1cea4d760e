#pragma once

#include "qtlocalpeer.h"

#include <QApplication>
#include <QList>
#include <QString>

class QSharedMemory;

namespace Webcam {

// A QApplication that knows the other running copies with the same
// application id: they are listed in a shared block, and each copy serves its
// own endpoint for messages.
class QtSingleApplication : public QApplication {
    Q_OBJECT
public:
    // Room of the shared list of process ids, terminator included.
    static constexpr int kInstancesBytes = 1024;

    QtSingleApplication(const QString& appId, int& argc, char** argv);
    ~QtSingleApplication() override;

    // pid -1: the first running copy found at start-up.
    bool isRunning(qint64 pid = -1);
    bool sendMessage(const QString& message, int timeout = 5000, qint64 pid = -1);
    QString applicationId() const { return app_id_; }

    // Key file of the shared list of the copies with this id, in the given folder.
    static QString InstancesKeyPath(const QString& appId, const QString& dir);

    // The process ids now in the shared list, in order.
    QList<qint64> RegisteredInstances() const;
    // Waits of the own endpoint while a message comes in.
    void SetReceiveTimeouts(const QtLocalPeer::ReceiveTimeouts& timeouts);

signals:
    void messageReceived(const QString& message, QObject* socket);
    void fileOpenRequest(const QString& file);

protected:
    bool event(QEvent* event) override;

private:
    QString InstancesLockPath() const;
    int MaxEntries() const;

    qint64 first_peer_ = -1;
    QSharedMemory* instances_ = nullptr;
    QtLocalPeer* peer_ = nullptr;
    QString app_id_;
    bool block_ = false;
};

}  // namespace Webcam
