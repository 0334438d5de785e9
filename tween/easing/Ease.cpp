/*
 * Base ease that takes its ratio from a wrapped function when one is set, and otherwise from the
 * power curves in powerRatio.
 */
#include "tween/easing/Ease.h"

#include "platform/lang/ClassInfo.h"

#include <cmath>
#include <limits>

namespace tween::easing {

using platform::lang::Value;

namespace {
int toInt32(double v) {
    return Value(v).toInt32();
}
} // namespace

// The seeded arguments are begin 0, change 1 and duration 1, so the function's result is already
// the ratio; extra parameters follow from element 4 on.
Ease::Ease(platform::lang::FunctionPtr func, const std::vector<Value>* extraParams, double type, double power)
    : _p1(std::numeric_limits<double>::quiet_NaN()), _p2(std::numeric_limits<double>::quiet_NaN()),
      _func(std::move(func)), _params{Value(0), Value(0), Value(1), Value(1)},
      _p3(std::numeric_limits<double>::quiet_NaN()), _power(toInt32(power)), _type(toInt32(type)) {
    if (extraParams) _params.insert(_params.end(), extraParams->begin(), extraParams->end());
}

platform::lang::ClassInfo& Ease::staticClassInfo() {
    static platform::lang::ClassInfo info("tween.easing::Ease", &NativeObject::staticClassInfo());
    return info;
}

const platform::lang::ClassInfo& Ease::classInfo() const {
    return staticClassInfo();
}

// Needs an ease already owned by a shared_ptr, since shared_from_this fails on one that is not.
std::shared_ptr<Ease> Ease::configWith(std::span<const Value>) {
    return std::static_pointer_cast<Ease>(shared_from_this());
}

double Ease::getRatio(double p) {
    if (_func) {
        _params[0] = Value(p);
        return _func->call(_params).toNumber();
    }
    return powerRatio(_type, _power, p);
}

} // namespace tween::easing
