// The scale-factor rounding chosen from the primary monitor's width.
#include "main/display_scaling.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

namespace {

using Webcam::PolicyForWidth;

TEST(DisplayScaling, WideMonitorsRoundOthersRoundUpFromThreeQuarters) {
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
        SCOPED_TRACE(c.width.value_or(-1));
        EXPECT_EQ(PolicyForWidth(c.width), c.policy);
    }
}

TEST(DisplayScaling, WidthComesFromTheDisplayAndIsNoneWithout) {
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty()) {
        const std::optional<int> width = Webcam::PrimaryMonitorWidth();
        ASSERT_TRUE(width);
        EXPECT_GT(*width, 0);
    }
    qunsetenv("DISPLAY");
    EXPECT_FALSE(Webcam::PrimaryMonitorWidth());
    if (!display.isEmpty()) qputenv("DISPLAY", display);
}

}  // namespace
