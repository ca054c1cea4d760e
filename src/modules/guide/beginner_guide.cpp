#include "modules/guide/beginner_guide.h"

#include "settings/app_settings.h"
#include "utilities/log/logger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQuickItem>
#include <QTimer>

#include <algorithm>

namespace Webcam {

namespace {

constexpr const char kContext[] = "Webcam::BeginnerGuide";

// One row per step, in the order the preview area registers its buttons.
struct Step {
    const char* objectName;
    int x;
    const char* text;
};

constexpr Step kSteps[BeginnerGuide::kStepCount] = {
    {"track", 361,
     QT_TRANSLATE_NOOP("Webcam::BeginnerGuide", "Click to turn on/off the automatic tracking function, the camera will "
                                                "automatically follow the target")},
    {"whiteboard", 417,
     QT_TRANSLATE_NOOP("Webcam::BeginnerGuide", "Click to turn on/off the whiteboard mode, the camera will "
                                                "automatically capture the whiteboard")},
    {"overheadShot", 473, QT_TRANSLATE_NOOP("Webcam::BeginnerGuide", "Click to turn on/off the overhead shot mode")},
    {"deskview", 529, QT_TRANSLATE_NOOP("Webcam::BeginnerGuide", "Click to turn on/off the deskview mode")},
};

void AssertFailed() { LOG(WARNING) << "assert failed!"; }

}  // namespace

BeginnerGuide* BeginnerGuide::Instance() {
    static BeginnerGuide guide;
    return &guide;
}

BeginnerGuide::BeginnerGuide() : stepTimer_(new QTimer(this)) {
    stepTimer_->setObjectName(QStringLiteral("stepTimer"));
    stepTimer_->setSingleShot(true);
    stepTimer_->setInterval(kStepDelayMs);
    connect(stepTimer_, &QTimer::timeout, this, &BeginnerGuide::OnStepTimer);
    translate();
}

void BeginnerGuide::translate() {
    for (int i = 0; i < kStepCount; ++i) stepTexts_[i] = QCoreApplication::translate(kContext, kSteps[i].text);
}

QRect BeginnerGuide::focusItem() const {
    if (index_ < 0 || index_ >= items_.size()) {
        AssertFailed();
        return QRect();
    }
    const QObject* item = items_.at(index_).data();
    const QString name = item ? item->objectName() : QString();
    const auto step = std::find_if(std::begin(kSteps), std::end(kSteps),
                                   [&](const Step& s) { return name == QLatin1String(s.objectName); });
    if (step == std::end(kSteps)) return QRect(0, 0, kFocusSize, kFocusSize);
    return QRect(step->x, previewerHeight_ - kFocusBottomOffset, kFocusSize, kFocusSize);
}

bool BeginnerGuide::isLastItem() const {
    if (index_ < 0) {
        AssertFailed();
        return false;
    }
    return index_ + 1 == items_.size();
}

bool BeginnerGuide::isGuideFinished() const {
    if (index_ < 0) {
        AssertFailed();
        return false;
    }
    // Past the last step, or nothing to show: either way the overlay must not stay up, or
    // its mouse area keeps swallowing every click.
    return items_.isEmpty() || index_ >= items_.size();
}

void BeginnerGuide::addFocusItem(QObject* item) {
    auto* quickItem = qobject_cast<QQuickItem*>(item);
    if (!quickItem) {
        LOG(VERBOSE) << "NULLPTR!!!";
        return;
    }
    if (items_.contains(item)) return;
    qDebug() << "guide item" << item->objectName() << quickItem->mapToGlobal(QPointF(0, 0));
    items_.append(item);
    // Buttons that arrive after the first step bring a guide that had nothing to show back.
    if (index_ >= 0) EmitStepChanged();
}

void BeginnerGuide::setPreviewerSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        AssertFailed();
        return;
    }
    if (w == previewerWidth_ && h == previewerHeight_) return;
    previewerWidth_ = w;
    previewerHeight_ = h;
    emit focusItemChanged();
}

bool BeginnerGuide::enableBeginnerGuide() { return AppSettings::Instance()->GetBeginnerGuideEnabled(); }

void BeginnerGuide::start() {
    if (!enableBeginnerGuide()) return;
    // Cleared at once, so a guide cut short by quitting is not shown again.
    AppSettings::Instance()->DisableBeginnerGuide();
    stepTimer_->start();
}

void BeginnerGuide::next() {
    // Capped: a further click on "Done" keeps the guide finished.
    index_ = std::min(index_ + 1, static_cast<int>(items_.size()));
    if (index_ >= 1 && index_ < kStepCount) text_ = stepTexts_[index_];
    EmitStepChanged();
}

void BeginnerGuide::OnStepTimer() {
    index_ = 0;
    text_ = stepTexts_[0];
    EmitStepChanged();
}

void BeginnerGuide::EmitStepChanged() {
    emit textChanged();
    emit focusItemChanged();
    emit isLastItemChanged();
    emit isGuideFinishedChanged();
}

}  // namespace Webcam
