/*
 * Changes a rectangle's fields through one shared helper, which stores a value and emits that
 * field's own signal only when it differs, so repeated equal values notify nobody.
 */
#include "camera/detected_rect.h"

namespace Webcam {

// NaN on either side counts as a change.
void DetectedRect::Assign(float* field, float value, void (DetectedRect::*changed)()) {
    if (*field == value) return;
    *field = value;
    emit(this->*changed)();
}

void DetectedRect::setX(float x) { Assign(&x_, x, &DetectedRect::xChanged); }
void DetectedRect::setY(float y) { Assign(&y_, y, &DetectedRect::yChanged); }
void DetectedRect::setW(float w) { Assign(&w_, w, &DetectedRect::wChanged); }
void DetectedRect::setH(float h) { Assign(&h_, h, &DetectedRect::hChanged); }

}  // namespace Webcam
