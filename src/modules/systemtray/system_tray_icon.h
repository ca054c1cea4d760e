#pragma once

#include <QIcon>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

namespace Webcam {

// The program's icon in the tray while its windows come and go: a four-entry menu, a
// double click that brings the user interface back, a one-time notice when the main
// window is closed to the tray, and Quit with a guard for a running recording. The root
// QML file creates the one instance and turns its signals into window changes.
class SystemTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
    // Always true: they exist for their change signals, which the icon emits as events.
    Q_PROPERTY(bool showSettings READ alwaysTrue NOTIFY showSettingsChanged)
    Q_PROPERTY(bool showHotkey READ alwaysTrue NOTIFY showHotkeyChanged)
    Q_PROPERTY(bool showMainWindow READ alwaysTrue NOTIFY showMainWindowChanged)
    Q_PROPERTY(bool showToolbar READ alwaysTrue NOTIFY showToolbarChanged)
    Q_PROPERTY(bool showAbout READ alwaysTrue NOTIFY showAboutChanged)
    Q_PROPERTY(bool showHelp READ alwaysTrue NOTIFY showHelpChanged)

public:
    static constexpr int kBalloonMs = 3000;

    SystemTrayIcon();
    SystemTrayIcon(const QIcon& icon, QObject* parent);
    ~SystemTrayIcon() override;

    bool alwaysTrue() const { return true; }
    // The menu, for the tests and the tray host; owned by the icon.
    QMenu* menu() const { return menu_; }

    // Sets the menu texts again in the current language; the tool tip keeps its text.
    Q_INVOKABLE void translate();

signals:
    void showSettingsChanged();
    void showHotkeyChanged();
    void showMainWindowChanged();
    void showToolbarChanged();
    void showAboutChanged();
    void showHelpChanged();
    void quitAppToggled();

public slots:
    void onSettingsToggled(bool checked = false);
    void onHotkeyToggled(bool checked = false);
    void onShowMainWinToggled(bool checked = false);
    void onShowToolbarToggled(bool checked = false);
    void onAboutToggled(bool checked = false);
    void onHelpToggled(bool checked = false);
    void onQuitToggled(bool checked = false);
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void showBalloonMsg();

private:
    QMenu* menu_;
    QAction* settingsAction_;
    QAction* showMainWinAction_;
    QAction* showToolbarAction_;
    QAction* quitAction_;
};

}  // namespace Webcam
