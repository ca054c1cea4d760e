#include "window_backdrop.h"

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QVariant>
#include <QX11Info>

namespace Webcam {

namespace {

constexpr int kBackdropAlpha = WindowBackdrop::kBackdropAlpha;

// The colour the window was given, kept while an opaque one stands in for it.
const char kGivenColour[] = "_orloGivenColor";

// Alpha 254, not 255: a Qt Quick window that changes between opaque and translucent
// clear colours asks for another surface format, which a shown OpenGL window cannot take
// (it then draws nothing). Without a compositor the X server ignores alpha anyway.
QColor OpaqueColour(const QQuickWindow* window) {
    const QVariant wanted = window->property("opaqueColor");
    QColor colour = wanted.isValid() ? wanted.value<QColor>() : QColor(Qt::white);
    colour.setAlpha(kBackdropAlpha);
    return colour;
}

}  // namespace

WindowBackdrop::WindowBackdrop(CompositorCheck compositing, QObject* parent)
    : QObject(parent), compositing_(compositing ? std::move(compositing) : CompositorCheck(&CompositingManagerRunning)) {}

bool WindowBackdrop::CompositingManagerRunning() {
    if (!QX11Info::isPlatformX11()) return true;
    return QX11Info::isCompositingManagerRunning();
}

bool WindowBackdrop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    // Only frameless windows draw their own rounded outline; a framed one (the main window
    // with the system frame) keeps what it was given.
    if (!window || !(window->flags() & Qt::FramelessWindowHint)) return false;
    const QVariant given = window->property(kGivenColour);
    if (compositing_()) {
        if (given.isValid()) {
            window->setColor(given.value<QColor>());
            window->setProperty(kGivenColour, QVariant());
        }
        return false;
    }
    const QColor current = window->color();
    if (!given.isValid() && current.alpha() < WindowBackdrop::kBackdropAlpha) {
        window->setProperty(kGivenColour, current);
        window->setColor(OpaqueColour(window));
    }
    return false;
}

}  // namespace Webcam
