// The fallback order of the windows' graphics, on platforms that accept different formats.
#include "main/window_graphics.h"

#include <gtest/gtest.h>

namespace {

using Webcam::ContextCheck;
using Webcam::WindowGraphics;

TEST(WindowGraphics, FallsBackToThePlatformDefaultThenToSoftware) {
    QSurfaceFormat flat;
    // An explicit 0 makes the depth and stencil rows refuse this format, so they pass only if the
    // second format tried asks for more than 0.
    flat.setDepthBufferSize(0);
    flat.setStencilBufferSize(0);
    const struct {
        const char* platform;
        ContextCheck check;
        WindowGraphics graphics;
    } cases[] = {
        {"accepts every format", [](const QSurfaceFormat&) { return true; }, WindowGraphics::WantedFormat},
        {"needs a depth buffer", [](const QSurfaceFormat& f) { return f.depthBufferSize() > 0; },
         WindowGraphics::PlatformDefaultFormat},
        {"needs a stencil buffer", [](const QSurfaceFormat& f) { return f.stencilBufferSize() > 0; },
         WindowGraphics::PlatformDefaultFormat},
        {"has no OpenGL", [](const QSurfaceFormat&) { return false; }, WindowGraphics::Software},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        int checks = 0;
        // Counts the formats tried while passing on the platform's own answer. A platform without
        // OpenGL refuses twice and gets Software with no third check; one that accepts everything
        // stops after the first.
        const ContextCheck counted = [&](const QSurfaceFormat& f) {
            ++checks;
            return c.check(f);
        };
        EXPECT_EQ(Webcam::ChooseWindowGraphics(flat, counted), c.graphics);
        // Only as far as the first way that works.
        EXPECT_EQ(checks, c.graphics == WindowGraphics::WantedFormat ? 1 : 2);
    }
}

}  // namespace
