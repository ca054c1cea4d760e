#include "modules/network/client_upgrade_task.h"

#include "settings/app_settings.h"
#include "utilities/log/logger.h"

namespace Webcam {

ClientUpgradeTask* ClientUpgradeTask::Instance() {
    // Shared ownership lets replies that arrive after exit began find the task gone.
    static const std::shared_ptr<ClientUpgradeTask> task(new ClientUpgradeTask());
    return task.get();
}

QString ClientUpgradeTask::curVersion() const { return AppSettings::Instance()->getVersion(); }

// No upgrade-service client is wired in yet: a check has nobody to ask and changes nothing.
void ClientUpgradeTask::checkNewVersion() {}

void ClientUpgradeTask::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    LOG(INFO) << "change state: " << static_cast<int>(state);
    emit stateChanged();
}

}  // namespace Webcam
