#include "camera/preview_format.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QThread>

#include <utility>

namespace Webcam {

namespace {

struct KnownResolution {
    FormatType type;
    int width;
    int height;
};

constexpr KnownResolution kKnownResolutions[] = {
    {Format3840x2160, 3840, 2160}, {Format1920x1080, 1920, 1080}, {Format1280x720, 1280, 720},
    {Format1088x1920, 1088, 1920}, {Format1080x1920, 1080, 1920}, {Format736x1280, 736, 1280},
};

}  // namespace

PreviewFormat::PreviewFormat(QString name, int width, int height, int frame_rate)
    : name_(std::move(name)), width_(width), height_(height), frame_rate_(frame_rate) {
    // The list owns its formats through shared pointers; QML's garbage collector must
    // never delete one it was handed.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // A resolution detected on the render thread still belongs to the GUI thread, where
    // the list and QML use it; the render thread ends long before the format does.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (thread() != app->thread()) moveToThread(app->thread());
    }
}

FormatType GetFormatType(int width, int height) {
    for (const KnownResolution& known : kKnownResolutions) {
        if (known.width == width && known.height == height) return known.type;
    }
    return FormatOther;
}

bool GetFormatTypeSize(FormatType type, int* width, int* height) {
    for (const KnownResolution& known : kKnownResolutions) {
        if (known.type != type) continue;
        *width = known.width;
        *height = known.height;
        return true;
    }
    return false;
}

bool IsSameResolution(const std::shared_ptr<PreviewFormat>& first, const std::shared_ptr<PreviewFormat>& second) {
    return first && second && first->width() == second->width() && first->height() == second->height();
}

}  // namespace Webcam
