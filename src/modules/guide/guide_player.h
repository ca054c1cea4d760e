#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class QTimer;
struct AVRational;

namespace Webcam {

// Plays one tutorial video without sound, normally in a loop: a decode thread turns each
// frame into 24-bit RGB and a 15 ms timer repaints the item with the latest one, stretched
// to the item's size.
class GuidePlayer : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(bool loopPlayback READ loopPlayback WRITE setLoopPlayback NOTIFY loopPlaybackChanged)

public:
    explicit GuidePlayer(QQuickItem* parent = nullptr);
    ~GuidePlayer() override;

    // Stops the current video and plays file; a name that is not a regular file only stops.
    Q_INVOKABLE void setSource(QString file);
    Q_INVOKABLE void stop();

    bool loopPlayback() const { return loopPlayback_; }
    void setLoopPlayback(bool loop);

    void paint(QPainter* painter) override;

    // The picture shown now (null before the first frame).
    QImage currentImage() const;
    // Milliseconds to wait after each frame: from the average rate, else the stream's own
    // rate, else 25 frames per second.
    static int FramePauseMs(AVRational average, AVRational stream_rate);

signals:
    void updateImage(QImage img);
    void loopPlaybackChanged(bool loop);

private:
    void DecodeThreadMain(std::string file);
    void Decode(const std::string& file);
    bool Stopped() const;
    void SetStopped(bool stopped);
    void JoinDecodeThread();
    void OnRepaintTimer();

    mutable std::mutex mutex_;
    bool stop_ = false;
    std::atomic<bool> loopPlayback_{false};
    std::shared_ptr<std::thread> decode_thread_;
    QImage image_;
    QTimer* repaint_timer_ = nullptr;
};

}  // namespace Webcam
