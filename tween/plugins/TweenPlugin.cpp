/*
 * Gives plugins a linked list of property tweens and ties them to the tween that uses them.
 * activate puts plugin classes in the tween's table and installs _onTweenEvent as its notice
 * function. A subclass fills the list through _addTween at init, setRatio then writes the nodes on
 * each render, and _roundProps and _kill change the list by name. Nodes are owned forwards through
 * _next, while _prev is a plain back pointer that has to be kept in step by hand.
 */
#include "tween/plugins/TweenPlugin.h"

#include "platform/lang/ClassInfo.h"
#include "tween/BasicTween.h"
#include "tween/core/PropTween.h"
#include "tween/core/TweenValue.h"

#include <cmath>

namespace tween::plugins {

using core::PropTween;
using core::PropTweenPtr;
using core::TweenValue;
using platform::lang::Value;

TweenPlugin::TweenPlugin(std::string_view props, int priority) : _priority(priority) {
    size_t start = 0;
    while (true) {
        size_t comma = props.find(',', start);
        // A length of npos takes the rest of the string, so the last name needs no comma after it.
        // Empty props still yield one empty name, which keeps front() below valid.
        _overwriteProps.emplace_back(
            props.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    _propName = _overwriteProps.front();
}

platform::lang::ClassInfo& TweenPlugin::staticClassInfo() {
    static platform::lang::ClassInfo info("tween.plugins::TweenPlugin", &NativeObject::staticClassInfo());
    return info;
}

void TweenPlugin::registerClass() {
    // Plugins drive other plugins by tweening this method from 0 to 1.
    staticClassInfo().addMethod("setRatio", [](platform::lang::NativeObject& o, std::span<const Value> args) {
        // A call without arguments passes NaN as the ratio.
        static_cast<TweenPlugin&>(o).setRatio(args.empty() ? NAN : args[0].toNumber());
        return Value();
    });
}

const platform::lang::ClassInfo& TweenPlugin::classInfo() const {
    return staticClassInfo();
}

bool TweenPlugin::_onInitTween(const Value&, const Value&, BasicTween&) {
    return false;
}

void TweenPlugin::_addTween(const Value& target, const std::string& propName, double start, const Value& end,
                            const std::string& overwriteProp, bool round) {
    if (end.isNullish()) return;
    double c = TweenValue::change(start, end);
    // A change of zero or NaN adds no node, so a plugin can succeed at init and still have an
    // empty list.
    if (c == 0 || std::isnan(c)) return;
    // The old head is passed in as the next node, so the newest tween comes first in the list.
    _firstPT = std::make_shared<PropTween>(target, propName, start, c,
                                           overwriteProp.empty() ? propName : overwriteProp, false, _firstPT);
    _firstPT->r = round;
}

void TweenPlugin::setRatio(double v) {
    for (PropTween* pt = _firstPT.get(); pt; pt = pt->_next.get()) {
        double value = pt->c * v + pt->s;
        pt->write(pt->r ? TweenValue::roundAway(value) : value);
    }
}

void TweenPlugin::_roundProps(const NameSet& lookup, bool value) {
    // Naming the plugin's own key switches rounding for all its nodes; otherwise nodes are matched
    // one by one.
    bool all = lookup.has(_propName);
    std::string prefix = _propName + "_";
    for (PropTween* pt = _firstPT.get(); pt; pt = pt->_next.get()) {
        if (all) {
            pt->r = value;
            continue;
        }
        std::string name = pt->n;
        // Strips the key and underscore wherever they occur, so under the key "tint" a node named
        // "tint_x" is matched as "x". Each erase shortens the name, so the loop ends.
        for (size_t at; !prefix.empty() && (at = name.find(prefix)) != std::string::npos;)
            name.erase(at, prefix.size());
        if (lookup.has(name)) pt->r = value;
    }
}

bool TweenPlugin::_kill(const NameSet& lookup) {
    // The plugin's own key clears the whole overwrite list, but the nodes below are still matched
    // by their own names.
    if (lookup.has(_propName)) {
        _overwriteProps.clear();
    } else {
        for (size_t i = _overwriteProps.size(); i-- > 0;)
            if (lookup.has(_overwriteProps[i]))
                _overwriteProps.erase(_overwriteProps.begin() + static_cast<ptrdiff_t>(i));
    }
    PropTweenPtr pt = _firstPT;
    while (pt) {
        PropTweenPtr next = pt->_next;
        if (lookup.has(pt->n)) {
            // Both neighbours must be joined, and the head moved when the first node goes, or
            // setRatio would go on writing the killed property.
            if (pt->_next) pt->_next->_prev = pt->_prev;
            if (pt->_prev) {
                pt->_prev->_next = pt->_next;
                pt->_prev = nullptr;
            } else if (_firstPT == pt) {
                _firstPT = pt->_next;
            }
        }
        pt = std::move(next);
    }
    return false;
}

bool TweenPlugin::activate(const std::vector<PluginClass>& plugins) {
    BasicTween::_onPluginEvent = &TweenPlugin::_onTweenEvent;
    // Counting down while insert_or_assign replaces earlier entries means the class at index 0 is
    // written last and so stays.
    for (size_t i = plugins.size(); i-- > 0;) {
        if (!plugins[i].api.looseEquals(Value(API))) continue;
        // The key is set by the plugin's constructor, so an instance is made just to read it.
        auto probe = plugins[i].create();
        BasicTween::_plugins.insert_or_assign(probe->_propName, plugins[i]);
    }
    return true;
}

bool TweenPlugin::_onTweenEvent(PluginEvent type, BasicTween& tween) {
    if (type == PluginEvent::InitAllProps && tween._firstPT) {
        // Highest priority first; among equals the later node goes first.
        std::vector<PropTweenPtr> sorted;
        for (PropTweenPtr pt = tween._firstPT; pt; pt = pt->_next) {
            auto at = sorted.begin();
            // The strict comparison stops at the first equal priority. Nodes a, b and c with
            // priorities 0, -1 and 0 end up as c, a, b.
            while (at != sorted.end() && (*at)->pr > pt->pr)
                ++at;
            sorted.insert(at, pt);
        }
        // The links are rewritten only after the walk above, which follows the old ones. The
        // vector shares ownership of the nodes, so none is freed while its _next owner changes.
        for (size_t i = 0; i < sorted.size(); ++i) {
            sorted[i]->_prev = i ? sorted[i - 1].get() : nullptr;
            sorted[i]->_next = i + 1 < sorted.size() ? sorted[i + 1] : nullptr;
        }
        tween._firstPT = sorted.front();
    }
    bool changed = false;
    // The step to _next comes after the plugin's answer, so a plugin may unlink other nodes during
    // its turn, as RoundPropsPlugin does.
    for (PropTweenPtr pt = tween._firstPT; pt; pt = pt->_next) {
        TweenPlugin* plugin = pt->pg ? pt->plugin() : nullptr;
        if (!plugin || !plugin->answers(type)) continue;
        bool answer = type == PluginEvent::InitAllProps ? plugin->_onInitAllProps()
                      : type == PluginEvent::Enable     ? plugin->_onEnable()
                                                        : plugin->_onDisable();
        changed = answer || changed;
    }
    return changed;
}

} // namespace tween::plugins
