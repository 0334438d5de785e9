/*
 * Works in two stages: _onInitTween only remembers the tween, and _onInitAllProps does the work
 * when that notice arrives. The first plain property tween found for a listed name is unlinked
 * from the tween and added again inside this plugin with rounding on. Plugin nodes met on the way
 * are passed the whole set of names instead.
 */
#include "tween/plugins/RoundPropsPlugin.h"

#include "platform/lang/Array.h"
#include "tween/BasicTween.h"
#include "tween/core/PropTween.h"

namespace tween::plugins {

using core::PropTween;
using core::PropTweenPtr;

// A null setting names nothing and is declined rather than split.
bool RoundPropsPlugin::_onInitTween(const Value&, const Value& value, BasicTween& tween) {
    if (value.isNullish()) return false;
    _tween = tween.selfTween();
    return true;
}

bool RoundPropsPlugin::_onInitAllProps() {
    // The pointer is weak, so the tween may be gone by now; then there is nothing to round.
    auto tween = _tween.lock();
    if (!tween) return false;
    Value setting = tween->vars.get("roundProps");
    std::vector<std::string> names;
    if (setting.isArray()) {
        for (auto& v : setting.asArray()->items())
            names.push_back(v.toString());
    } else {
        std::string text = setting.toString();
        size_t start = 0;
        // Names are not trimmed: "x,y" gives x and y, but "x, y" gives a second name that begins
        // with a space.
        for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
            names.push_back(text.substr(start, comma - start));
        names.push_back(text.substr(start));
    }
    NameSet lookup;
    for (auto& n : names)
        lookup.add(n);
    for (size_t i = names.size(); i-- > 0;) {
        const std::string& name = names[i];
        for (PropTweenPtr pt = tween->_firstPT; pt; pt = pt->_next) {
            if (pt->pg) {
                if (pt->plugin()) pt->plugin()->_roundProps(lookup, true);
                continue;
            }
            if (pt->n != name) continue;
            // _add takes a start and a change but passes on an absolute end: a start of 10 with a
            // change of 25 becomes a tween from 10 to 35.
            _add(pt->t, name, pt->s, pt->c);
            // pt shares ownership of the node, so the node outlives its removal from the list and
            // its address can still be compared below.
            if (pt->_next) pt->_next->_prev = pt->_prev;
            if (pt->_prev)
                pt->_prev->_next = pt->_next;
            else if (tween->_firstPT == pt)
                tween->_firstPT = pt->_next;
            pt->_next = nullptr;
            pt->_prev = nullptr;
            // A later overwrite or kill of the name now reaches this plugin.
            PropTweenPtr mine;
            for (PropTweenPtr q = tween->_firstPT; q && !mine; q = q->_next)
                if (q->pg && q->plugin() == this) mine = q;
            for (auto& lookupOfTarget : tween->_propLookup)
                if (lookupOfTarget.find(name) == pt.get()) lookupOfTarget.set(name, mine);
            break;
        }
    }
    return false;
}

void RoundPropsPlugin::_add(const Value& target, const std::string& p, double s, double c) {
    _addTween(target, p, s, Value(s + c), p, true);
    _overwriteProps.push_back(p);
}

} // namespace tween::plugins
