#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>

namespace Webcam {

// Small services of the QML screens: the translated words of the preset menu, the
// bookkeeping before the program quits, and forwarders to the usage reporter.
class QmlHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString renameStr READ renameStr NOTIFY renameStrChanged)
    Q_PROPERTY(QString deleteStr READ deleteStr NOTIFY deleteStrChanged)
    Q_PROPERTY(QString updateStr READ updateStr NOTIFY updateStrChanged)

public:
    static QmlHelper* Instance();

    QString renameStr() const { return renameStr_; }
    QString deleteStr() const { return deleteStr_; }
    QString updateStr() const { return updateStr_; }

    // Reports the preview going off (when it runs) and the program closing; the QML quits
    // the event loop itself afterwards.
    Q_INVOKABLE void quitApp(QString reason);
    // Reads the three words again in the current language.
    Q_INVOKABLE void translate();

    // A folder dialog's URL as a local path, decoded; a URL naming a host gives the
    // network form "//host/path".
    Q_INVOKABLE QString urlToLocalPath(const QUrl& url) const;
    // A stored path as the URL a folder dialog starts from.
    Q_INVOKABLE QUrl localPathToUrl(const QString& path) const;
    // The URL of the path's nearest folder that exists (the path itself, or a parent; the
    // home folder when none does): a folder chooser opens there.
    Q_INVOKABLE QUrl existingFolderUrl(const QString& path) const;
    // Opens the support page in the user's browser.
    Q_INVOKABLE void openSupportPage();

    Q_INVOKABLE void reportGestureGuideVisibleChangeEvent(bool visible);
    Q_INVOKABLE void reportShowAboutCollectionWinEvent(bool is_about_win);
    Q_INVOKABLE void reportWhetherAllowDataCollectionEvent(bool is_about_win, bool allow);

    // The available area of the screen a window is on (the primary screen's when it has
    // none); QML's Screen offers only the whole desktop's.
    Q_INVOKABLE QRect availableScreenArea(QObject* window) const;

signals:
    void renameStrChanged();
    void deleteStrChanged();
    void updateStrChanged();

private:
    QmlHelper();

    QString renameStr_;
    QString deleteStr_;
    QString updateStr_;
};

}  // namespace Webcam
