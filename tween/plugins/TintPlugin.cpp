/*
 * Tweens the fields of a colour transform held by the plugin and assigns the result to the display
 * object on each render. _onInitTween works out the end transform, and _init adds the property
 * tweens that lead there from the object's present one.
 */
#include "tween/plugins/TintPlugin.h"

#include "platform/display/DisplayObject.h"
#include "platform/geom/ColorTransformObject.h"
#include "tween/BasicTween.h"

namespace tween::plugins {

using platform::geom::ColorTransform;
using platform::geom::ColorTransformObject;

const std::array<std::string_view, 8> TintPlugin::_props = {
    "redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
    "redOffset",     "greenOffset",     "blueOffset",     "alphaOffset"};

bool TintPlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    auto display = target.asNative<platform::display::DisplayObject>();
    if (!display) return false;
    ColorTransform end;
    // A null value, or removeTint set to true in the tween's settings, skips setColor and leaves
    // the end at the default transform.
    if (!value.isNullish() && !tween.vars.get("removeTint").looseEquals(Value(true)))
        end.setColor(value.toUint32());
    _transform = display;
    auto start = ColorTransformObject::make(display->colorTransform());
    // Copying the alpha fields makes start and end equal there, so _init adds no tween for them.
    end.alphaMultiplier = start->value.alphaMultiplier;
    end.alphaOffset = start->value.alphaOffset;
    _init(start, end);
    return true;
}

void TintPlugin::_init(const platform::geom::ColorTransformObjectPtr& start, const ColorTransform& end) {
    _ct = start;
    const auto& fields = ColorTransformObject::fields();
    // One index serves both fields() and _props, so the two lists must keep the same order.
    for (size_t i = fields.size(); i-- > 0;) {
        double from = start->value.*fields[i].member;
        double to = end.*fields[i].member;
        if (from != to) _addTween(Value(_ct), std::string(_props[i]), from, Value(to), "tint", false);
    }
}

void TintPlugin::setRatio(double v) {
    // The base call updates _ct, so it must run before the transform is assigned.
    TweenPlugin::setRatio(v);
    if (_transform) _transform->setColorTransform(_ct->value);
}

} // namespace tween::plugins
