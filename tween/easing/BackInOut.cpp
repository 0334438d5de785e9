#include "tween/easing/BackInOut.h"

namespace tween::easing {

BackInOut::BackInOut(double overshoot) {
    _p1 = overshoot;
    _p2 = overshoot * 1.525;
}

const std::shared_ptr<BackInOut>& BackInOut::ease() {
    static const auto instance = std::make_shared<BackInOut>();
    return instance;
}

std::shared_ptr<BackInOut> BackInOut::config(double overshoot) const {
    return std::make_shared<BackInOut>(overshoot);
}

// The in-out curve overshoots by the scaled parameter, not the plain one.
double BackInOut::getRatio(double p) {
    p = p * 2;
    if (p < 1) return p * 0.5 * p * ((_p2 + 1) * p - _p2);
    p = p - 2;
    return (p * p * ((_p2 + 1) * p + _p2) + 2) * 0.5;
}

} // namespace tween::easing
