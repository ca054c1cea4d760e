// Rounded frameless windows on a desktop with and without a compositing manager: what
// each window clears to when it is shown.
#include "main/window_backdrop.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

namespace {

using Webcam::WindowBackdrop;

// White with the alpha that keeps a window's surface format; without a compositor the X
// server shows it opaque.
const QColor kWhite(255, 255, 255, WindowBackdrop::kBackdropAlpha);

class WindowBackdropTest : public ::testing::Test {
protected:
    void SetUp() override { qApp->installEventFilter(&backdrop_); }
    void TearDown() override { qApp->removeEventFilter(&backdrop_); }

    void Show(QQuickWindow* window) {
        window->resize(120, 80);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    bool compositing_ = false;
    WindowBackdrop backdrop_{[this] { return compositing_; }};
};

TEST_F(WindowBackdropTest, TransparentWindowsGetAnOpaqueBackdropWithoutACompositor) {
    const struct {
        const char* name;
        QColor given;
        QVariant opaqueColor;
        QColor shown;
    } cases[] = {
        {"transparent, no colour of its own", Qt::transparent, QVariant(), kWhite},
        {"half transparent", QColor(0, 0, 0, 128), QVariant(), kWhite},
        {"its own opaque colour", Qt::transparent, QVariant(QColor("#1F1F29")), QColor(0x1F, 0x1F, 0x29, 254)},
        {"already opaque", QColor("#F2F3F5"), QVariant(), QColor("#F2F3F5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickWindow window;
        window.setFlags(Qt::FramelessWindowHint);
        window.setColor(c.given);
        if (c.opaqueColor.isValid()) window.setProperty("opaqueColor", c.opaqueColor);
        Show(&window);
        EXPECT_EQ(window.color(), c.shown);
    }
}

// A window with the system frame has no rounded outline of its own.
TEST_F(WindowBackdropTest, FramedWindowKeepsItsColour) {
    QQuickWindow window;
    window.setColor(Qt::transparent);
    Show(&window);
    EXPECT_EQ(window.color(), QColor(Qt::transparent));
}

TEST_F(WindowBackdropTest, EachShowAsksAgain) {
    QQuickWindow window;
    window.setFlags(Qt::FramelessWindowHint);
    window.setColor(Qt::transparent);

    compositing_ = true;
    Show(&window);
    EXPECT_EQ(window.color(), QColor(Qt::transparent)) << "a compositor draws the rounding";
    window.hide();

    // The compositor went away (a remote session, a light desktop).
    compositing_ = false;
    Show(&window);
    EXPECT_EQ(window.color(), kWhite);
    window.hide();

    compositing_ = true;
    Show(&window);
    EXPECT_EQ(window.color(), QColor(Qt::transparent)) << "the given colour comes back";
}

}  // namespace
