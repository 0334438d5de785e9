/*
 * Moves properties of a target along chains of quadratic curves. _init collects a list of values
 * per property, starting with the current one, and parseBeziers turns each list into segments of
 * start, control and end. On each step setRatio evaluates the curves, writes the values and, when
 * orientation is on, calls orient to turn the target. Curves, names and settings belong to one
 * target, so _init must run before setRatio.
 */
#include "tween/plugins/BezierPlugin.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "tween/BasicTween.h"
#include "tween/core/TweenValue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween::plugins {

using core::PropertyRef;
using core::TweenValue;
using platform::lang::Array;
using platform::lang::ArrayPtr;
using platform::lang::Object;

const double BezierPlugin::RAD2DEG = 180 / std::numbers::pi;

namespace {
// A point's value for a property: a number as it is, anything else relative to the start.
double pointValue(const platform::lang::Value& v, double start) {
    return TweenValue::isNumber(v) ? v.asNumber() : start + TweenValue::relativeAmount(v);
}
int32_t toInt32(double v) {
    return platform::lang::Value(v).toInt32();
}
} // namespace

BezierPlugin::BezierPlugin() : TweenPlugin("bezier"), _future(Object::make()) {
    // Drops the last name left by the base constructor; _init appends the properties it finds in
    // the points.
    _overwriteProps.pop_back();
}

bool BezierPlugin::_onInitTween(const Value& target, const Value& value, BasicTween& tween) {
    if (!value.isArray()) return false;
    // With through false, inner points pull the curve towards them instead of lying on it.
    _init(target, tween, value.asArray(), false);
    return true;
}

// The target is the one being prepared, so a tween of a list of targets gives
// each its own curves.
void BezierPlugin::_init(const Value& target, BasicTween& tween, const ArrayPtr& beziers, bool through) {
    _target = target;
    Value vars = tween.vars;
    Value orientSetting = vars.get("orientToBezier");
    if (orientSetting.looseEquals(Value(true))) {
        // An entry lists the x, y and rotation property names, the degrees to add and the
        // look-ahead.
        _orientData = Array::make({Value(Array::make({"x", "y", "rotation", 0, 0.01}))});
        _orient = true;
    } else if (orientSetting.isArray()) {
        _orientData = orientSetting.asArray();
        _orient = true;
    }

    // props and funcs run in parallel by index, so an entry added to one needs its partner in the
    // other.
    Named<std::vector<double>> props;
    std::vector<bool> funcs;
    for (const Value& point : beziers->items()) {
        NameSet keys = NameSet::keysOf(point);
        for (const auto& p : keys.names()) {
            PropertyRef ref(_target, p);
            // The current value opens each sequence. A point lacking a property adds nothing to
            // it: points {x:1, y:2} and {x:3} give x three values and y two.
            double start = PropertyRef::readStart(_target, p).toNumber();
            auto it = std::find_if(props.begin(), props.end(), [&](const auto& e) { return e.first == p; });
            if (it == props.end()) {
                props.emplace_back(p, std::vector<double>{start});
                funcs.push_back(ref.isFunction());
                it = props.end() - 1;
            } else {
                funcs[static_cast<size_t>(it - props.begin())] = ref.isFunction();
            }
            it->second.push_back(pointValue(point.get(p), start));
        }
    }
    for (auto& [p, sequence] : props) {
        _overwriteProps.push_back(p);
        // A property also given as a plain tween value uses that value as its last point. The
        // ordinary tween of it is then killed and the name removed from vars, or both would write
        // the same property.
        Value end = vars.get(p);
        if (end.isNullish()) continue;
        sequence.push_back(pointValue(end, sequence.front()));
        auto lookup = Object::make({{"_tempKill", true}});
        lookup->set(p, true);
        tween._kill(Value(lookup), _target);
        if (vars.isObject()) vars.asObject()->remove(p);
    }
    auto segments = parseBeziers(props, through);
    _beziers.clear();
    // funcs[i] matches segments[i] because parseBeziers returns one entry per property in the
    // order given, even when it has no segments.
    for (size_t i = 0; i < segments.size(); ++i)
        _beziers.push_back(Curve{segments[i].first, std::move(segments[i].second), funcs[i],
                                 PropertyRef(_target, segments[i].first)});
}

BezierPlugin::Named<std::vector<BezierPlugin::Segment>>
BezierPlugin::parseBeziers(const Named<std::vector<double>>& props, bool through) {
    Named<std::vector<Segment>> all;
    for (const auto& [p, b] : props) {
        std::vector<Segment> a;
        size_t l = b.size();
        if (through) {
            if (l > 2) {
                // The curve passes through the points. Values 0, 10, 30 give a first control of 10
                // + 30 / -4 = 2.5.
                a.push_back({b[0], b[1] + (b[2] - b[0]) / -4, b[1]});
                // Each control mirrors the previous one about the shared point, which keeps the
                // slope continuous. For 0, 10, 30 the second control is 10 + (10 - 2.5) = 17.5.
                for (size_t i = 1; i < l - 1; ++i)
                    a.push_back({b[i], b[i] + (b[i] - a[i - 1][1]), b[i + 1]});
            } else if (l == 2) {
                a.push_back({b[0], (b[0] + b[1]) / 2, b[1]});
            }
        } else if (l > 3) {
            // Inner points act as controls and neighbouring segments join midway between them: 0,
            // 10, 20, 40 become {0, 10, 15} and {15, 20, 40}.
            a.push_back({b[0], b[1], (b[1] + b[2]) / 2});
            for (size_t i = 2; i < l - 2; ++i)
                a.push_back({a[i - 2][2], b[i], (b[i] + b[i + 1]) / 2});
            a.push_back({a.back()[2], b[l - 2], b[l - 1]});
        } else if (l == 3) {
            a.push_back({b[0], b[1], b[2]});
        } else if (l == 2) {
            // The control sits halfway, which makes the segment a straight line run at even speed.
            a.push_back({b[0], (b[0] + b[1]) / 2, b[1]});
        }
        all.emplace_back(p, std::move(a));
    }
    return all;
}

bool BezierPlugin::_kill(const NameSet& lookup) {
    std::erase_if(_beziers, [&](const Curve& c) { return lookup.has(c.name); });
    return TweenPlugin::_kill(lookup);
}

void BezierPlugin::_roundProps(const NameSet& lookup, bool value) {
    // _round is one flag for the plugin, so a single matching name switches rounding for all
    // curves.
    for (size_t i = _overwriteProps.size(); i-- > 0;)
        if (lookup.has("bezier") || lookup.has("bezierThrough") || lookup.has(_overwriteProps[i]))
            _round = value;
}

// Needs at least one segment. With {0, 2.5, 10} and {10, 17.5, 30}, v = 0.75 selects i = 1 and t =
// 0.5, giving 10 + 0.5 * (7.5 + 10) = 18.75.
double BezierPlugin::valueAt(const std::vector<Segment>& segments, double v) {
    int32_t n = toInt32(static_cast<double>(segments.size()));
    // Ratios outside 0..1 stay on the first or last segment with t beyond its range, so an ease
    // that overshoots carries on past the ends.
    int32_t i = v < 0 ? 0 : v >= 1 ? n - 1 : toInt32(n * v);
    double t = (v - i * (1.0 / n)) * n;
    const Segment& s = segments[static_cast<size_t>(i)];
    return s[0] + t * (2 * (1 - t) * (s[1] - s[0]) + t * (s[2] - s[0]));
}

void BezierPlugin::setRatio(double v) {
    for (const Curve& c : _beziers) {
        if (c.segments.empty()) continue;
        double value;
        // Writes the stored end value itself, free of floating-point error from the formula;
        // _round is not applied to it.
        if (v == 1) {
            value = c.segments.back()[2];
        } else {
            value = valueAt(c.segments, v);
            if (_round) value = TweenValue::roundAway(value);
        }
        c.ref.set(Value(value));
    }
    // Comes after the loop because orient reads the new positions back from the target.
    if (_orient) orient(v);
}

// Faces each entry's rotation along the curve: from the positions just written
// towards those a look-ahead later, which go into `_future` instead of the target.
void BezierPlugin::orient(double v) {
    const auto& entries = _orientData->items();
    auto current = [&](const Value& entry, uint32_t k) {
        return _target.get(entry.get(std::to_string(k)).toString());
    };
    for (size_t e = entries.size(); e-- > 0;) {
        const Value& entry = entries[e];
        // An entry that is no list names nothing to turn.
        if (!entry.isArray()) continue;
        std::string xName = entry.get("0").toString();
        std::string yName = entry.get("1").toString();
        std::string rotationName = entry.get("2").toString();
        double curX = current(entry, 0).toNumber();
        double curY = current(entry, 1).toNumber();
        double add = entry.get("3").toNumber();
        double ahead = entry.get("4").toNumber();
        // With no look-ahead both positions would coincide and give no direction, so zero or a
        // missing number falls back to 0.01.
        if (ahead == 0 || std::isnan(ahead)) ahead = 0.01;
        // At v = 1 this passes the end, and valueAt extends the last segment, so there is still a
        // direction to face.
        double future = v + ahead;
        for (const Curve& c : _beziers)
            if (!c.segments.empty())
                _future->set(c.name, Value(future == 1 ? c.segments.back()[2] : valueAt(c.segments, future)));
        double dx = _future->get(xName).toNumber() - curX;
        double dy = _future->get(yName).toNumber() - curY;
        // dx and dy of equal positive size give 45 degrees, before the entry's own offset is
        // added.
        double angle = std::atan2(dy, dx) * RAD2DEG;
        if (add != 0 && !std::isnan(add)) angle += add;
        auto curve = std::find_if(_beziers.begin(), _beziers.end(),
                                  [&](const Curve& c) { return c.name == rotationName; });
        // A rotation that has its own curve and is a function is written through its PropertyRef;
        // otherwise the angle is set on the target by name.
        if (curve != _beziers.end() && curve->func)
            curve->ref.set(Value(angle));
        else
            _target.set(rotationName, Value(angle));
    }
}

} // namespace tween::plugins
