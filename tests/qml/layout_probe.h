#pragma once
// What the look tests measure on the drawn scene: texts cut off, running out of their
// parent or into each other, and the contrast of a picture on its background.

#include <QColor>
#include <QObject>
#include <QStringList>

class QQuickItem;

namespace orlo_test {

class LayoutProbe : public QObject {
    Q_OBJECT
public:
    // Every visible Text under root (popups included when root is a window's content item)
    // that is cut off, is wider than its own box without eliding, is partly cut away by a
    // clipping item or the window's edge, whose painted text leaves its parent or overlaps
    // another visible text of the same popup or window content, one description per fault.
    // A text cut off with a tooltip near it that shows the whole is "cut off, with tooltip",
    // and no fault at all with tipsAllowed.
    Q_INVOKABLE QStringList textFaults(QQuickItem* root, bool tipsAllowed) const;
    // The contrast ratio (1 to 21, relative luminance as for the web's contrast rule)
    // between the ink of a picture (its opaque pixels) and a plain background colour;
    // 0 when the picture cannot be drawn or has no opaque pixel.
    Q_INVOKABLE double pictureContrast(const QString& picture, const QColor& background) const;
    // The family a text of the given family actually gets from the font database.
    Q_INVOKABLE QString resolvedFamily(const QString& family) const;
};

}  // namespace orlo_test
