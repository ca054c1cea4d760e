#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QStandardPaths>
#include <QString>

#include <atomic>

class QQmlApplicationEngine;
class QTranslator;

namespace Webcam {

// The user's settings in "startup.ini" plus a few process-wide facts. Reads are served from
// memory; every write saves the whole file at once. A lock makes that safe from any thread.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString capturePath READ capturePath WRITE setCapturePath NOTIFY capturePathChanged)
    Q_PROPERTY(QString recordingPath READ recordingPath WRITE setRecordingPath NOTIFY recordingPathChanged)
    Q_PROPERTY(QString curLanguage READ curLanguage WRITE setCurLanguage NOTIFY curLanguageChanged)
    Q_PROPERTY(bool enableGlobalHotkey READ enableGlobalHotkey WRITE setEnableGlobalHotkey NOTIFY
                   enableGlobalHotkeyChanged)
    Q_PROPERTY(bool hotkeyDotVisible READ hotkeyDotVisible CONSTANT)
    Q_PROPERTY(bool enableReportData READ enableReportData WRITE setEnableReportData NOTIFY enableReportDataChanged)

public:
    // The process-wide store over "<AppLocalData>/startup.ini".
    static AppSettings* Instance();

    // A store over "<folder>/startup.ini"; the folder also holds the event and download data.
    explicit AppSettings(const QString& folder, QObject* parent = nullptr);
    ~AppSettings() override;

    QString folder() const { return folder_; }

    QString capturePath() const;
    void setCapturePath(const QString& path);
    QString recordingPath() const;
    void setRecordingPath(const QString& path);
    QString curLanguage() const;
    // Stores a new language, installs its catalogues, re-translates the QML and the
    // helper texts, in that order; the language it already has changes nothing.
    void setCurLanguage(const QString& language);
    bool HasLanguage() const;
    // Loads the program's and Qt's catalogues of the language into translators owned by
    // owner and installs them in place of the current two, which are removed and deleted.
    // A catalogue that fails to load is logged and its empty translator installed anyway.
    void InstallTranslators(const QString& language, QObject* owner);
    bool enableGlobalHotkey() const;
    void setEnableGlobalHotkey(bool enable);
    bool hotkeyDotVisible();
    bool enableReportData() const;
    void setEnableReportData(bool enable);

    Q_INVOKABLE QString appName() const;
    Q_INVOKABLE QString getVersion() const { return clientVersion_; }
    Q_INVOKABLE bool enableWhiteboardGuide() const;
    Q_INVOKABLE void setWhiteboardGuideEnabled(bool enable);
    Q_INVOKABLE bool enableOverheadGuide() const;
    Q_INVOKABLE void setOverheadGuideEnabled(bool enable);
    Q_INVOKABLE bool enableDeskViewGuide() const;
    Q_INVOKABLE void setDeskViewGuideEnabled(bool enable);
    Q_INVOKABLE void setAppIgnoreUpdateTime();
    Q_INVOKABLE void setFirmwareIgnoreUpdateTime();
    Q_INVOKABLE void setIgnoreWhiteboardError();
    Q_INVOKABLE void setIgnoreDeskViewError();
    Q_INVOKABLE bool shouldAskUserAboutCollectingData();
    Q_INVOKABLE bool enableDragGuide() const;
    Q_INVOKABLE void setDragGuideDisabled();

    QString selectedAudioDevice() const;
    void setSelectedAudioDevice(const QString& name);
    QString GetAppIgnoreTime() const;
    QString GetFirmwareIgnoreTime() const;
    bool GetBeginnerGuideEnabled() const;
    void DisableBeginnerGuide();
    bool GetTrayNotificationEnabled() const;
    void SetTrayNotificationEnabled(bool enable);
    bool ignoreDeskViewError() const;
    bool ignoreWhiteboardError() const;
    bool enableDevelop() const;
    bool printParams() const;
    void setPrintParams(bool enable);
    bool useTestServer() const;
    void setUseTestServer(bool enable);

    // Key sequences of the global hotkeys, by Webcam::HotkeyTypes::Type.
    QString GetHotKey(int id) const;
    void SetHotKey(int id, const QString& sequence);
    QString GetHotKeyTracking() const;
    QString GetHotKeyWhiteboard() const;
    QString GetHotKeyOverhead() const;
    QString GetHotKeyDeskView() const;
    QString GetHotKeyGimbalUp() const;
    QString GetHotKeyGimbalDown() const;
    QString GetHotKeyGimbalLeft() const;
    QString GetHotKeyGimbalRight() const;
    QString GetHotKeyGimbalReset() const;
    QString GetHotKeyZoomIn() const;
    QString GetHotKeyZoomOut() const;
    QString GetHotKeyPresetPosition1() const;
    QString GetHotKeyPresetPosition2() const;
    QString GetHotKeyPresetPosition3() const;
    QString GetHotKeyPresetPosition4() const;
    QString GetHotKeyPresetPosition5() const;
    QString GetHotKeyPresetPosition6() const;
    QString GetHotKeyDevice1() const;
    QString GetHotKeyDevice2() const;
    QString GetHotKeyDevice3() const;
    QString GetHotKeyUiModeSwitch() const;

    bool GetApplicationActive() const { return applicationActive_; }
    void SetApplicationActive(bool active);
    void SetEngine(QQmlApplicationEngine* engine);
    QQmlApplicationEngine* engine() const { return qmlEngine_; }

    // "<folder>/event/event.db"; nothing is created here.
    QString GetEventDbPath() const;

    // Firmware download store: at most one image plus a marker file named by its version,
    // which holds the camera model (product) the image was offered for; a marker of an
    // older build is empty. These touch only files and may run on a worker thread.
    QString GetFirmwareDownloadDir() const;
    QString GetFirmwareFilePath() const;
    bool UpdateDownloadedFirmware(const QString& version, const QByteArray& data,
                                  const QString& product = QString()) const;
    // Moves a complete, already verified image file into the store as `version`: the old
    // marker goes first and the new one comes last, so a marker never names another image.
    bool InstallDownloadedFirmware(const QString& version, const QString& image_file,
                                   const QString& product = QString()) const;
    // The stored image's version and, when asked, its product (empty for an older marker).
    bool GetDownloadedFirmwareVersion(QString* version, QString* product = nullptr) const;
    void RemoveDownloadedFirmware() const;

signals:
    void capturePathChanged();
    void recordingPathChanged();
    void curLanguageChanged();
    void enableGlobalHotkeyChanged();
    void applicationStateChanged();
    void enableReportDataChanged();

private:
    // Lets tests read and write any key through the store the program uses.
    friend class AppSettingsTestPeer;

    QVariant Value(const QString& key, const QVariant& fallback) const;
    void SetValue(const QString& key, const QVariant& value);
    void StoreLocked(const QString& key, const QVariant& value);
    bool Contains(const QString& key) const;
    QString EffectiveFolder(const QString& key, QStandardPaths::StandardLocation fallback) const;
    void ShowSaveFailureIfDue();

    const QString folder_;
    const QString file_;
    mutable QMutex mutex_;
    QVariantMap values_;
    // The user is told once per run that saving fails, once a window of the program is
    // active (the flag starts true before any is); the log has every failure.
    bool saveFailureDue_ = false;
    bool saveFailureShown_ = false;
    bool activeReported_ = false;
    const QString clientVersion_;
    QQmlApplicationEngine* qmlEngine_ = nullptr;
    std::atomic<bool> applicationActive_{true};
    // The one installed translator of each kind; null once its owner is gone.
    QPointer<QTranslator> programTranslator_;
    QPointer<QTranslator> qtTranslator_;
};

}  // namespace Webcam
