#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace Webcam {

// Tells the user when a newer release of the program is published. One per process,
// created on first use.
class ClientUpgradeTask : public QObject, public std::enable_shared_from_this<ClientUpgradeTask> {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString curVersion READ curVersion NOTIFY curVersionChanged)

public:
    enum State { None = 0, Checking = 1, NoNew = 2, FoundNew = 3, CheckFailed = 4 };
    Q_ENUM(State)

    static ClientUpgradeTask* Instance();

    State state() const { return state_; }
    QString curVersion() const;

public slots:
    void checkNewVersion();
    void setState(State state);

signals:
    void stateChanged();
    void curVersionChanged();

private:
    ClientUpgradeTask() = default;

    State state_ = None;
};

}  // namespace Webcam
