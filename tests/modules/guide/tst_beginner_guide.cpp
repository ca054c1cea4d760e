// The beginner guide's step model with real buttons (Qt Quick items named like the preview
// area's) and the real settings file. Every case runs in a process of its own, so each
// meets a fresh guide.
#include "modules/guide/beginner_guide.h"

#include "log_capture.h"
#include "settings/app_settings.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

using Webcam::AppSettings;
using Webcam::BeginnerGuide;
using orlo_test::ProcessEvents;

// Walks the guide through its whole run: buttons are registered by object name, start() arms the
// step timer, its expiry shows the first step and each next() moves on by one until the guide is
// finished. The fixture holds the guide singleton and owns the buttons handed to it. Cases that
// are not about the delay fire the timer by hand, so they take no real time. start() also clears
// the enabled flag in the settings, so a second start in the same process would meet a disabled
// guide.
const char* const kButtons[] = {"track", "whiteboard", "overheadShot", "deskview"};
// Left edge expected for the button at the same index of kButtons. The edges are 56 px apart (361
// + 56 = 417) and the focus rectangle is 70 px wide, so neighbouring rectangles overlap by 14 px.
const int kFocusX[] = {361, 417, 473, 529};

class BeginnerGuideTest : public ::testing::Test {
protected:
    BeginnerGuideTest() : guide_(BeginnerGuide::Instance()) {}

    // The returned pointer stays valid until the fixture goes: when the vector grows it moves the
    // owners, not the items.
    QQuickItem* NewButton(const char* name) {
        buttons_.push_back(std::make_unique<QQuickItem>());
        buttons_.back()->setObjectName(QString::fromLatin1(name));
        return buttons_.back().get();
    }

    void RegisterButtons() {
        for (const char* name : kButtons) guide_->addFocusItem(NewButton(name));
    }

    // The timer is looked up among the guide's children by object name, so the guide has to keep
    // the name "stepTimer" for these tests to reach it.
    QTimer* stepTimer() const { return guide_->findChild<QTimer*>(QStringLiteral("stepTimer")); }

    // start() and the step timer's expiry, without waiting out its 600 ms.
    void StartAndReachFirstStep() {
        guide_->start();
        ASSERT_TRUE(stepTimer()->isActive());
        // Stopped first, so that the real expiry cannot follow the one made by hand.
        stepTimer()->stop();
        // QTimer's timeout is a private signal that outside code cannot emit, so it is invoked by
        // name through the meta object.
        QMetaObject::invokeMethod(stepTimer(), "timeout");
    }

    BeginnerGuide* guide_;
    std::vector<std::unique_ptr<QQuickItem>> buttons_;
};

TEST_F(BeginnerGuideTest, DisabledGuideDoesNotStart) {
    AppSettings::Instance()->DisableBeginnerGuide();
    EXPECT_FALSE(guide_->enableBeginnerGuide());
    RegisterButtons();
    QSignalSpy text(guide_, &BeginnerGuide::textChanged);
    guide_->start();
    EXPECT_FALSE(stepTimer()->isActive());
    // Gives anything start() may have queued a chance to run before the zero count is read.
    ProcessEvents();
    EXPECT_EQ(text.count(), 0);
}

TEST_F(BeginnerGuideTest, FirstStepComesAfterTheDelayAndTheGuideRunsOnce) {
    RegisterButtons();
    guide_->setPreviewerSize(960, 682);
    ASSERT_TRUE(guide_->enableBeginnerGuide());
    QSignalSpy focus(guide_, &BeginnerGuide::focusItemChanged);
    guide_->start();
    // Cleared at start, so a guide cut short is not shown again.
    EXPECT_FALSE(AppSettings::Instance()->GetBeginnerGuideEnabled());
    EXPECT_EQ(stepTimer()->interval(), 600);
    EXPECT_TRUE(stepTimer()->isSingleShot());
    ProcessEvents();
    EXPECT_EQ(focus.count(), 0);
    EXPECT_TRUE(guide_->text().isEmpty());

    // The one case that lets the real timer run out; 5000 ms is a ceiling for a slow machine, not
    // the expected delay.
    ASSERT_TRUE(orlo_test::WaitUntil([&] { return focus.count() > 0; }, 5000));
    // The top edge is the preview height less 38, here 644, and x is that of the first button.
    EXPECT_EQ(guide_->focusItem(), QRect(361, 682 - 38, 70, 70));
    EXPECT_TRUE(guide_->text().startsWith(QStringLiteral("Click to turn on/off the automatic tracking")));
}

TEST_F(BeginnerGuideTest, FourStepsThenFinished) {
    RegisterButtons();
    guide_->setPreviewerSize(960, 600);
    StartAndReachFirstStep();
    const char* const texts[] = {"automatic tracking", "whiteboard mode", "overhead shot mode", "deskview mode"};
    QSignalSpy finished(guide_, &BeginnerGuide::isGuideFinishedChanged);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(guide_->focusItem(), QRect(kFocusX[step], 562, 70, 70));
        EXPECT_TRUE(guide_->text().contains(QLatin1String(texts[step])));
        EXPECT_EQ(guide_->isLastItem(), step == 3);
        EXPECT_FALSE(guide_->isGuideFinished());
        guide_->next();
    }
    EXPECT_TRUE(guide_->isGuideFinished());
    // Every next() signals, not just the one that changes the value: three calls leave the guide
    // unfinished and the fourth finishes it, which makes four.
    EXPECT_EQ(finished.count(), 4);
    // The last text stays with the bubble as it closes.
    EXPECT_TRUE(guide_->text().contains(QLatin1String("deskview mode")));
}

TEST_F(BeginnerGuideTest, NextPastTheEndKeepsTheGuideFinished) {
    RegisterButtons();
    StartAndReachFirstStep();
    for (int i = 0; i < 4; ++i) guide_->next();
    ASSERT_TRUE(guide_->isGuideFinished());
    guide_->next();
    guide_->next();
    EXPECT_TRUE(guide_->isGuideFinished());
    // Past the end there is no current button, so the last-item flag drops again.
    EXPECT_FALSE(guide_->isLastItem());
}

TEST_F(BeginnerGuideTest, WithoutButtonsTheFirstStepIsAlreadyFinishedAndLateButtonsBringItBack) {
    QSignalSpy finished(guide_, &BeginnerGuide::isGuideFinishedChanged);
    StartAndReachFirstStep();
    EXPECT_TRUE(guide_->isGuideFinished());
    EXPECT_GE(finished.count(), 1);

    // Cleared so that the next count covers only what adding the buttons signals.
    finished.clear();
    RegisterButtons();
    EXPECT_GE(finished.count(), 1);
    EXPECT_FALSE(guide_->isGuideFinished());
    // The step index had not moved on, so the first button added becomes the current step.
    EXPECT_EQ(guide_->focusItem().x(), 361);
}

TEST_F(BeginnerGuideTest, ButtonsAddedTwiceOrNotItemsAreIgnored) {
    orlo_test::LogCapture log;
    QQuickItem* track = NewButton("track");
    guide_->addFocusItem(track);
    // If the repeat were counted, the list would be track, track, whiteboard, and a single next()
    // below would not reach the last item.
    guide_->addFocusItem(track);
    QObject plain;
    guide_->addFocusItem(&plain);
    guide_->addFocusItem(nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("NULLPTR!!!")));
    guide_->addFocusItem(NewButton("whiteboard"));
    StartAndReachFirstStep();
    EXPECT_FALSE(guide_->isLastItem());
    guide_->next();
    EXPECT_TRUE(guide_->isLastItem());
    EXPECT_EQ(guide_->focusItem().x(), 417);
    guide_->next();
    EXPECT_TRUE(guide_->isGuideFinished());
}

TEST_F(BeginnerGuideTest, FocusFollowsThePreviewHeightAndIgnoresInvalidSizes) {
    RegisterButtons();
    guide_->setPreviewerSize(960, 600);
    StartAndReachFirstStep();
    const QRect before = guide_->focusItem();
    QSignalSpy focus(guide_, &BeginnerGuide::focusItemChanged);

    guide_->setPreviewerSize(960, 700);
    EXPECT_EQ(focus.count(), 1);
    // The top edge goes from 600 - 38 = 562 to 700 - 38 = 662, while x and size stay.
    EXPECT_EQ(guide_->focusItem(), before.translated(0, 100));

    orlo_test::LogCapture log;
    // Each of these sizes has one side that is zero or negative, and none may replace the stored
    // 960 x 700.
    for (const QSize size : {QSize(0, 500), QSize(500, 0), QSize(-1, 500)})
        guide_->setPreviewerSize(size.width(), size.height());
    guide_->setPreviewerSize(960, 700);  // unchanged: no signal
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(guide_->focusItem(), before.translated(0, 100));
    EXPECT_TRUE(log.contains(QStringLiteral("assert failed!")));
}

TEST_F(BeginnerGuideTest, BeforeTheFirstStepReadsAreLoggedAndEmpty) {
    orlo_test::LogCapture log;
    RegisterButtons();
    EXPECT_EQ(guide_->focusItem(), QRect());
    EXPECT_FALSE(guide_->isLastItem());
    EXPECT_FALSE(guide_->isGuideFinished());
    // One message for each of the three reads above; registering the buttons adds none.
    EXPECT_EQ(log.text().count(QStringLiteral("assert failed!")), 3);
}

TEST_F(BeginnerGuideTest, UnknownButtonGetsTheCornerRectangle) {
    guide_->addFocusItem(NewButton("somethingElse"));
    guide_->setPreviewerSize(960, 600);
    StartAndReachFirstStep();
    // With a name the guide does not know, the preview height plays no part: the rectangle keeps
    // its 70 px size but sits at the origin.
    EXPECT_EQ(guide_->focusItem(), QRect(0, 0, 70, 70));
}

}  // namespace
