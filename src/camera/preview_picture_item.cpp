/*
 * Draws RGB32 video frames as an image node. The source receives the inner surface through its
 * property; each presented frame reaches Show, which keeps it mapped and asks for a repaint, and
 * updatePaintNode then makes a texture from the mapped pixels. frame_changed_ links the two, so a
 * mere resize moves the rectangle and keeps the texture. Stopping the surface leads to Clear,
 * after which the next paint removes the node.
 */
#include "camera/preview_picture_item.h"

#include <QAbstractVideoSurface>
#include <QImage>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QVideoSurfaceFormat>

namespace Webcam {

class PreviewPictureItem::Surface : public QAbstractVideoSurface {
public:
    explicit Surface(PreviewPictureItem* item) : item_(item) {}

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const override {
        if (type != QAbstractVideoBuffer::NoHandle) return {};
        return {QVideoFrame::Format_RGB32};
    }
    bool present(const QVideoFrame& frame) override {
        if (!isActive() || frame.pixelFormat() != QVideoFrame::Format_RGB32) return false;
        item_->Show(frame);
        return true;
    }
    void stop() override {
        // The base class goes first so that the surface is inactive, and present refuses frames,
        // before the picture is cleared.
        QAbstractVideoSurface::stop();
        item_->Clear();
    }

private:
    PreviewPictureItem* item_;
};

PreviewPictureItem::PreviewPictureItem(QQuickItem* parent) : QQuickItem(parent), surface_(new Surface(this)) {
    setFlag(ItemHasContents, true);
}

PreviewPictureItem::~PreviewPictureItem() {
    // Must run while surface_ still exists, or the source would keep a dangling pointer.
    ReleaseSource();
    if (frame_.isMapped()) frame_.unmap();
}

QAbstractVideoSurface* PreviewPictureItem::videoSurface() const { return surface_.get(); }

void PreviewPictureItem::ReleaseSource() {
    if (!source_) return;
    const QVariant held = source_->property("videoSurface");
    // The source may have been given another surface since; that one is left alone.
    if (held.value<QAbstractVideoSurface*>() == surface_.get()) {
        source_->setProperty("videoSurface", QVariant::fromValue<QAbstractVideoSurface*>(nullptr));
    }
}

void PreviewPictureItem::setSource(QObject* source) {
    if (source == source_.data()) return;
    ReleaseSource();
    source_ = source;
    if (source_) source_->setProperty("videoSurface", QVariant::fromValue<QAbstractVideoSurface*>(surface_.get()));
    emit sourceChanged();
}

void PreviewPictureItem::Show(const QVideoFrame& frame) {
    // Unmapping comes before the assignment, which would otherwise lose the frame that map was
    // called on.
    if (frame_.isMapped()) frame_.unmap();
    frame_ = frame;
    if (!frame_.map(QAbstractVideoBuffer::ReadOnly)) {
        frame_ = QVideoFrame();
        return;
    }
    frame_changed_ = true;
    UpdateContentRect();
    update();
}

void PreviewPictureItem::Clear() {
    if (frame_.isMapped()) frame_.unmap();
    frame_ = QVideoFrame();
    frame_changed_ = true;
    update();
}

void PreviewPictureItem::geometryChanged(const QRectF& new_geometry, const QRectF& old_geometry) {
    QQuickItem::geometryChanged(new_geometry, old_geometry);
    UpdateContentRect();
    update();
}

void PreviewPictureItem::UpdateContentRect() {
    // Without a picture the whole item, as the video output reports it.
    QRectF rect(0, 0, width(), height());
    const QSize size = frame_.isValid() ? frame_.size() : QSize();
    if (!size.isEmpty() && width() > 0 && height() > 0) {
        // A 1920x1080 frame in an 800x800 item becomes 800x450, placed at (0, 175).
        const QSizeF fitted = QSizeF(size).scaled(width(), height(), Qt::KeepAspectRatio);
        rect = QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                      fitted.height());
    }
    if (rect == content_rect_) return;
    content_rect_ = rect;
    emit contentRectChanged();
}

// Runs while the GUI thread waits, so the mapped frame is safe to read.
QSGNode* PreviewPictureItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    auto* image_node = static_cast<QSGImageNode*>(node);
    if (!frame_.isMapped() || frame_.size().isEmpty() || content_rect_.isEmpty() || !window()) {
        // The node owns its texture, so both go; returning null tells the scene graph that nothing
        // is left to draw.
        delete image_node;
        return nullptr;
    }
    if (!image_node) {
        image_node = window()->createImageNode();
        image_node->setOwnsTexture(true);  // deletes the texture with the node
        image_node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, even if this frame was already uploaded to an earlier one.
        frame_changed_ = true;
    }
    if (frame_changed_) {
        // QImage wraps the mapped bits without copying them, which is why the frame has to stay
        // mapped while it is shown.
        const QImage image(frame_.bits(), frame_.width(), frame_.height(), frame_.bytesPerLine(),
                           QImage::Format_RGB32);
        // Qt versions differ on whether an owning node deletes a replaced texture: take it back.
        QSGTexture* shown = image_node->texture();
        image_node->setOwnsTexture(false);
        image_node->setTexture(window()->createTextureFromImage(image));
        image_node->setOwnsTexture(true);
        delete shown;
        frame_changed_ = false;
    }
    image_node->setRect(content_rect_);
    return image_node;
}

}  // namespace Webcam
