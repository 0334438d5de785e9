/*
 * An ease-out that runs past 1 before settling: p is shifted to -1..0, so with overshoot 1.70158 a
 * progress of 0.5 gives about 1.0877.
 */
#include "tween/easing/BackOut.h"

namespace tween::easing {

BackOut::BackOut(double overshoot) {
    _p1 = overshoot;
}

const std::shared_ptr<BackOut>& BackOut::ease() {
    static const auto instance = std::make_shared<BackOut>();
    return instance;
}

std::shared_ptr<BackOut> BackOut::config(double overshoot) const {
    return std::make_shared<BackOut>(overshoot);
}

double BackOut::getRatio(double p) {
    p = p - 1;
    return p * p * ((_p1 + 1) * p + _p1) + 1;
}

} // namespace tween::easing
