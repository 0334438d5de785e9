#pragma once

#include "platform/lang/Forward.h"
#include "tween/core/PropertyRef.h"
#include "tween/plugins/TweenPlugin.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tween::plugins {

// "bezier": moves numeric properties along chains of quadratic Bezier segments.
// Each property's start, the values that the points give it and the tween's own
// end value for it form a sequence; the inner values are control points. With
// orientation on, the target also turns to face along the curve.
class BezierPlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;
    static const double RAD2DEG;

    // A quadratic segment [start anchor, control, end anchor].
    using Segment = std::array<double, 3>;
    template <typename T> using Named = std::vector<std::pair<std::string, T>>;

    BezierPlugin();

    bool _onInitTween(const Value& target, const Value& value, BasicTween& tween) override;
    void _init(const Value& target, BasicTween& tween, const platform::lang::ArrayPtr& beziers, bool through);
    // Turns value sequences into segment chains, name by name; with `through`
    // the curve passes through every value.
    static Named<std::vector<Segment>> parseBeziers(const Named<std::vector<double>>& props,
                                                    bool through = false);
    bool _kill(const NameSet& lookup) override;
    void _roundProps(const NameSet& lookup, bool value = true) override;
    void setRatio(double v) override;

    // Look-ahead positions for the orientation, by name.
    platform::lang::ObjectPtr _future;
    bool _orient = false;
    // Entries [x name, y name, rotation name, degrees to add, look-ahead]; null when off.
    platform::lang::ArrayPtr _orientData;
    bool _round = false;
    Value _target;

    // One moving property: its segments and how it is written.
    struct Curve {
        std::string name;
        std::vector<Segment> segments;
        // The member is a method, called with the value.
        bool func;
        core::PropertyRef ref;
    };
    std::vector<Curve> _beziers;

  private:
    // The value of a chain at ratio v (not exactly 1), unrounded.
    static double valueAt(const std::vector<Segment>& segments, double v);
    void orient(double v);
};

} // namespace tween::plugins
