#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <span>
#include <vector>

namespace tween::easing {

// Maps linear progress 0..1 to an eased ratio. Either wraps a four-argument
// easing function (progress, begin, change, duration, extras...) or computes a
// power curve chosen by a type (1 out, 2 in, other in-out) and a power.
// Tweens copy the type and power when prepared and compute power curves inline,
// so a subclass that overrides getRatio keeps the type at 0.
class Ease : public platform::lang::NativeObject {
  public:
    Ease(platform::lang::FunctionPtr func = nullptr,
         const std::vector<platform::lang::Value>* extraParams = nullptr, double type = 0, double power = 0);

    virtual double getRatio(double p);
    // config called with a list of settings ("easeParams"); eases without
    // parameters of their own return themselves.
    virtual std::shared_ptr<Ease> configWith(std::span<const platform::lang::Value> args);
    // The built-in power curves, shared with the tweens' inline fast path so both
    // give the same bits.
    static double powerRatio(int type, int power, double p) {
        double r = type == 1 ? 1 - p : type == 2 ? p : (p < 0.5 ? p * 2 : (1 - p) * 2);
        switch (power) {
        case 1:
            r = r * r;
            break;
        case 2:
            r = r * r * r;
            break;
        case 3:
            r = r * r * r * r;
            break;
        case 4:
            r = r * r * r * r * r;
            break;
        default:
            break;
        }
        if (type == 1) return 1 - r;
        if (type == 2) return r;
        return p < 0.5 ? r / 2 : 1 - r / 2;
    }

    const platform::lang::ClassInfo& classInfo() const override;
    static platform::lang::ClassInfo& staticClassInfo();

    double _p1;
    double _p2;
    platform::lang::FunctionPtr _func;
    // Element 0 is overwritten with the progress before every call of _func.
    std::vector<platform::lang::Value> _params;
    double _p3;
    int _power;
    bool _calcEnd = false;
    int _type;
};

using EasePtr = std::shared_ptr<Ease>;

} // namespace tween::easing
