#pragma once

#include "platform/lang/Value.h"
#include "tween/core/Forward.h"
#include "tween/core/PropertyRef.h"

#include <string>

namespace tween::plugins {
class TweenPlugin;
}

namespace tween::core {

// One property tween: a node of the doubly linked list that tweens and plugins
// share. Its value at eased ratio R is c * R + s.
class PropTween {
  public:
    using Value = platform::lang::Value;

    // When next is given, the new node goes in front of it.
    PropTween(const Value& target, std::string property, double start, double change, std::string name,
              bool isPlugin, const PropTweenPtr& next = nullptr, int priority = 0);
    ~PropTween();
    // Made again as a property node (not a plugin's) in front of `next`,
    // reusing the strings' room.
    void reuse(const Value& target, std::string_view property, double start, double change,
               const PropTweenPtr& next);
    PropTween(const PropTween&) = delete;
    PropTween& operator=(const PropTween&) = delete;

    // Writes c * ratio + s: a plugin node hands it to the plugin's setRatio.
    void apply(double ratio) const {
        double v = c * ratio + s;
        if (mPlugin)
            setPluginRatio(v);
        else
            mRef.set(Value(v));
    }
    // Writes an already computed value (rounded ones, for instance).
    void write(double value) const { mRef.set(Value(value)); }

    // NOTE: not owning; valid while this node is linked.
    PropTween* _prev = nullptr;
    int pr;
    double c;
    bool f;
    std::string p;
    bool r = false;
    double s;
    Value t;
    bool pg;
    PropTweenPtr _next;
    std::string n;

    plugins::TweenPlugin* plugin() const { return mPlugin; }

  private:
    void setPluginRatio(double v) const;

    PropertyRef mRef;
    // The plugin that t holds, when pg.
    plugins::TweenPlugin* mPlugin = nullptr;
};

} // namespace tween::core
