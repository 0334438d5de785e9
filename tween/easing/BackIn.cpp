/*
 * An ease-in that dips below zero before rising: with overshoot 1.70158, a progress of 0.5 gives
 * 0.25 * (1.35079 - 1.70158), about -0.0877.
 */
#include "tween/easing/BackIn.h"

namespace tween::easing {

BackIn::BackIn(double overshoot) {
    _p1 = overshoot;
}

const std::shared_ptr<BackIn>& BackIn::ease() {
    static const auto instance = std::make_shared<BackIn>();
    return instance;
}

std::shared_ptr<BackIn> BackIn::config(double overshoot) const {
    return std::make_shared<BackIn>(overshoot);
}

double BackIn::getRatio(double p) {
    return p * p * ((_p1 + 1) * p - _p1);
}

} // namespace tween::easing
