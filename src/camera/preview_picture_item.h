#pragma once

// A preview area for Qt Quick's software scene graph, which cannot draw the video
// output's YUV or shader nodes: it hands its own surface to a source's "videoSurface"
// property as the video output does, takes RGB32 pictures only and draws each as an
// image node, fitted into the item with its aspect ratio kept.

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVideoFrame>

#include <memory>

class QAbstractVideoSurface;

namespace Webcam {

class PreviewPictureItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QRectF contentRect READ contentRect NOTIFY contentRectChanged)
    Q_PROPERTY(QAbstractVideoSurface* videoSurface READ videoSurface CONSTANT)

public:
    explicit PreviewPictureItem(QQuickItem* parent = nullptr);
    ~PreviewPictureItem() override;

    QObject* source() const { return source_.data(); }
    void setSource(QObject* source);
    // Where the picture lies in the item.
    QRectF contentRect() const { return content_rect_; }
    QAbstractVideoSurface* videoSurface() const;
    // Of the picture shown; empty while none is.
    QSize pictureSize() const { return frame_.isMapped() ? frame_.size() : QSize(); }

signals:
    void sourceChanged();
    void contentRectChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChanged(const QRectF& new_geometry, const QRectF& old_geometry) override;

private:
    class Surface;
    friend class Surface;
    void Show(const QVideoFrame& frame);
    void Clear();
    void UpdateContentRect();
    // Hands the surface back when the source still holds it.
    void ReleaseSource();

    std::unique_ptr<Surface> surface_;
    QPointer<QObject> source_;
    QVideoFrame frame_;  // mapped while it is shown
    bool frame_changed_ = false;
    QRectF content_rect_;
};

}  // namespace Webcam
