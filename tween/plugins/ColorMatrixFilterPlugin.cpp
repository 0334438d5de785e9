/*
 * Turns brightness, contrast and similar settings, or a ready matrix, into an end matrix and moves
 * a filter's matrix towards it. _onInitTween lets _initFilter choose or add the filter, reads that
 * filter's matrix into _matrix and multiplies the adjustments together one after another. setRatio
 * depends on a fixed order: _matrixTween changes _matrix in place, the filter is given _matrix,
 * and the base class then writes the filter back to the target's list.
 */
#include "tween/plugins/ColorMatrixFilterPlugin.h"

#include "platform/Trace.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "tween/plugins/EndArrayPlugin.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tween::plugins {

using platform::filters::ColorMatrixFilter;
using platform::lang::Array;
using platform::lang::ArrayPtr;
using platform::lang::Value;

// Empty, so _initFilter records no tweens of its own here; the matrix is tweened as an array
// instead.
const std::vector<std::string> ColorMatrixFilterPlugin::_propNames = {};

namespace {
using Rows = std::array<double, 20>;

ArrayPtr toArray(const Rows& m) {
    return Array::make(std::vector<Value>(m.begin(), m.end()));
}

ArrayPtr copyOf(const ArrayPtr& a) {
    return Array::make(a->items());
}

// The operation matrix `a` applied after m (the rows not given keep alpha).
Value applyRows(const Value& m, const Rows& a) {
    // applyMatrix applies its second argument first, so the operation has to be the first one.
    return ColorMatrixFilterPlugin::applyMatrix(Value(toArray(a)), m);
}
} // namespace

// Makes a new array on each call, because the result may become _matrix, which is overwritten in
// place during the tween.
ArrayPtr ColorMatrixFilterPlugin::_idMatrix() {
    static const std::vector<double> identity = ColorMatrixFilter().matrix();
    return Array::make(std::vector<Value>(identity.begin(), identity.end()));
}

bool ColorMatrixFilterPlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    if (value.isNullish()) return false;
    // Only the settings that choose, add or remove the filter go on to _initFilter; the colour
    // settings become a matrix below.
    auto settings = platform::lang::Object::make({{"remove", value.get("remove")},
                                                  {"index", value.get("index")},
                                                  {"addFilter", value.get("addFilter")}});
    auto filter = std::make_shared<ColorMatrixFilter>();
    if (!_initFilter(target, Value(settings), tween, ColorMatrixFilter::staticClassInfo(), filter,
                     _propNames))
        return false;
    // The key is still accepted, but _matrixTween stays null and setRatio does nothing.
    if (!_filter) {
        platform::trace("FILTER NULL! ");
        return true;
    }
    Value matrix = Value(_filter).get("matrix");
    _matrix = matrix.isArray() ? matrix.asArray() : _idMatrix();

    // A matrix given outright wins, and the single adjustments are then not read.
    Value end = value.get("matrix");
    if (!end.isArray()) {
        // With relative on, the adjustments build on the current matrix; otherwise they start from
        // identity. The order of the calls is the order in which they act on a colour, so moving
        // one changes the result.
        end = Value(value.get("relative").looseEquals(Value(true)) ? copyOf(_matrix) : _idMatrix());
        end = setBrightness(end, value.get("brightness").toNumber());
        end = setContrast(end, value.get("contrast").toNumber());
        end = setHue(end, value.get("hue").toNumber());
        end = setSaturation(end, value.get("saturation").toNumber());
        end = setThreshold(end, value.get("threshold").toNumber());
        double colour = value.get("colorize").toNumber();
        if (!std::isnan(colour)) end = colorize(end, colour, value.get("amount").toNumber());
    }
    _matrixTween = std::make_shared<EndArrayPlugin>();
    _matrixTween->_init(_matrix, end.asArray());
    return true;
}

void ColorMatrixFilterPlugin::setRatio(double v) {
    if (!_matrixTween) return;
    _matrixTween->setRatio(v);
    Value(_filter).set("matrix", Value(_matrix));
    FilterPlugin::setRatio(v);
}

// Mixes each colour with its luminance painted in the given colour. Amount 0 gives identity;
// amount 1 with 0xFF0000 puts the luminance in red and leaves green and blue at 0. A NaN amount
// counts as 1.
Value ColorMatrixFilterPlugin::colorize(const Value& m, double color, double amount) {
    if (std::isnan(color)) return m;
    if (std::isnan(amount)) amount = 1;
    // The masks keep the low three bytes, so bits above the red byte have no effect.
    int32_t c = Value(color).toInt32();
    double r = ((c >> 16) & 255) / 255.0;
    double g = ((c >> 8) & 255) / 255.0;
    double b = (c & 255) / 255.0;
    double inv = 1 - amount;
    double ar = amount * r, ag = amount * g, ab = amount * b;
    return applyRows(m, {inv + ar * _lumR,
                         ar * _lumG,
                         ar * _lumB,
                         0,
                         0, //
                         ag * _lumR,
                         inv + ag * _lumG,
                         ag * _lumB,
                         0,
                         0, //
                         ab * _lumR,
                         ab * _lumG,
                         inv + ab * _lumB,
                         0,
                         0, //
                         0,
                         0,
                         0,
                         1,
                         0});
}

// All three colour rows compute 256 * (luminance - n), so n is on the 0 to 255 scale. With n =
// 128, luminance 128 gives 0 and 129 gives 256, which leaves almost no step between black and
// white.
Value ColorMatrixFilterPlugin::setThreshold(const Value& m, double n) {
    if (std::isnan(n)) return m;
    double o = n * -256;
    double r = 256 * _lumR, g = 256 * _lumG, b = 256 * _lumB;
    return applyRows(m, {r, g, b, 0, o, r, g, b, 0, o, r, g, b, 0, o, 0, 0, 0, 1, 0});
}

// Takes degrees. At 0 the sine is 0 and the cosine 1, which leaves identity. Each colour row sums
// to 1 at any angle, so greys keep their level; changed constants must preserve that.
Value ColorMatrixFilterPlugin::setHue(const Value& m, double n) {
    if (std::isnan(n)) return m;
    double a = std::numbers::pi / 180 * n;
    double s = std::sin(a), c = std::cos(a);
    return applyRows(m, {_lumR + c * (1 - _lumR) - s * _lumR,
                         _lumG - c * _lumG - s * _lumG,
                         _lumB - c * _lumB + s * (1 - _lumB),
                         0,
                         0,
                         _lumR - c * _lumR + s * 0.143,
                         _lumG + c * (1 - _lumG) + s * 0.14,
                         _lumB - c * _lumB + s * -0.283,
                         0,
                         0,
                         _lumR - c * _lumR - s * (1 - _lumR),
                         _lumG - c * _lumG + s * _lumG,
                         _lumB + c * (1 - _lumB) + s * _lumB,
                         0,
                         0,
                         0,
                         0,
                         0,
                         1,
                         0});
}

Value ColorMatrixFilterPlugin::setBrightness(const Value& m, double n) {
    if (std::isnan(n)) return m;
    // 1 means no change: 1.5 adds 50 to each colour and 0 takes 100 away.
    double o = n * 100 - 100;
    return applyRows(m, {1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

Value ColorMatrixFilterPlugin::setSaturation(const Value& m, double n) {
    if (std::isnan(n)) return m;
    // Blends between luminance and the colour itself: 1 gives identity, 0 gives grey, and values
    // above 1 push colours further from grey.
    double r = (1 - n) * _lumR, g = (1 - n) * _lumG, b = (1 - n) * _lumB;
    return applyRows(m, {r + n, g, b, 0, 0, r, g + n, b, 0, 0, r, g, b + n, 0, 0, 0, 0, 0, 1, 0});
}

Value ColorMatrixFilterPlugin::setContrast(const Value& m, double n) {
    if (std::isnan(n)) return m;
    double k = n + 0.01;
    // Keeps the middle level 128 in place while the others spread out, apart from the fraction
    // that applyMatrix drops: n = 2 gives k = 2.01 and an offset of -129.28, used as -129.
    double o = (1 - k) * 128;
    return applyRows(m, {k, 0, 0, 0, o, 0, k, 0, 0, o, 0, 0, k, 0, o, 0, 0, 0, 1, 0});
}

Value ColorMatrixFilterPlugin::applyMatrix(const Value& m, const Value& m2) {
    if (!m.isArray() || !m2.isArray()) return m2;
    const Array& a = *m.asArray();
    const Array& b = *m2.asArray();
    auto at = [](const Array& x, int r, int c) { return x.get(static_cast<uint32_t>(r * 5 + c)).toNumber(); };
    Rows t{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Only the fifth column adds the outer matrix's own offset, after the inner offset has
            // been scaled. If the inner matrix adds 50 to red and the outer doubles red and takes
            // 10 away, the result is 2 * 50 - 10 = 90.
            double e = c == 4 ? static_cast<double>(a.get(static_cast<uint32_t>(r * 5 + 4)).toInt32()) : 0;
            t[static_cast<size_t>(r * 5 + c)] = at(a, r, 0) * at(b, 0, c) + at(a, r, 1) * at(b, 1, c) +
                                                at(a, r, 2) * at(b, 2, c) + at(a, r, 3) * at(b, 3, c) + e;
        }
    }
    return Value(toArray(t));
}

} // namespace tween::plugins
