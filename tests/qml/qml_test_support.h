#pragma once

// What the QML tests need of the C++ side: simulated cameras, the previewer's state, the
// usage reports that were posted and the settings file.

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace sim {
class SimCamera;
}

namespace Webcam {
class CameraZenta;
}

class DeviceFilter;

namespace orlo_test {

class QmlTestSupport : public QObject {
    Q_OBJECT

public:
    explicit QmlTestSupport(QObject* parent = nullptr);
    ~QmlTestSupport() override;

    // A new simulated camera, initialised, without a stored curve, made current.
    Q_INVOKABLE void plugCamera();
    // The same with the firmware version the camera reports, e.g. "v1.0.0.0_build1".
    Q_INVOKABLE void plugCameraWithFirmware(const QString& version);
    // No current camera, no simulated camera.
    Q_INVOKABLE void unplugCamera();

    // A second camera beside the current one, initialised, not current; switchCamera()
    // makes the other of the two current.
    Q_INVOKABLE void plugSecondCamera();
    Q_INVOKABLE void switchCamera();
    // The current simulated camera changes its video mode on its own; the camera model
    // hears of it at its next video-mode poll.
    Q_INVOKABLE void setCameraVideoMode(int mode);
    // Whom the current simulated camera sees: each {x, y, w, h} in fractions of the picture.
    Q_INVOKABLE void setCameraPersons(const QVariantList& persons);
    // The last point the host asked the current simulated camera to track, {x, y}; empty
    // when none was asked for.
    Q_INVOKABLE QVariantMap trackTarget() const;
    // The current simulated camera reports a running stream (another program's).
    Q_INVOKABLE void setCameraStreaming(bool streaming);
    // What the current simulated camera holds: videoMode, powerLine (UVC code),
    // compositionStyle and trackingSpeed.
    Q_INVOKABLE QVariantMap cameraState() const;
    // Set requests that reached either simulated camera since the last clearJournal(),
    // described, oldest first; tone-curve chunks (see curvesReceived()) are left out.
    Q_INVOKABLE QStringList settingWritesReceived() const;

    // Hot-plug as the program sees it: simulated cameras join or leave the device list and
    // the controller hears of it through a device filter, refreshes its list and picks its
    // current camera. The tests wait for Webcam.Controller.cameraList to follow.
    Q_INVOKABLE void hotPlugCameras(int count);
    // Unplugs the index-th camera of those hot-plugged, in plugging order.
    Q_INVOKABLE void hotUnplugCamera(int index);
    // The 256 values of the current simulated camera's exposure curve.
    Q_INVOKABLE QVariantList cameraCurve() const;
    // Complete curves the camera received since the last clearJournal().
    Q_INVOKABLE int curvesReceived() const;
    Q_INVOKABLE void clearJournal();
    // The curve the tone-curve model reports, as numbers.
    Q_INVOKABLE QVariantList reportedCurve() const;
    // Points {x, y} of the current camera's curve file; empty when there is none.
    Q_INVOKABLE QVariantList savedCurve() const;

    // The gimbal's speed selector as the camera keeps it: {panDirection, panSpeed,
    // tiltDirection, tiltSpeed}; directions 255 positive, 1 negative, 0 stopped.
    Q_INVOKABLE QVariantMap gimbalMotion() const;
    // Every speed the gimbal was sent since the last clearJournal(), oldest first, each as
    // gimbalMotion() gives it.
    Q_INVOKABLE QVariantList gimbalCommands() const;
    // The motion throttle's clock steps a second at each reading, so every gimbal request of
    // the QML goes out at once and in order; false puts the real clock back.
    Q_INVOKABLE void useSteppingMotionClock(bool on);
    // How long a press is held before it counts as press-and-hold (the style hint); 0 puts
    // the platform's back.
    Q_INVOKABLE void setPressAndHoldInterval(int ms);
    // Takes the pointer grab away from whatever item of the item's window holds it, as a
    // Flickable or a touch would: the holder sees its press cancelled. False when none held it.
    Q_INVOKABLE bool cancelPointerGrab(QObject* item);
    // The camera refuses the next count picture-control writes (brightness, white balance…).
    Q_INVOKABLE void failNextPictureSets(int count);

    // The real pointer on the X display (XTest), in screen coordinates; false without one.
    Q_INVOKABLE bool realMouseMove(int x, int y);
    Q_INVOKABLE bool realMouseButton(bool press);

    // The previewer as its render thread and recorder would leave it.
    Q_INVOKABLE void setPreviewState(int state);
    Q_INVOKABLE void setRecording(bool recording);
    // The preview format turns portrait or landscape.
    Q_INVOKABLE void setVerticalPreview(bool vertical);

    // A real preview of the current camera on the real-time clock, into the surface a
    // preview area handed over or else one of the test's own; false when it does not run.
    Q_INVOKABLE bool startPreview();
    // No surface, no preview run left.
    Q_INVOKABLE void stopPreview();
    // The recorder's status (RecoderStatus); the recording folder's .avi files.
    Q_INVOKABLE int recorderStatus() const;
    Q_INVOKABLE QStringList recordings() const;
    // How often the QML asked its engine to quit, and the recorder's status at the first ask.
    Q_INVOKABLE int quitRequests() const { return quitRequests_; }
    Q_INVOKABLE int recorderStatusAtQuit() const { return recorderStatusAtQuit_; }
    Q_INVOKABLE void clearQuitRequests() { quitRequests_ = 0; recorderStatusAtQuit_ = -1; }
    void OnEngineQuit();

    // A toast as its producers show one: the text, then the change signal.
    Q_INVOKABLE void showToast(const QString& text);
    // Re-reads every qsTr of the test's engine, as the settings do with the program's
    // engine on a change of language.
    Q_INVOKABLE void retranslateEngine();
    // The tray icon's menu entries as shown.
    Q_INVOKABLE QStringList trayMenuTexts(QObject* tray) const;
    // The previewer's "video saved" text in the current translation.
    Q_INVOKABLE QString previewerSavedText() const;

    // Usage reports accepted since the last clearReports(), oldest first, each
    // {operation, arguments}.
    Q_INVOKABLE QVariantList reports() const;
    Q_INVOKABLE void clearReports();

    // A key of the settings file, read and written as the settings store does.
    Q_INVOKABLE QVariant setting(const QString& key) const;
    Q_INVOKABLE void setSetting(const QString& key, const QVariant& value);

    // Where a test leaves a file for people to look at: the folder the test entry names,
    // else the private test root.
    Q_INVOKABLE QString outputFile(const QString& name) const;
    // A real left click at a point of the X screen (XTest); false without a display.
    Q_INVOKABLE bool xtestClick(int screenX, int screenY);
    // The number of different colours in a saved picture; 0 when it cannot be read.
    Q_INVOKABLE int colourCount(const QString& path) const;

    // Moves a window as the window system would, past any QML binding of its place.
    Q_INVOKABLE void placeWindow(QObject* window, int x, int y);
    // The file dialog shown now: {folder, foldersOnly, title}; empty when none shows.
    // closeFileDialogs() cancels every one.
    Q_INVOKABLE QVariantMap shownFileDialog() const;
    Q_INVOKABLE void closeFileDialogs();

    // Addresses the program hands to the desktop (browser, file manager) are caught here
    // from catchOpenedUrls() until releaseOpenedUrls(); openedUrls() lists them, oldest first.
    Q_INVOKABLE void catchOpenedUrls();
    Q_INVOKABLE void releaseOpenedUrls();
    Q_INVOKABLE QStringList openedUrls() const { return openedUrls_; }
    // The engine reads every translated text again, as a language switch in the program does.
    Q_INVOKABLE void retranslate();

public slots:
    void onUrlOpened(const QUrl& url);

private:
    void PlugDevice(const QString& firmware);

    std::shared_ptr<sim::SimCamera> device_;
    std::shared_ptr<Webcam::CameraZenta> camera_;
    std::unique_ptr<DeviceFilter> filter_;
    std::vector<std::shared_ptr<sim::SimCamera>> plugged_;
    std::shared_ptr<sim::SimCamera> otherDevice_;
    std::shared_ptr<Webcam::CameraZenta> otherCamera_;
    std::unique_ptr<QObject> surface_;
    int quitRequests_ = 0;
    int recorderStatusAtQuit_ = -1;
    QStringList openedUrls_;
};

}  // namespace orlo_test
