/*
 * Works out an end colour transform from the settings and hands it with the start to the inherited
 * _init. The end begins as the start's transform, then takes the colour and the named fields, and
 * last at most one of tint amount, exposure or brightness. That order matters, since the tint
 * amount rescales offsets set before it.
 */
#include "tween/plugins/ColorTransformPlugin.h"

#include "platform/display/DisplayObject.h"
#include "platform/geom/ColorTransformObject.h"
#include "tween/core/NameSet.h"

#include <algorithm>
#include <cmath>

namespace tween::plugins {

using platform::geom::ColorTransform;
using platform::geom::ColorTransformObject;

namespace {
void setColourOffsets(ColorTransform& ct, double v) {
    ct.redOffset = ct.greenOffset = ct.blueOffset = v;
}
void setColourMultipliers(ColorTransform& ct, double v) {
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = v;
}
} // namespace

// A null value describes no transform at all and is declined rather than read.
bool ColorTransformPlugin::_onInitTween(const Value& target, const Value& value, BasicTween&) {
    if (value.isNullish()) return false;
    platform::geom::ColorTransformObjectPtr start;
    if (auto display = target.asNative<platform::display::DisplayObject>()) {
        _transform = display;
        start = ColorTransformObject::make(display->colorTransform());
    } else if (auto ct = target.asNative<ColorTransformObject>()) {
        // Here the start is the target object itself, and _transform is not set.
        start = ct;
    } else {
        return false;
    }
    ColorTransform end;
    // Fields that the settings do not name keep the start's values and so do not move.
    end.concat(start->value);

    const auto& fields = ColorTransformObject::fields();
    core::NameSet keys = core::NameSet::keysOf(value);
    for (const auto& p : keys.names()) {
        Value v = value.get(p);
        if (p == "tint" || p == "color") {
            if (!v.isNullish()) end.setColor(v.toUint32());
        } else if (p != "tintAmount" && p != "exposure" && p != "brightness") {
            // Names of no field are left out: the end transform has nothing to hold them.
            auto field =
                std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == p; });
            if (field != fields.end()) end.*field->member = v.toNumber();
        }
    }

    double amount = value.get("tintAmount").toNumber();
    double exposure = value.get("exposure").toNumber();
    double brightness = value.get("brightness").toNumber();
    if (!std::isnan(amount)) {
        // d is how far the multipliers average below 1. Multipliers of 0.5 with offsets of 100 and
        // an amount of 0.25 give d = 0.5 and a ratio of 0.5, hence offsets of 50 and multipliers
        // of 0.75.
        double d = (end.redMultiplier + end.greenMultiplier + end.blueMultiplier) / -3 + 1;
        double ratio = amount / d;
        end.redOffset *= ratio;
        end.greenOffset *= ratio;
        end.blueOffset *= ratio;
        setColourMultipliers(end, 1 - amount);
    } else if (!std::isnan(exposure)) {
        // 1 is neutral, 2 adds 255 to each colour and 0 takes 255 away.
        setColourOffsets(end, (exposure - 1) * 255);
        setColourMultipliers(end, 1);
    } else if (!std::isnan(brightness)) {
        // 1 is neutral. 1.5 halves the colours and adds 127.5, towards white; 0.5 halves them and
        // adds nothing, towards black.
        setColourOffsets(end, std::max(0.0, (brightness - 1) * 255));
        setColourMultipliers(end, 1 - std::fabs(brightness - 1));
    }
    _init(start, end);
    return true;
}

} // namespace tween::plugins
