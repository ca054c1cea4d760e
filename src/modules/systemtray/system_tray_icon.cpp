/*
 * Builds the tray icon and its context menu and turns clicks into signals that the user interface
 * answers. A menu entry passes from its action through a slot to one signal, while a double click
 * goes straight to the camera previewer and controller. Quit either ends the event loop here or,
 * during a recording, only emits a signal. The minimise notice depends on a stored setting that is
 * cleared once the notice has been handed to the tray.
 */
#include "modules/systemtray/system_tray_icon.h"

#include "camera/camera_previewer.h"
#include "controller/camera_controller.h"
#include "settings/app_settings.h"
#include "utilities/log/logger.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace Webcam {

SystemTrayIcon::SystemTrayIcon() : SystemTrayIcon(QIcon(QStringLiteral(":/image/appIcon")), nullptr) {}

SystemTrayIcon::SystemTrayIcon(const QIcon& icon, QObject* parent)
    : QSystemTrayIcon(icon, parent),
      // No parent: a QMenu is a widget and the icon is not; the destructor deletes it.
      menu_(new QMenu()),
      settingsAction_(new QAction(menu_)),
      showMainWinAction_(new QAction(menu_)),
      showToolbarAction_(new QAction(menu_)),
      quitAction_(new QAction(menu_)) {
    connect(settingsAction_, &QAction::triggered, this, &SystemTrayIcon::onSettingsToggled);
    connect(showMainWinAction_, &QAction::triggered, this, &SystemTrayIcon::onShowMainWinToggled);
    connect(showToolbarAction_, &QAction::triggered, this, &SystemTrayIcon::onShowToolbarToggled);
    connect(quitAction_, &QAction::triggered, this, &SystemTrayIcon::onQuitToggled);
    menu_->addAction(settingsAction_);
    menu_->addAction(showMainWinAction_);
    menu_->addAction(showToolbarAction_);
    menu_->addAction(quitAction_);
    // The actions are created without text, so this call labels the menu. Calling it again
    // relabels the same actions and leaves their connections alone.
    translate();
    setContextMenu(menu_);
    setToolTip(AppSettings::Instance()->appName());
    connect(this, &QSystemTrayIcon::activated, this, &SystemTrayIcon::onActivated);
}

// The actions are children of the menu and are deleted with it.
SystemTrayIcon::~SystemTrayIcon() { delete menu_; }

void SystemTrayIcon::translate() {
    settingsAction_->setText(tr("Preferences"));
    showMainWinAction_->setText(tr("Show Main Window"));
    showToolbarAction_->setText(tr("Show Toolbar"));
    quitAction_->setText(tr("Quit"));
}

void SystemTrayIcon::onSettingsToggled(bool) { emit showSettingsChanged(); }

void SystemTrayIcon::onHotkeyToggled(bool) { emit showHotkeyChanged(); }

void SystemTrayIcon::onShowMainWinToggled(bool) { emit showMainWindowChanged(); }

void SystemTrayIcon::onShowToolbarToggled(bool) { emit showToolbarChanged(); }

void SystemTrayIcon::onAboutToggled(bool) { emit showAboutChanged(); }

void SystemTrayIcon::onHelpToggled(bool) { emit showHelpChanged(); }

void SystemTrayIcon::onQuitToggled(bool) {
    LOG(INFO) << "Quit toggled! APP is closing!";
    if (CameraPreviewer::Instance()->onRecording()) {
        // The root asks first; its confirmation stops the recording and quits.
        emit quitAppToggled();
        return;
    }
    // The icon is taken out of the tray before the event loop is told to end, so it does not
    // linger while the program shuts down.
    hide();
    QCoreApplication::quit();
}

// Reasons other than a double click are only logged. A preview is started only from the closed
// state, so one in another state is not disturbed.
void SystemTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    LOG(INFO) << "SystemTrayIcon::onActivated: " << static_cast<int>(reason);
    if (reason != QSystemTrayIcon::DoubleClick) return;
    LOG(INFO) << "double clicked";
    CameraPreviewer* previewer = CameraPreviewer::Instance();
    const CameraPreviewer::PreviewState state = previewer->state();
    LOG(INFO) << "cur preview state: " << static_cast<int>(state);
    if (state == CameraPreviewer::PreviewClosed) previewer->startPreview();
    CameraController* controller = CameraController::Instance();
    if (!controller) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    controller->StartShowUITimer();
}

void SystemTrayIcon::showBalloonMsg() {
    LOG(INFO) << "showBalloonMsg";
    AppSettings* settings = AppSettings::Instance();
    if (!settings->GetTrayNotificationEnabled()) return;
    // Without a tray nothing would be shown: keep the notice for a run that has one.
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages()) {
        LOG(INFO) << "no tray to show the notice in";
        return;
    }
    showMessage(QString(), tr("Program is minimized to tray"), QSystemTrayIcon::Information, kBalloonMs);
    // Cleared only after the message was handed over; the early returns above leave the setting as
    // it was.
    settings->SetTrayNotificationEnabled(false);
}

}  // namespace Webcam
