/*
 * Declares a builder whose setters write into one shared settings object and return the builder
 * itself, so calls can be chained. Short setters are defined inline and go through prop, while the
 * others are defined in the source file and end in _set. Because keys are overwritten, the last
 * call for a key decides its value. Chaining returns a plain reference that keeps nothing alive,
 * so the pointer from make has to be held for as long as the builder is used.
 */
#pragma once

#include "platform/display/Forward.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/lang/Value.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace tween::motionPaths {
// A forward declaration is enough, since the class appears here only inside a shared_ptr
// parameter.
class MotionPath;
}

namespace tween::data {

// Builds the settings object of a tween through named, chainable setters. A
// tween given the builder uses its `vars`, the very object the setters keep
// writing to. Setters of features carried out by a plugin warn on the trace
// output when that plugin is not activated, and store the value either way.
//
// A null argument that a setter would have to read a member of (a null builder
// for startAt, null props for transformAroundPoint, ...) makes the setter write
// nothing.
class FullTweenVars : public platform::lang::NativeObject {
  public:
    using Value = platform::lang::Value;
    static constexpr double version = 12;
    // The default for optional numbers where zero is a real value. NaN never equals itself, so
    // test for it with std::isnan and not with ==.
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // Where the plugin warning sends the reader.
    static constexpr std::string_view kActivationHelp = "tween/plugins/TweenPlugin.h";

    // Copies the enumerable keys of `vars` (shallow) into a new settings object.
    explicit FullTweenVars(const Value& vars = Value::null());
    // Gives the builder shared ownership from the start, which startAt needs because it takes a
    // shared_ptr.
    static std::shared_ptr<FullTweenVars> make(const Value& vars = Value::null()) {
        return std::make_shared<FullTweenVars>(vars);
    }

    // Returns one shared instance that is filled by registerClass; before that it has a name and a
    // parent but no members of its own.
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The settings object itself, never a copy.
    Value vars() const { return Value(_vars); }
    // A constant marker, also readable by name once registerClass has run, by which code holding
    // an untyped value can recognise a builder.
    bool _isGSVars() const { return true; }

    // The one writer: a null value deletes the key; with requirePlugin, a key
    // that no activated plugin handles is warned about.
    FullTweenVars& _set(std::string_view property, const Value& value, bool requirePlugin = false);
    // An end value, absolute, or relative as "+=" / "-=" text.
    FullTweenVars& prop(std::string_view property, double value, bool relative = false);

    // A null value deletes the key, as with the other setters here that take a Value.
    FullTweenVars& data(const Value& data);
    FullTweenVars& delay(double delay);
    FullTweenVars& immediateRender(bool value);
    FullTweenVars& onCompleteListener(const Value& func);
    FullTweenVars& onReverseCompleteListener(const Value& func);
    FullTweenVars& onStartListener(const Value& func);
    FullTweenVars& onUpdateListener(const Value& func);
    FullTweenVars& overwrite(const Value& value);
    FullTweenVars& paused(bool value);
    // An integer, unlike the delay between repeats, which may be fractional.
    FullTweenVars& repeat(int32_t value);
    FullTweenVars& repeatDelay(double value);
    FullTweenVars& reversed(bool value);
    FullTweenVars& runBackwards(bool value);
    FullTweenVars& timeScale(double value);
    FullTweenVars& useFrames(bool value);
    FullTweenVars& yoyo(bool value);

    // Leaving params out is not neutral: it deletes a parameter list stored by an earlier call for
    // the same event.
    FullTweenVars& onComplete(const Value& func, const Value& params = Value::null());
    FullTweenVars& onRepeat(const Value& func, const Value& params = Value::null());
    FullTweenVars& onReverseComplete(const Value& func, const Value& params = Value::null());
    FullTweenVars& onStart(const Value& func, const Value& params = Value::null());
    FullTweenVars& onUpdate(const Value& func, const Value& params = Value::null());
    // The second argument is stored under "easeParams" and follows the same rule as the callback
    // parameters.
    FullTweenVars& ease(const Value& ease, const Value& easeParams = Value::null());

    // With relative set, the value is an amount to add to the start value: x(-20, true) stores
    // "-=20", while x(-20) makes -20 the end value.
    FullTweenVars& x(double value, bool relative = false) { return prop("x", value, relative); }
    FullTweenVars& y(double value, bool relative = false) { return prop("y", value, relative); }
    FullTweenVars& rotation(double value, bool relative = false) { return prop("rotation", value, relative); }
    FullTweenVars& width(double value, bool relative = false) { return prop("width", value, relative); }
    FullTweenVars& height(double value, bool relative = false) { return prop("height", value, relative); }
    FullTweenVars& scaleX(double value, bool relative = false) { return prop("scaleX", value, relative); }
    FullTweenVars& scaleY(double value, bool relative = false) { return prop("scaleY", value, relative); }
    // Writes two keys, so a later scaleX call overrides only the horizontal half.
    FullTweenVars& scale(double value, bool relative = false);
    FullTweenVars& move(double x, double y, bool relative = false);

    // This group, down to volume, stores the argument unchanged and warns when no plugin of that
    // name is active.
    FullTweenVars& autoAlpha(double alpha);
    FullTweenVars& bezier(const Value& values);
    FullTweenVars& bezierThrough(const Value& values);
    FullTweenVars& endArray(const Value& values);
    FullTweenVars& frameBackward(int32_t frame);
    FullTweenVars& frameForward(int32_t frame);
    FullTweenVars& frameLabel(const Value& label);
    FullTweenVars& hexColors(const Value& values);
    FullTweenVars& physicsProps(const Value& values);
    FullTweenVars& quaternions(const Value& values);
    // Called without an argument it stores true.
    FullTweenVars& removeTint(bool remove = true);
    FullTweenVars& roundProps(const Value& propertyNames);
    FullTweenVars& scrollRect(const Value& props);
    FullTweenVars& throwProps(const Value& props);
    FullTweenVars& tint(uint32_t color);
    FullTweenVars& transformAroundCenter(const Value& props);
    FullTweenVars& transformMatrix(const Value& properties);
    FullTweenVars& visible(bool value);
    FullTweenVars& volume(double volume);

    // Shares the other builder's settings object and does not copy it; a null pointer leaves an
    // earlier startAt in place.
    FullTweenVars& startAt(const std::shared_ptr<FullTweenVars>& vars);
    FullTweenVars& orientToBezier(const Value& values = Value::null());
    // A relative value is stored as plain text without "+=", unlike those written by prop.
    FullTweenVars& frame(int32_t value, bool relative = false);
    FullTweenVars& shortRotation(const Value& values);
    // When params is given, props is modified: it gains a "params" member.
    FullTweenVars& dynamicProps(const Value& props, const Value& params = Value::null());
    // Writes the point into props, so pass an object that may be changed.
    FullTweenVars& transformAroundPoint(const Value& point, const Value& props);

    // An index of -1, as in the other filter setters, means that no index is stored.
    FullTweenVars& bevelFilter(double distance = 4, double angle = 45, uint32_t highlightColor = 16777215,
                               double highlightAlpha = 0.5, uint32_t shadowColor = 0,
                               double shadowAlpha = 0.5, double blurX = 4, double blurY = 4,
                               double strength = 1, int32_t quality = 2, bool remove = false,
                               bool addFilter = false, int32_t index = -1);
    FullTweenVars& blurFilter(double blurX, double blurY, int32_t quality = 2, bool remove = false,
                              bool addFilter = false, int32_t index = -1);
    // The path is held through shared ownership, so it lives at least as long as the settings that
    // refer to it.
    FullTweenVars& circlePath2D(const std::shared_ptr<motionPaths::MotionPath>& path, double startAngle,
                                double endAngle, bool autoRotate = false,
                                const Value& direction = "clockwise", uint32_t extraRevolutions = 0,
                                double rotationOffset = 0, bool useRadians = false);
    // 16777215 is 0xFFFFFF, the color the setter treats as no colorizing; amount is then ignored.
    // The threshold is likewise left out at its default of -1.
    FullTweenVars& colorMatrixFilter(uint32_t colorize = 16777215, double amount = 1, double saturation = 1,
                                     double contrast = 1, double brightness = 1, double hue = 0,
                                     double threshold = -1, bool remove = false, bool addFilter = false,
                                     int32_t index = -1);
    // The tint is a double and not an unsigned integer so that NaN can mean no tint, which leaves
    // black (0) usable as a color. Arguments left at NaN produce no key.
    FullTweenVars& colorTransform(double tint = NaN, double tintAmount = NaN, double exposure = NaN,
                                  double brightness = NaN, double redMultiplier = NaN,
                                  double greenMultiplier = NaN, double blueMultiplier = NaN,
                                  double alphaMultiplier = NaN, double redOffset = NaN,
                                  double greenOffset = NaN, double blueOffset = NaN,
                                  double alphaOffset = NaN);
    FullTweenVars& dropShadowFilter(double distance = 4, double blurX = 4, double blurY = 4, double alpha = 1,
                                    double angle = 45, uint32_t color = 0, double strength = 2,
                                    bool inner = false, bool knockout = false, bool hideObject = false,
                                    uint32_t quality = 2, bool remove = false, bool addFilter = false,
                                    int32_t index = -1);
    FullTweenVars& glowFilter(double blurX = 10, double blurY = 10, uint32_t color = 16777215,
                              double alpha = 1, double strength = 2, bool inner = false,
                              bool knockout = false, uint32_t quality = 2, bool remove = false,
                              bool addFilter = false, int32_t index = -1);
    FullTweenVars& motionBlur(double strength = 1, bool fastMode = false, int32_t quality = 2,
                              int32_t padding = 10);
    FullTweenVars& physics2D(double velocity, double angle, double acceleration = 0,
                             double accelerationAngle = 90, double friction = 0);
    // A side left at NaN is not stored, so one dimension can be set alone.
    FullTweenVars& setSize(double width = NaN, double height = NaN);
    FullTweenVars& soundTransform(double volume = 1, double pan = 0, double leftToLeft = 1,
                                  double leftToRight = 0, double rightToLeft = 0, double rightToRight = 1);
    // Leaving after out stores the quality the stage has at the moment of this call, which
    // requires a stage.
    FullTweenVars& stageQuality(const std::shared_ptr<platform::display::Stage>& stage,
                                const Value& during = "medium", const Value& after = Value::null());

  private:
    // Writes two keys, the given one and the same name with "Params" appended, so the key must be
    // the bare event name.
    FullTweenVars& callback(std::string_view key, const Value& func, const Value& params);

    // Created in the constructor and not replaced by any setter, so a Value taken from vars()
    // early on keeps seeing later changes.
    platform::lang::ObjectPtr _vars;
};

using FullTweenVarsPtr = std::shared_ptr<FullTweenVars>;

} // namespace tween::data
