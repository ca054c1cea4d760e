#pragma once

#include <QObject>
#include <functional>

namespace Webcam {

// Rounded frameless windows clear to transparent and draw their rounding on it. Without a
// compositing manager the X server shows those pixels black, so each window is checked as
// it is shown: with no compositor it clears to an opaque colour instead (its QML property
// "opaqueColor" when it has one, else white; alpha 254 keeps its surface format) and its
// corners come out square; with one, it keeps the colour it was given.
class WindowBackdrop : public QObject {
    Q_OBJECT
public:
    using CompositorCheck = std::function<bool()>;
    // The alpha of the backdrop: all but opaque, see OpaqueColour.
    static constexpr int kBackdropAlpha = 254;

    // compositing: whether a compositing manager runs now; by default asked of the X
    // server (never on other platforms, which compose themselves).
    explicit WindowBackdrop(CompositorCheck compositing = {}, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    static bool CompositingManagerRunning();

private:
    CompositorCheck compositing_;
};

}  // namespace Webcam
