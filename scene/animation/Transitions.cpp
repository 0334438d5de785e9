/*
 * Keeps a table from name to easing function and computes the built-in curves. The first lookup or
 * registration fills the table, so a custom entry lands on top of the built-ins and is not
 * overwritten by them. The combined curves run two simpler ones through easeCombined, each at half
 * size. Apart from rounding, the curves map 0 to 0 and 1 to 1; the back and elastic ones leave
 * that range in between.
 */
#include "scene/animation/Transitions.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace scene::animation {

namespace {

using Registry = std::map<std::string, Transitions::Function, std::less<>>;

// Made, with the built-ins, by the first lookup or registration.
std::unique_ptr<Registry>& registry() {
    static std::unique_ptr<Registry> transitions;
    return transitions;
}

constexpr double OVERSHOOT = 1.70158;
// Must stay OVERSHOOT + 1: that difference brings the back curves to 1 at ratio 1.
constexpr double OVERSHOOT_PLUS_ONE = 2.70158;
constexpr double ELASTIC_PERIOD = 0.3;
// A quarter of ELASTIC_PERIOD, to be changed with it: the shift makes the sine -1 at ratio 0,
// which cancels the + 1.0 in easeOutElastic.
constexpr double ELASTIC_QUARTER = 0.075;
constexpr double TWO_PI = 6.283185307179586;
constexpr double BOUNCE = 7.5625;
constexpr double BOUNCE_SPAN = 2.75;

} // namespace

Transitions::Function Transitions::getTransition(std::string_view name) {
    if (!registry()) registerDefaults();
    auto it = registry()->find(name);
    return it == registry()->end() ? Function() : it->second;
}

void Transitions::registerTransition(std::string_view name, Function func) {
    if (!registry()) registerDefaults();
    registry()->insert_or_assign(std::string(name), std::move(func));
}

void Transitions::registerDefaults() {
    // The table must exist before the first registration below, which would otherwise find it null
    // and call back here without end.
    registry() = std::make_unique<Registry>();
    registerTransition(LINEAR, linear);
    registerTransition(EASE_IN, easeIn);
    registerTransition(EASE_OUT, easeOut);
    registerTransition(EASE_IN_OUT, easeInOut);
    registerTransition(EASE_OUT_IN, easeOutIn);
    registerTransition(EASE_IN_BACK, easeInBack);
    registerTransition(EASE_OUT_BACK, easeOutBack);
    registerTransition(EASE_IN_OUT_BACK, easeInOutBack);
    registerTransition(EASE_OUT_IN_BACK, easeOutInBack);
    registerTransition(EASE_IN_ELASTIC, easeInElastic);
    registerTransition(EASE_OUT_ELASTIC, easeOutElastic);
    registerTransition(EASE_IN_OUT_ELASTIC, easeInOutElastic);
    registerTransition(EASE_OUT_IN_ELASTIC, easeOutInElastic);
    registerTransition(EASE_IN_BOUNCE, easeInBounce);
    registerTransition(EASE_OUT_BOUNCE, easeOutBounce);
    registerTransition(EASE_IN_OUT_BOUNCE, easeInOutBounce);
    registerTransition(EASE_OUT_IN_BOUNCE, easeOutInBounce);
}

double Transitions::linear(double ratio) {
    return ratio;
}

double Transitions::easeIn(double ratio) {
    return ratio * ratio * ratio;
}

double Transitions::easeOut(double ratio) {
    const double invRatio = ratio - 1.0;
    return invRatio * invRatio * invRatio + 1;
}

double Transitions::easeInOut(double ratio) {
    return easeCombined(easeIn, easeOut, ratio);
}

double Transitions::easeOutIn(double ratio) {
    return easeCombined(easeOut, easeIn, ratio);
}

double Transitions::easeInBack(double ratio) {
    // Dips below zero first: at 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return ratio * ratio * (ratio * OVERSHOOT_PLUS_ONE - OVERSHOOT);
}

double Transitions::easeOutBack(double ratio) {
    const double invRatio = ratio - 1.0;
    return invRatio * invRatio * (invRatio * OVERSHOOT_PLUS_ONE + OVERSHOOT) + 1.0;
}

double Transitions::easeInOutBack(double ratio) {
    return easeCombined(easeInBack, easeOutBack, ratio);
}

double Transitions::easeOutInBack(double ratio) {
    return easeCombined(easeOutBack, easeInBack, ratio);
}

double Transitions::easeInElastic(double ratio) {
    // At 0 the formula would give about -0.0005, not 0.
    if (ratio == 0 || ratio == 1) return ratio;
    const double invRatio = ratio - 1.0;
    return std::pow(2.0, 10.0 * invRatio) * std::sin((invRatio - ELASTIC_QUARTER) * -TWO_PI / ELASTIC_PERIOD);
}

double Transitions::easeOutElastic(double ratio) {
    // At 1 the formula would give about 1.0005, so a tween would miss its end value.
    if (ratio == 0 || ratio == 1) return ratio;
    return std::pow(2.0, -10.0 * ratio) * std::sin((ratio - ELASTIC_QUARTER) * TWO_PI / ELASTIC_PERIOD) + 1.0;
}

double Transitions::easeInOutElastic(double ratio) {
    return easeCombined(easeInElastic, easeOutElastic, ratio);
}

double Transitions::easeOutInElastic(double ratio) {
    return easeCombined(easeOutElastic, easeInElastic, ratio);
}

double Transitions::easeInBounce(double ratio) {
    return 1.0 - easeOutBounce(1.0 - ratio);
}

double Transitions::easeOutBounce(double ratio) {
    // Four parabolas that meet at 1, because BOUNCE is BOUNCE_SPAN squared; between the meeting
    // points they drop to 0.75, 0.9375 and 0.984375.
    if (ratio < 1.0 / BOUNCE_SPAN) return BOUNCE * ratio * ratio;
    if (ratio < 2.0 / BOUNCE_SPAN) {
        const double u = ratio - 1.5 / BOUNCE_SPAN;
        return BOUNCE * u * u + 0.75;
    }
    if (ratio < 2.5 / BOUNCE_SPAN) {
        const double u = ratio - 2.25 / BOUNCE_SPAN;
        return BOUNCE * u * u + 0.9375;
    }
    const double u = ratio - 2.625 / BOUNCE_SPAN;
    return BOUNCE * u * u + 0.984375;
}

double Transitions::easeInOutBounce(double ratio) {
    return easeCombined(easeInBounce, easeOutBounce, ratio);
}

double Transitions::easeOutInBounce(double ratio) {
    return easeCombined(easeOutBounce, easeInBounce, ratio);
}

double Transitions::easeCombined(double (*startFunc)(double), double (*endFunc)(double), double ratio) {
    // Each half is stretched to 0 to 1 and its result halved: easeInOut(0.75) is 0.5 *
    // easeOut(0.5) + 0.5 = 0.9375.
    if (ratio < 0.5) return 0.5 * startFunc(ratio * 2.0);
    return 0.5 * endFunc((ratio - 0.5) * 2.0) + 0.5;
}

} // namespace scene::animation
