#pragma once

#include "tween/easing/Ease.h"

namespace tween::easing {

class BackInOut : public Ease {
  public:
    explicit BackInOut(double overshoot = 1.70158);

    // The shared instance with the default overshoot.
    static const std::shared_ptr<BackInOut>& ease();
    // A new ease of the same shape with another overshoot; this one is unchanged.
    std::shared_ptr<BackInOut> config(double overshoot = 1.70158) const;

    std::shared_ptr<Ease> configWith(std::span<const platform::lang::Value> args) override {
        return config(args.empty() ? 1.70158 : args[0].toNumber());
    }
    double getRatio(double p) override;
};

} // namespace tween::easing
