#pragma once

#include <QObject>

namespace Webcam {

// A rectangle over the preview: a detected person or a box the camera asks to draw, as
// fractions of the picture's width and height.
class DetectedRect : public QObject {
    Q_OBJECT
    Q_PROPERTY(float x READ x NOTIFY xChanged)
    Q_PROPERTY(float y READ y NOTIFY yChanged)
    Q_PROPERTY(float w READ w NOTIFY wChanged)
    Q_PROPERTY(float h READ h NOTIFY hChanged)

public:
    DetectedRect(float x, float y, float w, float h) : x_(x), y_(y), w_(w), h_(h) {}

    float x() const { return x_; }
    float y() const { return y_; }
    float w() const { return w_; }
    float h() const { return h_; }

public slots:
    void setX(float x);
    void setY(float y);
    void setW(float w);
    void setH(float h);

signals:
    void xChanged();
    void yChanged();
    void wChanged();
    void hChanged();

private:
    void Assign(float* field, float value, void (DetectedRect::*changed)());

    float x_;
    float y_;
    float w_;
    float h_;
};

}  // namespace Webcam
