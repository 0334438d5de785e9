/*
 * Turns typed setter calls into keys of one settings object. Nearly all writes end in _set, which
 * stores or deletes a key and, on request, checks that a plugin is registered under that name.
 * Simple setters pass their value straight on, prop encodes relative numbers as text, callback
 * writes a function together with its parameter list, and the filter and plugin setters first
 * gather their arguments into a nested object. Each such object is built anew, so a second call to
 * the same setter replaces the earlier settings and does not merge with them.
 */
#include "tween/data/FullTweenVars.h"

#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "tween/BasicTween.h"
#include "tween/core/NameSet.h"
#include "tween/core/TweenValue.h"
#include "tween/motionPaths/MotionPath.h"

namespace tween::data {

using platform::lang::Object;
using platform::lang::ObjectPtr;
using Vars = FullTweenVars;

namespace {
// Members are added in the order given.
ObjectPtr record(std::initializer_list<std::pair<std::string, platform::lang::Value>> members) {
    return Object::make(members);
}
// A negative index means none was given, so the key is left out entirely and a reader can tell
// that apart from index 0.
void addIndex(const ObjectPtr& o, int32_t index) {
    if (index >= 0) o->set("index", index);
}
} // namespace

// Keys are copied straight into the object and not through _set, so copying gives no plugin
// warnings. Nested objects are not cloned here.
FullTweenVars::FullTweenVars(const Value& vars) : _vars(Object::make()) {
    if (vars.isNullish()) return;
    core::NameSet keys = core::NameSet::keysOf(vars);
    for (const auto& p : keys.names())
        _vars->set(p, vars.get(p));
}

platform::lang::ClassInfo& FullTweenVars::staticClassInfo() {
    // Built on the first call and linked to the parent's class info, so the order in which static
    // objects are initialised does not matter.
    static platform::lang::ClassInfo info("tween.data::FullTweenVars", &NativeObject::staticClassInfo());
    return info;
}

void FullTweenVars::registerClass() {
    auto& info = staticClassInfo();
    // Only getters are registered, because settings are meant to be changed through the setters.
    // The factory takes no arguments and so starts with empty settings.
    info.property<Vars>("vars", &Vars::vars).property<Vars>("_isGSVars", &Vars::_isGSVars);
    info.setFactory([] { return std::make_shared<Vars>(); });
}

// Deleting on null lets a setter that takes a Value also undo itself: data(null) removes "data"
// again. The key is replaced if it already exists.
Vars& FullTweenVars::_set(std::string_view property, const Value& value, bool requirePlugin) {
    if (value.isNullish())
        _vars->remove(property);
    else
        _vars->set(property, value);
    // The check runs after the write and looks at the plugins registered at this moment, so a
    // plugin activated later still draws the warning. It also runs when the key has just been
    // deleted.
    if (requirePlugin && !BasicTween::_plugins.contains(property)) {
        platform::trace("WARNING: you must activate() the " + std::string(property) +
                        " plugin in order for the feature to work in FullTween. See " +
                        std::string(kActivationHelp) + " for details.");
    }
    return *this;
}

// A relative number moves its sign into the operator: 20 is stored as "+=20" and -20 as "-=20",
// not as "+=-20". TweenValue::relativeAmount then drops the "=" and reads 20 or -20. An absolute
// value stays a number.
Vars& FullTweenVars::prop(std::string_view property, double value, bool relative) {
    if (!relative) return _set(property, Value(value));
    return _set(property,
                Value(value < 0 ? "-=" + Value(-value).toString() : "+=" + Value(value).toString()));
}

// From here to yoyo the keys belong to the tween itself, so no plugin is checked. Setters taking a
// Value delete their key on null, while those taking a bool or number store what they get:
// paused(false) leaves an explicit false.
Vars& FullTweenVars::data(const Value& v) {
    return _set("data", v);
}
Vars& FullTweenVars::delay(double v) {
    return _set("delay", Value(v));
}
Vars& FullTweenVars::immediateRender(bool v) {
    return _set("immediateRender", Value(v));
}
Vars& FullTweenVars::onCompleteListener(const Value& f) {
    return _set("onCompleteListener", f);
}
Vars& FullTweenVars::onReverseCompleteListener(const Value& f) {
    return _set("onReverseCompleteListener", f);
}
Vars& FullTweenVars::onStartListener(const Value& f) {
    return _set("onStartListener", f);
}
Vars& FullTweenVars::onUpdateListener(const Value& f) {
    return _set("onUpdateListener", f);
}
Vars& FullTweenVars::overwrite(const Value& v) {
    return _set("overwrite", v);
}
Vars& FullTweenVars::paused(bool v) {
    return _set("paused", Value(v));
}
Vars& FullTweenVars::repeat(int32_t v) {
    return _set("repeat", Value(v));
}
Vars& FullTweenVars::repeatDelay(double v) {
    return _set("repeatDelay", Value(v));
}
Vars& FullTweenVars::reversed(bool v) {
    return _set("reversed", Value(v));
}
Vars& FullTweenVars::runBackwards(bool v) {
    return _set("runBackwards", Value(v));
}
Vars& FullTweenVars::timeScale(double v) {
    return _set("timeScale", Value(v));
}
Vars& FullTweenVars::useFrames(bool v) {
    return _set("useFrames", Value(v));
}
Vars& FullTweenVars::yoyo(bool v) {
    return _set("yoyo", Value(v));
}

// The parameter list first, then the function, each through _set.
Vars& FullTweenVars::callback(std::string_view key, const Value& func, const Value& params) {
    // Writing the parameters even when they are null clears a list left by an earlier call:
    // onComplete(f, list) followed by onComplete(g) removes "onCompleteParams", so g is not paired
    // with the old list.
    _set(std::string(key) + "Params", params);
    return _set(key, func);
}

Vars& FullTweenVars::onComplete(const Value& f, const Value& params) {
    return callback("onComplete", f, params);
}
Vars& FullTweenVars::onRepeat(const Value& f, const Value& params) {
    return callback("onRepeat", f, params);
}
Vars& FullTweenVars::onReverseComplete(const Value& f, const Value& params) {
    return callback("onReverseComplete", f, params);
}
Vars& FullTweenVars::onStart(const Value& f, const Value& params) {
    return callback("onStart", f, params);
}
Vars& FullTweenVars::onUpdate(const Value& f, const Value& params) {
    return callback("onUpdate", f, params);
}
// An ease has the same shape as a callback, a function plus optional extra arguments, so it shares
// the helper and its arguments land in "easeParams".
Vars& FullTweenVars::ease(const Value& e, const Value& params) {
    return callback("ease", e, params);
}

// There is no "scale" key; both axes are written. scale(0.5, true) stores "+=0.5" under scaleX and
// scaleY, so each axis changes from its own start value.
Vars& FullTweenVars::scale(double value, bool relative) {
    prop("scaleX", value, relative);
    return prop("scaleY", value, relative);
}
// Replaces whatever x and y held before, and relative applies to both.
Vars& FullTweenVars::move(double xValue, double yValue, bool relative) {
    prop("x", xValue, relative);
    return prop("y", yValue, relative);
}

// From here to volume each setter stores its argument under its own name and asks for the plugin
// check, since the feature is carried out by a plugin.
Vars& FullTweenVars::autoAlpha(double v) {
    return _set("autoAlpha", Value(v), true);
}
Vars& FullTweenVars::bezier(const Value& v) {
    return _set("bezier", v, true);
}
Vars& FullTweenVars::bezierThrough(const Value& v) {
    return _set("bezierThrough", v, true);
}
Vars& FullTweenVars::endArray(const Value& v) {
    return _set("endArray", v, true);
}
Vars& FullTweenVars::frameBackward(int32_t v) {
    return _set("frameBackward", Value(v), true);
}
Vars& FullTweenVars::frameForward(int32_t v) {
    return _set("frameForward", Value(v), true);
}
Vars& FullTweenVars::frameLabel(const Value& v) {
    return _set("frameLabel", v, true);
}
Vars& FullTweenVars::hexColors(const Value& v) {
    return _set("hexColors", v, true);
}
Vars& FullTweenVars::physicsProps(const Value& v) {
    return _set("physicsProps", v, true);
}
Vars& FullTweenVars::quaternions(const Value& v) {
    return _set("quaternions", v, true);
}
// Passing false stores false and does not delete the key.
Vars& FullTweenVars::removeTint(bool v) {
    return _set("removeTint", Value(v), true);
}
Vars& FullTweenVars::roundProps(const Value& v) {
    return _set("roundProps", v, true);
}
Vars& FullTweenVars::scrollRect(const Value& v) {
    return _set("scrollRect", v, true);
}
Vars& FullTweenVars::throwProps(const Value& v) {
    return _set("throwProps", v, true);
}
// Every color is stored, black (0) included, so this setter cannot clear a tint; a null value
// through _set does.
Vars& FullTweenVars::tint(uint32_t v) {
    return _set("tint", Value(v), true);
}
Vars& FullTweenVars::transformAroundCenter(const Value& v) {
    return _set("transformAroundCenter", v, true);
}
Vars& FullTweenVars::transformMatrix(const Value& v) {
    return _set("transformMatrix", v, true);
}
Vars& FullTweenVars::visible(bool v) {
    return _set("visible", Value(v), true);
}
Vars& FullTweenVars::volume(double v) {
    return _set("volume", Value(v), true);
}

Vars& FullTweenVars::startAt(const std::shared_ptr<FullTweenVars>& other) {
    if (!other) return *this;
    // The other builder's live object is stored, so setters called on it afterwards still change
    // what startAt refers to.
    return _set("startAt", other->vars());
}

Vars& FullTweenVars::orientToBezier(const Value& values) {
    // Null is turned into true here because _set would otherwise delete the key; calling the
    // setter without arguments therefore switches the feature on.
    return _set("orientToBezier", values.isNullish() ? Value(true) : values);
}

Vars& FullTweenVars::frame(int32_t value, bool relative) {
    // A relative frame is marked by its type alone: 5 is stored as the text "5" when relative and
    // as the number 5 when absolute. TweenValue::change makes the same distinction, giving 5 for
    // the text and, from a start of 10, -5 for the number.
    return _set("frame", relative ? Value(Value(value).toString()) : Value(value), true);
}

Vars& FullTweenVars::shortRotation(const Value& values) {
    // A bare number is shorthand for the rotation property: 270 is stored as an object whose
    // rotation is 270. Other values are passed on as they are, and null deletes the key.
    if (core::TweenValue::isNumber(values))
        return _set("shortRotation", Value(record({{"rotation", values}})), true);
    return _set("shortRotation", values, true);
}

// With params given, they are written into the caller's own props object under "params", so that
// object changes too. Without props there is nowhere to put them and an earlier "dynamicProps"
// stays; when both are null, _set deletes the key.
Vars& FullTweenVars::dynamicProps(const Value& props, const Value& params) {
    if (!params.isNullish()) {
        if (props.isNullish()) return *this;
        props.set("params", params);
    }
    return _set("dynamicProps", props, true);
}

Vars& FullTweenVars::transformAroundPoint(const Value& point, const Value& props) {
    // Returning early keeps an earlier setting, where passing null on to _set would delete it.
    if (props.isNullish()) return *this;
    // The point is added to the caller's object, replacing any "point" it already had, so sharing
    // one props object between tweens shares the point as well.
    props.set("point", point);
    return _set("transformAroundPoint", props, true);
}

Vars& FullTweenVars::bevelFilter(double distance, double angle, uint32_t highlightColor,
                                 double highlightAlpha, uint32_t shadowColor, double shadowAlpha,
                                 double blurX, double blurY, double strength, int32_t quality, bool remove,
                                 bool addFilter, int32_t index) {
    auto o = record({{"distance", distance},
                     {"angle", angle},
                     {"highlightColor", highlightColor},
                     {"highlightAlpha", highlightAlpha},
                     {"shadowColor", shadowColor},
                     {"shadowAlpha", shadowAlpha},
                     {"blurX", blurX},
                     {"blurY", blurY},
                     {"strength", strength},
                     {"quality", quality},
                     {"addFilter", addFilter},
                     {"remove", remove}});
    // Added after the fixed members and only when it is zero or more; the other filters with an
    // index do the same.
    addIndex(o, index);
    return _set("bevelFilter", Value(o), true);
}

Vars& FullTweenVars::blurFilter(double blurX, double blurY, int32_t quality, bool remove, bool addFilter,
                                int32_t index) {
    // Both flags are stored even when false, so a reader finds the same members whatever the
    // caller passed.
    auto o = record({{"blurX", blurX},
                     {"blurY", blurY},
                     {"quality", quality},
                     {"addFilter", addFilter},
                     {"remove", remove}});
    addIndex(o, index);
    return _set("blurFilter", Value(o), true);
}

Vars& FullTweenVars::circlePath2D(const std::shared_ptr<motionPaths::MotionPath>& path, double startAngle,
                                  double endAngle, bool autoRotate, const Value& direction,
                                  uint32_t extraRevolutions, double rotationOffset, bool useRadians) {
    // A missing path does not stop the write: the member is stored as null next to the angles and
    // options.
    auto o = record({{"path", path ? Value(path) : Value::null()},
                     {"startAngle", startAngle},
                     {"endAngle", endAngle},
                     {"autoRotate", autoRotate},
                     {"direction", direction},
                     {"extraRevolutions", extraRevolutions},
                     {"rotationOffset", rotationOffset},
                     {"useRadians", useRadians}});
    return _set("circlePath2D", Value(o), true);
}

Vars& FullTweenVars::colorMatrixFilter(uint32_t colorize, double amount, double saturation, double contrast,
                                       double brightness, double hue, double threshold, bool remove,
                                       bool addFilter, int32_t index) {
    auto o = record({{"saturation", saturation},
                     {"contrast", contrast},
                     {"brightness", brightness},
                     {"hue", hue},
                     {"addFilter", addFilter},
                     {"remove", remove}});
    // White stands for no colorizing, and amount has meaning only together with a color, so both
    // are left out. An amount of 0.5 passed with the default color is therefore dropped.
    if (colorize != 0xFFFFFF) {
        o->set("colorize", colorize);
        o->set("amount", amount);
    }
    // The default of -1 leaves the key out, and so does NaN, because the comparison is then false.
    // Zero is stored.
    if (threshold > -1) o->set("threshold", threshold);
    addIndex(o, index);
    return _set("colorMatrixFilter", Value(o), true);
}

// NaN marks an argument as not given. All twelve members are stored first and those that are NaN
// are then removed, so colorTransform(0xFF0000, 0.5) leaves only tint and tintAmount.
Vars& FullTweenVars::colorTransform(double tint, double tintAmount, double exposure, double brightness,
                                    double redMultiplier, double greenMultiplier, double blueMultiplier,
                                    double alphaMultiplier, double redOffset, double greenOffset,
                                    double blueOffset, double alphaOffset) {
    auto o = record({{"tint", tint},
                     {"tintAmount", std::isnan(tint) ? NaN : tintAmount},
                     {"exposure", exposure},
                     {"brightness", brightness},
                     {"redMultiplier", redMultiplier},
                     {"greenMultiplier", greenMultiplier},
                     {"blueMultiplier", blueMultiplier},
                     {"alphaMultiplier", alphaMultiplier},
                     {"redOffset", redOffset},
                     {"greenOffset", greenOffset},
                     {"blueOffset", blueOffset},
                     {"alphaOffset", alphaOffset}});
    // The names are collected before the loop, so removing members does not disturb the iteration.
    core::NameSet keys = core::NameSet::keysOf(Value(o));
    for (const auto& p : keys.names())
        if (std::isnan(o->get(p).toNumber())) o->remove(p);
    return _set("colorTransform", Value(o), true);
}

Vars& FullTweenVars::dropShadowFilter(double distance, double blurX, double blurY, double alpha, double angle,
                                      uint32_t color, double strength, bool inner, bool knockout,
                                      bool hideObject, uint32_t quality, bool remove, bool addFilter,
                                      int32_t index) {
    // Inner, knockout and hideObject are always stored, false included; only index can be absent.
    auto o = record({{"distance", distance},
                     {"blurX", blurX},
                     {"blurY", blurY},
                     {"alpha", alpha},
                     {"angle", angle},
                     {"color", color},
                     {"strength", strength},
                     {"inner", inner},
                     {"knockout", knockout},
                     {"hideObject", hideObject},
                     {"quality", quality},
                     {"addFilter", addFilter},
                     {"remove", remove}});
    addIndex(o, index);
    return _set("dropShadowFilter", Value(o), true);
}

Vars& FullTweenVars::glowFilter(double blurX, double blurY, uint32_t color, double alpha, double strength,
                                bool inner, bool knockout, uint32_t quality, bool remove, bool addFilter,
                                int32_t index) {
    // Has the drop shadow's members except distance, angle and hideObject.
    auto o = record({{"blurX", blurX},
                     {"blurY", blurY},
                     {"color", color},
                     {"alpha", alpha},
                     {"strength", strength},
                     {"inner", inner},
                     {"knockout", knockout},
                     {"quality", quality},
                     {"addFilter", addFilter},
                     {"remove", remove}});
    addIndex(o, index);
    return _set("glowFilter", Value(o), true);
}

Vars& FullTweenVars::motionBlur(double strength, bool fastMode, int32_t quality, int32_t padding) {
    auto o =
        record({{"strength", strength}, {"fastMode", fastMode}, {"quality", quality}, {"padding", padding}});
    return _set("motionBlur", Value(o), true);
}

Vars& FullTweenVars::physics2D(double velocity, double angle, double acceleration, double accelerationAngle,
                               double friction) {
    // The values are stored as given, with no unit conversion or range check.
    auto o = record({{"velocity", velocity},
                     {"angle", angle},
                     {"acceleration", acceleration},
                     {"accelerationAngle", accelerationAngle},
                     {"friction", friction}});
    return _set("physics2D", Value(o), true);
}

// Each side is optional: setSize(NaN, 50) stores only a height. With both left out, an empty
// object is still stored and replaces any earlier size.
Vars& FullTweenVars::setSize(double widthValue, double heightValue) {
    auto o = Object::make();
    if (!std::isnan(widthValue)) o->set("width", widthValue);
    if (!std::isnan(heightValue)) o->set("height", heightValue);
    return _set("setSize", Value(o), true);
}

Vars& FullTweenVars::soundTransform(double volumeValue, double pan, double leftToLeft, double leftToRight,
                                    double rightToLeft, double rightToRight) {
    // The volume goes inside this object, separate from the top-level key that volume() writes;
    // setting one leaves the other alone.
    auto o = record({{"volume", volumeValue},
                     {"pan", pan},
                     {"leftToLeft", leftToLeft},
                     {"leftToRight", leftToRight},
                     {"rightToLeft", rightToLeft},
                     {"rightToRight", rightToRight}});
    return _set("soundTransform", Value(o), true);
}

Vars& FullTweenVars::stageQuality(const std::shared_ptr<platform::display::Stage>& stage, const Value& during,
                                  const Value& after) {
    Value afterValue = after;
    // Without an explicit value to return to, the stage's quality is read now, at the time of the
    // call and not when the tween runs. If there is no stage either, nothing is written.
    if (afterValue.isNullish()) {
        if (!stage) return *this;
        afterValue = Value(stage->quality());
    }
    auto o =
        record({{"stage", stage ? Value(stage) : Value::null()}, {"during", during}, {"after", afterValue}});
    return _set("stageQuality", Value(o), true);
}

} // namespace tween::data
