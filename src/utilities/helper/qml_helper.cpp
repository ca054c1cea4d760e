/*
 * Gives QML translated menu words, path and URL conversions, screen geometry and a way to send
 * usage events. The words are cached in members, first filled when Instance() creates the object,
 * so translate() has to run after a language change for the bound properties to follow. The report
 * methods pass straight on to Services().reports, which must be set up before they are called.
 */
#include "utilities/helper/qml_helper.h"

#include "camera/camera_previewer.h"
#include "camera/camera_services.h"
#include "settings/config_values.h"
#include "utilities/log/logger.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <mutex>

namespace Webcam {

QmlHelper* QmlHelper::Instance() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    static QmlHelper helper;
    return &helper;
}

QmlHelper::QmlHelper() : renameStr_(tr("Rename")), deleteStr_(tr("Delete")), updateStr_(tr("Update")) {}

void QmlHelper::quitApp(QString reason) {
    if (CameraPreviewer::Instance()->state() == CameraPreviewer::Previewing)
        Services().reports->ReportPreviewChangeEvent("app_closed", false);
    Services().reports->ReportCloseAppEvent(reason.toUtf8().toStdString());
}

// All three words are replaced before the first signal, so a handler of any one signal already
// reads the whole set in the new language.
void QmlHelper::translate() {
    renameStr_ = tr("Rename");
    deleteStr_ = tr("Delete");
    updateStr_ = tr("Update");
    emit renameStrChanged();
    emit deleteStrChanged();
    emit updateStrChanged();
}

QString QmlHelper::urlToLocalPath(const QUrl& url) const { return url.toLocalFile(); }

QUrl QmlHelper::localPathToUrl(const QString& path) const { return QUrl::fromLocalFile(path); }

QUrl QmlHelper::existingFolderUrl(const QString& path) const {
    // A folder not made yet (the default save folders before the first save) opens at the
    // folder that holds it.
    QString folder = QDir::cleanPath(path);
    // With only "/home/u" present, "/home/u/Videos/cap" steps up twice and stops there. A path
    // naming a plain file also moves up to its folder.
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        // The root is its own parent, so without this check the loop could run forever.
        if (parent == folder) break;
        folder = parent;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

void QmlHelper::openSupportPage() {
    const QUrl url(ConfigValues::SupportPageUrl());
    if (!QDesktopServices::openUrl(url)) LOG(WARNING) << "cannot open the support page: " << url.toString();
}

void QmlHelper::reportGestureGuideVisibleChangeEvent(bool visible) {
    Services().reports->ReportGestureTutorialEvent(visible);
}

void QmlHelper::reportShowAboutCollectionWinEvent(bool is_about_win) {
    Services().reports->ReportShowAboutCollectionWindowEvent(is_about_win);
}

void QmlHelper::reportWhetherAllowDataCollectionEvent(bool is_about_win, bool allow) {
    Services().reports->ReportAboutCollectionClickEvent(is_about_win, allow);
}

// A null object or one that is not a QWindow takes the primary screen too; with no screen at all
// the rectangle is empty.
QRect QmlHelper::availableScreenArea(QObject* window) const {
    const auto* w = qobject_cast<QWindow*>(window);
    QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace Webcam
