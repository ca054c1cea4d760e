/*
 * Walks the item tree of a drawn QML scene and reports the texts that cannot be read in full, and
 * works out how well a picture stands out from a background. textFaults() collects the visible
 * texts, turns each into the rectangle it really paints, checks that against its own box, clipping
 * ancestors and parent, and then compares the remaining texts in pairs. Items are recognised by
 * class name and read through named properties, because the Text classes of Qt Quick are private.
 * Nothing is kept between calls, so the scene must be laid out before a call is made.
 */
#include "layout_probe.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSvgRenderer>
#include <QUrl>
#include <QVector>
#include <cmath>

namespace orlo_test {

namespace {

// A pixel of slack: text metrics are fractional and layouts round.
constexpr qreal kSlack = 1.0;

// One text that passed the visibility filters. Scene coordinates make texts under different
// parents comparable; the pointers are borrowed from the scene and used within one textFaults()
// call.
struct PaintedText {
    QQuickItem* item;
    QRectF scene;  // the painted text in scene coordinates
    const QQuickItem* layer;
};

// The popup (an item of the window's overlay) or the window content a text is drawn in: an
// open popup covers what lies under it, and that is no overlap.
const QQuickItem* LayerOf(const QQuickItem* item) {
    // Climbs to the child of the overlay, or to the topmost item if there is no overlay on the
    // way. Without the overlay test a popup's text would end at the same root as the text beneath
    // it, and the two would be compared.
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        const QQuickItem* parent = it->parentItem();
        if (parent && parent->inherits("QQuickOverlay")) return it;
        if (!parent) return it;
    }
    return nullptr;
}

// Opacity is not passed down to the children's own property, so a text at opacity 1 inside a
// parent at 0 is found out only by climbing.
bool EffectivelyShown(const QQuickItem* item) {
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0.0) return false;
    }
    return true;
}

// The painted text inside the Text item, from its alignment, padding and content size.
QRectF PaintedRect(const QQuickItem* text) {
    const qreal contentW = text->property("contentWidth").toReal();
    const qreal contentH = text->property("contentHeight").toReal();
    const qreal left = text->property("leftPadding").toReal();
    const qreal right = text->property("rightPadding").toReal();
    const qreal top = text->property("topPadding").toReal();
    const qreal bottom = text->property("bottomPadding").toReal();
    // The effective alignment takes mirrored layouts into account; the plain property would give
    // the wrong side there.
    const int hAlign = text->property("effectiveHorizontalAlignment").toInt();
    const int vAlign = text->property("verticalAlignment").toInt();
    // For a width of 100, paddings of 10 and 20 and a content width of 40, x is 10 when left
    // aligned, 100 - 20 - 40 = 40 when right aligned and 10 + 30 / 2 = 25 when centred. Content
    // wider than the room gives a smaller or negative x: at 100 wide, centred, it is 10 - 30 / 2 =
    // -5, so the text sticks out on both sides.
    qreal x = left;
    if (hAlign & Qt::AlignRight)
        x = text->width() - right - contentW;
    else if (hAlign & Qt::AlignHCenter)
        x = left + (text->width() - left - right - contentW) / 2;
    qreal y = top;
    if (vAlign & Qt::AlignBottom)
        y = text->height() - bottom - contentH;
    else if (vAlign & Qt::AlignVCenter)
        y = top + (text->height() - top - bottom - contentH) / 2;
    return QRectF(x, y, contentW, contentH);
}

// The Text item's size within its padding.
QSizeF InnerSize(const QQuickItem* text) {
    return QSizeF(text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal(),
                  text->height() - text->property("topPadding").toReal() - text->property("bottomPadding").toReal());
}

// For a rotated or scaled item this is the upright rectangle around it.
QRectF SceneBox(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// A clipping ancestor (a scrolled list, a flickable) that hides the text entirely.
bool ClippedAway(const QQuickItem* text, const QRectF& scene) {
    // Starts at the parent, so the text's own clip does not count. One ancestor that misses the
    // text altogether is enough to hide it.
    for (const QQuickItem* it = text->parentItem(); it; it = it->parentItem()) {
        if (it->clip() && !SceneBox(it).intersects(scene)) return true;
    }
    return false;
}

// The clipping ancestor (or the window's edge) that cuts part of the text away. Across a
// flickable only the sides count: what it scrolls out at its top or bottom comes back.
const QQuickItem* CuttingClip(const QQuickItem* text, const QRectF& scene, const QQuickItem* window) {
    // Becomes true at the first flickable and stays so for the ancestors above it, since scrolling
    // also brings the text back into their view.
    bool scrolls = false;
    for (const QQuickItem* it = text->parentItem(); it; it = it->parentItem()) {
        scrolls = scrolls || it->inherits("QQuickFlickable");
        // With no window given this stops at clipping ancestors alone.
        if (!it->clip() && it != window) continue;
        // Take a box ending at 800 and a text from 790 to 810. The limit is 801, so the bottom is
        // cut: a fault in a plain clipping pane, but not once a flickable has been passed.
        const QRectF box = SceneBox(it).adjusted(-kSlack, -kSlack, kSlack, kSlack);
        const bool sides = scene.left() < box.left() || scene.right() > box.right();
        const bool ends = scene.top() < box.top() || scene.bottom() > box.bottom();
        if (sides || (ends && !scrolls)) return it;
    }
    return nullptr;
}

// The first ancestor with an area: positioners and plain Items of no size only place.
const QQuickItem* SizedParent(const QQuickItem* text) {
    // Null when no ancestor has an area; the caller then leaves out the parent check.
    const QQuickItem* parent = text->parentItem();
    while (parent && (parent->width() <= 0 || parent->height() <= 0)) parent = parent->parentItem();
    return parent;
}

bool HasToolTip(const QObject* object) {
    for (const QObject* child : object->children()) {
        // QML gives derived types a class name with a suffix, so part of the name is compared. A
        // tooltip with an empty text shows nothing and does not count.
        if (QByteArray(child->metaObject()->className()).contains("ToolTip") &&
            !child->property("text").toString().isEmpty())
            return true;
    }
    return false;
}

// A tooltip on the text or on one of the few items that make its control.
bool TipNear(const QQuickItem* text) {
    const QObject* it = text;
    // Climbs the QObject parents, not the visual ones, and looks at five objects at most: the text
    // and four above it.
    for (int level = 0; it && level < 5; ++level, it = it->parent()) {
        if (HasToolTip(it)) return true;
    }
    return false;
}

// Items without an object name are reported by their class.
QString Name(const QQuickItem* item) {
    return item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
}

QString Size(const QSizeF& size) {
    return QStringLiteral("%1x%2").arg(size.width(), 0, 'f', 1).arg(size.height(), 0, 'f', 1);
}

QString Describe(const QQuickItem* text) {
    QString path = text->objectName();
    // Unnamed ancestors are skipped, and three slashes end the climb. A text "title" under "row",
    // "panel", "page" and "root" becomes page/panel/row/title.
    for (const QQuickItem* it = text->parentItem(); it && path.count(QLatin1Char('/')) < 3; it = it->parentItem()) {
        if (!it->objectName().isEmpty()) path = it->objectName() + QLatin1Char('/') + path;
    }
    return QStringLiteral("\"%1\" (%2)").arg(text->property("text").toString(), path);
}

void Collect(QQuickItem* item, QVector<QQuickItem*>* texts) {
    // Leaving here drops the whole subtree, as the children of an invisible item are not shown
    // either.
    if (!item->isVisible()) return;
    // This also takes in types derived from Text, such as Label.
    if (item->inherits("QQuickText")) texts->append(item);
    for (QQuickItem* child : item->childItems()) Collect(child, texts);
}

// An item counts as containing itself.
bool Contains(const QQuickItem* ancestor, const QQuickItem* item) {
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (it == ancestor) return true;
    }
    return false;
}

double Luminance(const QColor& colour) {
    // Undoes the sRGB gamma per channel. The weights below add up to 1, so black gives 0 and white
    // gives 1.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

}  // namespace

QStringList LayoutProbe::textFaults(QQuickItem* root, bool tipsAllowed) const {
    QStringList faults;
    // An empty list means no faults, so a null root must return something or the check would pass
    // on nothing.
    if (!root) return {QStringLiteral("no root item")};
    QVector<QQuickItem*> texts;
    Collect(root, &texts);
    // A window's content ends at the window's edge.
    const QQuickItem* window = root->window() && root->window()->contentItem() == root ? root : nullptr;
    QVector<PaintedText> painted;
    for (QQuickItem* text : texts) {
        // A blank text paints nothing, and Collect() has not looked at opacity.
        if (text->property("text").toString().trimmed().isEmpty() || !EffectivelyShown(text)) continue;
        const QRectF local = PaintedRect(text);
        if (local.isEmpty()) continue;
        const QRectF scene = text->mapRectToScene(local);
        // A text scrolled wholly out of view is left out of the pair comparison too, where its
        // rectangle could fall on a text that is shown.
        if (ClippedAway(text, scene)) continue;
        painted.append({text, scene, LayerOf(text)});

        // An elided text may fit its box well, so it is recognised by its flag and not by its
        // width.
        if (text->property("truncated").toBool()) {
            const bool tip = TipNear(text);
            if (!tip)
                faults << QStringLiteral("cut off: %1").arg(Describe(text));
            else if (!tipsAllowed)
                faults << QStringLiteral("cut off, with tooltip: %1").arg(Describe(text));
        } else {
            // Not elided, yet wider than its box: it runs over whatever lies beside it.
            const QSizeF box = InnerSize(text);
            if (local.width() > box.width() + kSlack)
                faults << QStringLiteral("wider than its box: %1, text %2 in %3")
                              .arg(Describe(text), Size(local.size()), Size(box));
        }
        if (const QQuickItem* clip = CuttingClip(text, scene, window))
            faults << QStringLiteral("cut by %1: %2").arg(Name(clip), Describe(text));
        if (const QQuickItem* parent = SizedParent(text)) {
            // The painted rectangle is checked, not the item's own. In a parent 100 wide, a text
            // painted from 95 to 103 passes the limit of 101 and is reported.
            const QRectF inParent = text->mapRectToItem(parent, local);
            const QRectF bounds = QRectF(0, 0, parent->width(), parent->height()).adjusted(-kSlack, -kSlack, kSlack, kSlack);
            if (!bounds.contains(inParent))
                faults << QStringLiteral("leaves its parent: %1, text %2,%3 %4x%5 in %6x%7")
                              .arg(Describe(text))
                              .arg(inParent.x(), 0, 'f', 1)
                              .arg(inParent.y(), 0, 'f', 1)
                              .arg(inParent.width(), 0, 'f', 1)
                              .arg(inParent.height(), 0, 'f', 1)
                              .arg(parent->width())
                              .arg(parent->height());
        }
    }
    // Starting j after i compares each pair once.
    for (int i = 0; i < painted.size(); ++i) {
        for (int j = i + 1; j < painted.size(); ++j) {
            const PaintedText& a = painted[i];
            const PaintedText& b = painted[j];
            if (a.layer != b.layer || Contains(a.item, b.item) || Contains(b.item, a.item)) continue;
            const QRectF overlap = a.scene.intersected(b.scene);
            // Both directions must exceed the slack: an overlap of 30 by 0.8 is rounding, one of
            // 30 by 2 is a fault.
            if (overlap.width() > kSlack && overlap.height() > kSlack)
                faults << QStringLiteral("overlap: %1 and %2 by %3x%4")
                              .arg(Describe(a.item), Describe(b.item))
                              .arg(overlap.width(), 0, 'f', 1)
                              .arg(overlap.height(), 0, 'f', 1);
        }
    }
    return faults;
}

double LayoutProbe::pictureContrast(const QString& picture, const QColor& background) const {
    // The SVG renderer takes a file name, not a URL. Both "qrc:/a/b.svg" and "/a/b.svg" become the
    // resource path ":/a/b.svg"; other paths stay as they are.
    QString path = picture;
    if (path.startsWith(QLatin1String("qrc:")))
        path = path.mid(3);
    else if (path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char(':'));
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return 0.0;
    // Drawn at four times its size, 24 by 24 becoming 96 by 96, so that thin strokes also have
    // fully covered pixels.
    QImage ink(renderer.defaultSize() * 4, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    {
        // The painter's scope ends before the pixels are read, which finishes the drawing.
        QPainter painter(&ink);
        renderer.render(&painter);
    }
    // The ink is the average colour of the fully covered pixels; edges blend with the disc.
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            const QColor pixel = ink.pixelColor(x, y);
            if (pixel.alpha() < 255) continue;
            r += pixel.redF();
            g += pixel.greenF();
            b += pixel.blueF();
            ++count;
        }
    }
    // Also keeps the averages below from dividing by zero.
    if (count == 0) return 0.0;
    const double inkLuminance = Luminance(QColor::fromRgbF(r / count, g / count, b / count));
    const double backLuminance = Luminance(background);
    // The lighter one goes on top, so the order of the colours does not matter. White on black
    // gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(inkLuminance, backLuminance) + 0.05) / (std::min(inkLuminance, backLuminance) + 0.05);
}

// Font matching puts another family in place of a missing one, so a result that differs from the
// request shows that the requested font was not used.
QString LayoutProbe::resolvedFamily(const QString& family) const { return QFontInfo(QFont(family)).family(); }

}  // namespace orlo_test
