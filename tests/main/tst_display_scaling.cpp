// The scale-factor rounding chosen from the primary monitor's width, and the screen size
// the toolbar places itself by.
#include "main/display_scaling.h"

#include "log_capture.h"
#include "port/sim/sim_backend.h"
#include "settled_controller.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

namespace {

using Webcam::PolicyForWidth;

TEST(DisplayScaling, WideMonitorsRoundOthersRoundUpFromThreeQuarters) {
    // 2559 and 2560 hold the switch from both sides. With a scale of 1.5, Round gives 2 from 2560
    // up, while RoundPreferFloor gives 1 below it or when no width is known.
    const struct {
        std::optional<int> width;
        Qt::HighDpiScaleFactorRoundingPolicy policy;
    } cases[] = {
        {2559, Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor},
        {2560, Qt::HighDpiScaleFactorRoundingPolicy::Round},
        {3840, Qt::HighDpiScaleFactorRoundingPolicy::Round},
        {std::nullopt, Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor},
    };
    for (const auto& c : cases) {
        // An absent width shows as -1 in a failure's trace.
        SCOPED_TRACE(c.width.value_or(-1));
        EXPECT_EQ(PolicyForWidth(c.width), c.policy);
    }
}

TEST(DisplayScaling, WidthComesFromTheDisplayAndIsNoneWithout) {
    const QByteArray display = qgetenv("DISPLAY");
    // Without a display only the second half runs.
    if (!display.isEmpty()) {
        const std::optional<int> width = Webcam::PrimaryMonitorWidth();
        ASSERT_TRUE(width);
        EXPECT_GT(*width, 0);
    }
    // Takes the display away so that the empty result is checked on a desktop too.
    qunsetenv("DISPLAY");
    EXPECT_FALSE(Webcam::PrimaryMonitorWidth());
    // Put back for later tests in this process; the check above is an EXPECT, so its failure still
    // reaches this line.
    if (!display.isEmpty()) qputenv("DISPLAY", display);
}

// A process without a screen (no GUI application) gets a full-HD size.
TEST(DisplayScaling, ScreenSizeWithoutAScreenIsFullHd) {
    sim::InstallSimBackend();
    Webcam::CameraController* controller = orlo_test::SettledController();
    orlo_test::LogCapture log;
    EXPECT_EQ(controller->primaryScreenW(), 1920);
    EXPECT_EQ(controller->primaryScreenH(), 1080);
    // One line from each of the two getters above.
    EXPECT_EQ(log.text().count("NULLPTR!!!"), 2);
}

}  // namespace
