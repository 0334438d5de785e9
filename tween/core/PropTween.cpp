/*
 * Makes list nodes that write either through a plugin or through a PropertyRef. The constructor
 * makes both kinds, while reuse always leaves a property node.
 */
#include "tween/core/PropTween.h"

#include "tween/plugins/TweenPlugin.h"

namespace tween::core {

PropTween::PropTween(const Value& target, std::string property, double start, double change, std::string name,
                     bool isPlugin, const PropTweenPtr& next, int priority)
    : pr(priority), c(change), p(std::move(property)), s(start), t(target), pg(isPlugin), _next(next),
      n(std::move(name)) {
    if (isPlugin) mPlugin = target.asNative<plugins::TweenPlugin>().get();
    if (mPlugin) {
        f = true;
    } else {
        mRef = PropertyRef(target, p);
        f = mRef.isFunction();
    }
    // Only the back link is set here; the caller must store this node as the list head or as
    // another node's _next.
    if (next) next->_prev = this;
}

void PropTween::reuse(const Value& target, std::string_view property, double start, double change,
                      const PropTweenPtr& next) {
    _prev = nullptr;
    pr = 0;
    c = change;
    p.assign(property);
    r = false;
    s = start;
    t = target;
    pg = false;
    _next = next;
    n.assign(property);
    mPlugin = nullptr;
    // Must follow the assignment of p, whose new name it binds.
    mRef = PropertyRef(target, p);
    f = mRef.isFunction();
    if (next) next->_prev = this;
}

PropTween::~PropTween() {
    // Frees a long list in a loop instead of by recursion, stopping at a node held elsewhere.
    auto next = std::move(_next);
    while (next && next.use_count() == 1)
        next = std::move(next->_next);
}

void PropTween::setPluginRatio(double v) const {
    mPlugin->setRatio(v);
}

} // namespace tween::core
