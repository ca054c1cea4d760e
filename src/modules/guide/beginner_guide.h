#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>

class QTimer;

namespace Webcam {

// The steps of the walk through the preview area's four AI mode buttons, shown once per
// settings file: which button is in focus, where it is, and what the bubble says. The
// preview area registers the buttons and reports its size; the root QML shows and hides
// the overlay. GUI thread only; one per process.
class BeginnerGuide : public QObject {
    Q_OBJECT
    Q_PROPERTY(QRect focusItem READ focusItem NOTIFY focusItemChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool isLastItem READ isLastItem NOTIFY isLastItemChanged)
    Q_PROPERTY(bool isGuideFinished READ isGuideFinished NOTIFY isGuideFinishedChanged)

public:
    static constexpr int kStepDelayMs = 600;
    static constexpr int kStepCount = 4;
    static constexpr int kFocusSize = 70;
    // The buttons sit this far above the preview area's bottom edge.
    static constexpr int kFocusBottomOffset = 38;

    static BeginnerGuide* Instance();

    QRect focusItem() const;
    QString text() const { return text_; }
    bool isLastItem() const;
    bool isGuideFinished() const;

    // The step texts in the current language; the shown text changes at the next step.
    void translate();

public slots:
    void addFocusItem(QObject* item);
    void setPreviewerSize(int w, int h);
    bool enableBeginnerGuide();
    void start();
    void next();

signals:
    void focusItemChanged();
    void textChanged();
    void isLastItemChanged();
    void isGuideFinishedChanged();

private:
    BeginnerGuide();

    void OnStepTimer();
    void EmitStepChanged();

    QList<QPointer<QObject>> items_;
    int index_ = -1;
    int previewerWidth_ = 0;
    int previewerHeight_ = 0;
    QTimer* stepTimer_;
    QString text_;
    std::array<QString, kStepCount> stepTexts_;
};

}  // namespace Webcam
