#include "window_backdrop.h"

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QVariant>
#include <QX11Info>

namespace Webcam {

namespace {

// The colour the window was given, kept while an opaque one stands in for it.
const char kGivenColour[] = "_orloGivenColor";

QColor OpaqueColour(const QQuickWindow* window) {
    const QVariant wanted = window->property("opaqueColor");
    QColor colour = wanted.isValid() ? wanted.value<QColor>() : QColor(Qt::white);
    colour.setAlpha(255);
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
    if (!window) return false;
    const QVariant given = window->property(kGivenColour);
    if (compositing_()) {
        if (given.isValid()) {
            window->setColor(given.value<QColor>());
            window->setProperty(kGivenColour, QVariant());
        }
        return false;
    }
    const QColor current = window->color();
    if (!given.isValid() && current.alpha() < 255) {
        window->setProperty(kGivenColour, current);
        window->setColor(OpaqueColour(window));
    }
    return false;
}

}  // namespace Webcam
