#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace Webcam {

struct UpgradeInfo;

// Tells the user when a newer release of the program is published (it never updates itself):
// asks the upgrade service at start-up, every day at 09:00 and on request, and publishes the
// outcome to QML ("AppUpgradeTask").
class ClientUpgradeTask : public QObject, public std::enable_shared_from_this<ClientUpgradeTask> {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString curVersion READ curVersion NOTIFY curVersionChanged)
    Q_PROPERTY(QString updateVersion READ updateVersion NOTIFY updateVersionChanged)
    Q_PROPERTY(QString errorInfo READ errorInfo NOTIFY errorInfoChanged)
    Q_PROPERTY(QString downloadUrl READ downloadUrl NOTIFY downloadUrlChanged)
    Q_PROPERTY(bool importantUpdate READ importantUpdate NOTIFY importantUpdateChanged)
    Q_PROPERTY(QStringList updateNotes READ updateNotes NOTIFY updateNotesChanged)

public:
    enum State {
        None = 0,
        Checking = 1,
        NoNew = 2,
        FoundNew = 3,
        CheckFailed = 4,  // for QML only: a failed check returns to None
    };
    Q_ENUM(State)

    // The local time; tests inject their own.
    using Clock = std::function<QDateTime()>;

    static constexpr int kFoundNewDelayMs = 3000;
    static constexpr int kDailyCheckHour = 9;

    static ClientUpgradeTask* Instance();

    explicit ClientUpgradeTask(Clock clock = {});
    ~ClientUpgradeTask() override;

    State state() const { return state_; }
    QString curVersion() const;
    QString updateVersion() const { return updateVersion_; }
    QString errorInfo() const { return QString(); }
    QString downloadUrl() const { return downloadUrl_; }
    bool importantUpdate() const { return importantUpdate_; }
    QStringList updateNotes() const { return updateNotes_; }

    // The answer of the upgrade service, on the GUI thread; ok is false when the request failed.
    void CheckNewCallBack(const UpgradeInfo& info);

    // Whether remote names a newer version than current.
    static bool IsNewVersion(const QString& remote, const QString& current);
    // Milliseconds from now to the next 09:00:00.000 local time strictly after it.
    static qint64 MsUntilNextDailyCheck(const QDateTime& now);

    const QTimer& dailyTimer() const { return dailyTimer_; }
    // Tests shorten the pause between a positive answer and FoundNew.
    void SetFoundNewDelay(int ms) { foundNewTimer_.setInterval(ms); }

    Q_INVOKABLE void downloadClient();

public slots:
    void checkNewVersion();
    void onPrivacyPolicyBtnClick();
    void setState(Webcam::ClientUpgradeTask::State state);

signals:
    void stateChanged();
    void curVersionChanged();
    void updateVersionChanged();
    void errorInfoChanged();
    void downloadUrlChanged();
    void importantUpdateChanged();
    void updateNotesChanged();

private:
    void OnDailyCheckTimer();
    void ScheduleDailyCheck(const QDateTime& not_before = QDateTime());
    void SendCheck();
    void OpenDownloadPage();
    bool PostponedWithinADay() const;

    Clock clock_;
    State state_ = None;
    QString updateVersion_;
    QString downloadUrl_;
    bool importantUpdate_ = false;
    QStringList updateNotes_;
    QTimer dailyTimer_;
    QTimer foundNewTimer_;
    // The moment the daily timer aims at; an early wake-up must not aim at it again.
    QDateTime nextDailyCheck_;
};

}  // namespace Webcam
