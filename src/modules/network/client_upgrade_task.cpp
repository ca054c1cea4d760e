/*
 * Checks for a newer client on request and once a day, and keeps the state that observers follow.
 * SendCheck asks the network manager, and CheckNewCallBack takes the answer: a newer version fills
 * in the version, url and notes and starts foundNewTimer_, which sets FoundNew after a delay. The
 * daily timer is single shot and is aimed afresh after each run. checkNewVersion starts a check
 * from None and opens the download page from FoundNew. Time is read through clock_, so a caller
 * can supply its own.
 */
#include "modules/network/client_upgrade_task.h"

#include "modules/network/network_manager.h"
#include "settings/app_settings.h"
#include "settings/config_values.h"
#include "utilities/log/logger.h"

#include <QDesktopServices>
#include <QUrl>

namespace Webcam {

namespace {

const QString kTimeFormat = QStringLiteral("yyyyMMdd-hhmmss");

// "v1.2.3_build45" becomes 1, 2, 3, 45, so the build number compares as a last part.
QStringList VersionParts(QString version) {
    version.remove(QLatin1Char('v'));
    version.remove(QLatin1Char('V'));
    version.replace(QStringLiteral("_build"), QStringLiteral("."));
    return version.split(QLatin1Char('.'));
}

// A part that is not a decimal number counts as 0.
qlonglong PartValue(const QString& part) {
    bool ok = false;
    const qlonglong value = part.toLongLong(&ok);
    return ok ? value : 0;
}

bool OpenInBrowser(const QString& address) {
    LOG(INFO) << "ready to open: " << address;
    bool opened = false;
    // The page comes from the service: only a web address is handed to the browser.
    if (NetWorkManager::IsAcceptableDownloadUrl(address))
        opened = QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    else
        LOG(ERROR) << "refused download url : " << address;
    LOG(INFO) << "open url " << (opened ? "successful" : "failed!");
    return opened;
}

}  // namespace

ClientUpgradeTask* ClientUpgradeTask::Instance() {
    static const std::shared_ptr<ClientUpgradeTask> task = std::make_shared<ClientUpgradeTask>();
    return task.get();
}

ClientUpgradeTask::ClientUpgradeTask(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {
    // Single shot, since the distance to the next check is worked out anew each time.
    dailyTimer_.setSingleShot(true);
    dailyTimer_.setTimerType(Qt::PreciseTimer);
    connect(&dailyTimer_, &QTimer::timeout, this, &ClientUpgradeTask::OnDailyCheckTimer);
    foundNewTimer_.setSingleShot(true);
    foundNewTimer_.setInterval(kFoundNewDelayMs);
    connect(&foundNewTimer_, &QTimer::timeout, this, [this] { setState(FoundNew); });
}

ClientUpgradeTask::~ClientUpgradeTask() = default;

QString ClientUpgradeTask::curVersion() const { return AppSettings::Instance()->getVersion(); }

void ClientUpgradeTask::setState(State state) {
    // Setting the same state again emits nothing, so listeners hear only real changes.
    if (state == state_) return;
    state_ = state;
    LOG(INFO) << "change state: " << static_cast<int>(state);
    emit stateChanged();
}

void ClientUpgradeTask::SendCheck() {
    // A pending FoundNew belongs to the previous answer.
    foundNewTimer_.stop();
    setState(Checking);
    updateVersion_.clear();
    downloadUrl_.clear();
    NetWorkManager::GetClientVerInfo(this);
}

void ClientUpgradeTask::checkNewVersion() {
    // On a running timer, setting the interval also restarts it, so start is needed only when it
    // is idle.
    ScheduleDailyCheck();
    if (!dailyTimer_.isActive()) dailyTimer_.start();
    if (state_ == None)
        SendCheck();
    else if (state_ == FoundNew)
        OpenDownloadPage();
    LOG(INFO) << "STATE: " << static_cast<int>(state_);
}

void ClientUpgradeTask::OnDailyCheckTimer() {
    SendCheck();
    // The check just served is the lower bound. If the timer wakes 10 ms before 09:00, counting
    // from now would aim at the same 09:00 and check twice.
    ScheduleDailyCheck(nextDailyCheck_);
    dailyTimer_.start();
}

qint64 ClientUpgradeTask::MsUntilNextDailyCheck(const QDateTime& now) {
    // At 10:30 today's 09:00 has passed, so on an ordinary day the result is 22.5 hours,
    // 81,000,000 ms.
    QDateTime target(now.date(), QTime(kDailyCheckHour, 0));
    // At 09:00 sharp the check of today is the one running now: the next is tomorrow's.
    if (target <= now) target = QDateTime(now.date().addDays(1), QTime(kDailyCheckHour, 0));
    return now.msecsTo(target);
}

void ClientUpgradeTask::ScheduleDailyCheck(const QDateTime& not_before) {
    const QDateTime now = clock_();
    // A timer may wake a little early; it must not aim at the check that is running.
    const QDateTime from = not_before.isValid() && not_before > now ? not_before : now;
    nextDailyCheck_ = from.addMSecs(MsUntilNextDailyCheck(from));
    dailyTimer_.setInterval(static_cast<int>(now.msecsTo(nextDailyCheck_)));
}

void ClientUpgradeTask::CheckNewCallBack(const UpgradeInfo& info) {
    if (!info.ok) {
        // Back to None, so a later checkNewVersion asks again; from NoNew it would not.
        setState(None);
        return;
    }
    if (!IsNewVersion(info.version, curVersion())) {
        setState(NoNew);
        return;
    }
    QString version = info.version;
    // "1.4 .2" is stored as "v1.4.2"; a prefix already there, in either case, is kept.
    version.remove(QLatin1Char(' '));
    if (!version.startsWith(QLatin1Char('v')) && !version.startsWith(QLatin1Char('V'))) version.prepend(QLatin1Char('v'));
    updateVersion_ = version;
    downloadUrl_ = info.downloadUrl;
    emit updateVersionChanged();
    emit downloadUrlChanged();

    importantUpdate_ = info.important;
    updateNotes_ = NoteLines(info.notes);

    // A postponed important update is stored but not announced by these signals; FoundNew still
    // follows.
    if (importantUpdate_ && !PostponedWithinADay()) {
        LOG(INFO) << "It is an important app update!";
        emit importantUpdateChanged();
        emit updateNotesChanged();
    }
    foundNewTimer_.start();
}

bool ClientUpgradeTask::PostponedWithinADay() const {
    const QDateTime postponed = QDateTime::fromString(AppSettings::Instance()->GetAppIgnoreTime(), kTimeFormat);
    // An unreadable stored time gives an empty limit and never holds the window back.
    const QString limit = postponed.addDays(1).toString(kTimeFormat);
    // The format runs from year to second in fixed width, so string order is time order.
    return clock_().toString(kTimeFormat) < limit;
}

bool ClientUpgradeTask::IsNewVersion(const QString& remote, const QString& current) {
    const QStringList remoteParts = VersionParts(remote);
    const QStringList currentParts = VersionParts(current);
    // The first differing part decides, as a number: 1.10 beats 1.9 because 10 > 9.
    for (int i = 0; i < remoteParts.size() && i < currentParts.size(); ++i) {
        const qlonglong r = PartValue(remoteParts[i]);
        const qlonglong c = PartValue(currentParts[i]);
        if (r != c) return r > c;
    }
    // When all shared parts are equal, the longer version wins: 1.2.0 counts as newer than 1.2.
    return remoteParts.size() > currentParts.size();
}

void ClientUpgradeTask::OpenDownloadPage() { OpenInBrowser(downloadUrl_); }

void ClientUpgradeTask::downloadClient() { OpenDownloadPage(); }

void ClientUpgradeTask::onPrivacyPolicyBtnClick() {
    QDesktopServices::openUrl(QUrl(ConfigValues::PrivacyPolicyUrl(), QUrl::TolerantMode));
}

}  // namespace Webcam
