/*
 * Decides how the windows are drawn by trying out OpenGL contexts before any window exists.
 * SetUpWindowGraphics passes ContextWorks to ChooseWindowGraphics, which tests the wanted format,
 * then the platform's, and otherwise settles for software; the result is then applied through
 * process-wide Qt settings.
 */
#include "main/window_graphics.h"

#include "utilities/log/logger.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>

namespace Webcam {

namespace {

// What Qt Quick asks of the platform for a translucent window (the windows are made
// transparent before they are shown) when format is the default surface format.
QSurfaceFormat AsWindowsAsk(QSurfaceFormat format) {
    // A negative size means unset. A program default of 0 therefore stays 0, while an untouched
    // format (-1) is tested with 24 depth and 8 stencil bits.
    if (format.depthBufferSize() < 0) format.setDepthBufferSize(24);
    if (format.stencilBufferSize() < 0) format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

// Qt Quick fails a window when either step fails, so both are tried.
bool ContextWorks(const QSurfaceFormat& format) {
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create()) return false;
    QOffscreenSurface surface;
    // The surface takes the format the context really got, which can differ from the requested
    // one, so that the two match in makeCurrent.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
}

bool SoftwareRendererRequested() {
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"}) {
        if (qEnvironmentVariable(name) == QLatin1String("software")) return true;
    }
    return false;
}

}  // namespace

WindowGraphics ChooseWindowGraphics(const QSurfaceFormat& wanted, const ContextCheck& check) {
    if (check(AsWindowsAsk(wanted))) return WindowGraphics::WantedFormat;
    if (check(AsWindowsAsk(QSurfaceFormat()))) return WindowGraphics::PlatformDefaultFormat;
    return WindowGraphics::Software;
}

WindowGraphics SetUpWindowGraphics() {
    // Qt Quick reads these variables itself, so nothing needs switching and no context is tried.
    if (SoftwareRendererRequested()) return WindowGraphics::Software;
    const QSurfaceFormat wanted = QSurfaceFormat::defaultFormat();
    const WindowGraphics graphics = ChooseWindowGraphics(wanted, &ContextWorks);
    switch (graphics) {
        case WindowGraphics::WantedFormat:
            break;
        case WindowGraphics::PlatformDefaultFormat:
            // A default-constructed format clears the program's depth and stencil wishes; the log
            // line below still has them from the copy in wanted.
            QSurfaceFormat::setDefaultFormat(QSurfaceFormat());
            LOG(WARNING) << "OpenGL refused the windows' surface format (depth buffer " << wanted.depthBufferSize()
                         << ", stencil buffer " << wanted.stencilBufferSize()
                         << "): the windows use the platform's default format";
            break;
        case WindowGraphics::Software:
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
            LOG(WARNING) << "no OpenGL context can be created: the windows are drawn by the software renderer";
            break;
    }
    return graphics;
}

}  // namespace Webcam
