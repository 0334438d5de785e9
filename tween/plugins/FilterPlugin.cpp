/*
 * Chooses or adds one filter in the target's list, tweens its properties and puts it back on each
 * render. _initFilter fixes _type, _index and _filter, which setRatio relies on later. Since the
 * list is read afresh each time, setRatio checks the position again before writing, and assigns
 * the list to the target at the end.
 */
#include "tween/plugins/FilterPlugin.h"

#include "platform/filters/BitmapFilter.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "tween/BasicTween.h"
#include "tween/plugins/HexColorsPlugin.h"

namespace tween::plugins {

using platform::filters::BitmapFilter;
using platform::lang::Array;
using platform::lang::ArrayPtr;

namespace {
bool isColour(const std::string& p) {
    return p == "color" || p == "highlightColor" || p == "shadowColor";
}
// These are switches or steps with no tween between values, so _initFilter writes them to the
// filter directly.
bool isSetAtOnce(const std::string& p) {
    return p == "quality" || p == "inner" || p == "knockout" || p == "hideObject";
}
} // namespace

ArrayPtr FilterPlugin::readList() const {
    Value list = _target.get("filters");
    return list.isArray() ? list.asArray() : nullptr;
}

bool FilterPlugin::isOfType(const Value& entry) const {
    // Needs _type, so _initFilter sets that before any search.
    return entry.isNative() && entry.asNative()->classInfo().isSubclassOf(*_type);
}

int32_t FilterPlugin::lastOfType(const Array& list) const {
    auto i = static_cast<int32_t>(list.length());
    // Runs down to -1 when nothing matches, which also covers an empty list.
    while (--i > -1 && !isOfType(list.get(static_cast<uint32_t>(i)))) {
    }
    return i;
}

bool FilterPlugin::_initFilter(const Value& target, const Value& props, BasicTween& tween,
                               const platform::lang::ClassInfo& type,
                               const platform::filters::BitmapFilterPtr& defaultFilter,
                               const std::vector<std::string>& propNames) {
    // A target without a list, or settings that are null, are not this plugin's to take.
    if (props.isNullish() || target.isNullish()) return false;
    _target = target;
    _tween = tween.selfTween();
    _type = &type;
    ArrayPtr filters = readList();
    if (!filters) return false;

    // When the settings are themselves a filter, its properties give the end values, but index,
    // addFilter and remove are not looked up on it.
    Value extras = props.asNative<BitmapFilter>() ? Value(platform::lang::Object::make()) : props;
    Value index = extras.get("index");
    _index = index.isNullish() ? lastOfType(*filters) : index.toInt32();
    // An index that points at nothing adds the default filter at the end: 7 in a list of two
    // becomes 2. addFilter does the same even when a match exists.
    if (_index < 0 || filters->get(static_cast<uint32_t>(_index)).isNullish() ||
        extras.get("addFilter").looseEquals(Value(true))) {
        _index = static_cast<int32_t>(filters->length());
        filters->set(static_cast<uint32_t>(_index), Value(defaultFilter));
        _target.set("filters", Value(filters));
    }
    _filter = filters->get(static_cast<uint32_t>(_index)).asNative<BitmapFilter>();
    _remove = extras.get("remove").looseEquals(Value(true));
    if (!_filter) return true;

    Value filter(_filter);
    for (size_t i = propNames.size(); i-- > 0;) {
        const std::string& p = propNames[i];
        if (!props.has(p)) continue;
        Value end = props.get(p);
        Value current = filter.get(p);
        // A property already at its end value needs no tween.
        if (current.looseEquals(end)) continue;
        if (isColour(p)) {
            auto colours = std::make_shared<HexColorsPlugin>();
            colours->_initColor(filter, p, end.toUint32());
            // The colour helper is driven by a tween of its setRatio from 0 to 1, so it receives
            // the progress as its ratio.
            _addTween(Value(colours), "setRatio", 0, Value(1), _propName);
        } else if (isSetAtOnce(p)) {
            filter.set(p, end);
        } else {
            _addTween(filter, p, current.toNumber(), end, _propName);
        }
    }
    return true;
}

void FilterPlugin::setRatio(double v) {
    // Has to run first, so that _filter holds the new values before it goes into the list.
    TweenPlugin::setRatio(v);
    if (!_filter) return;
    ArrayPtr filters = readList();
    // A list taken away meanwhile starts again empty.
    if (!filters) filters = Array::make();
    // The list may have changed since the last render. If an earlier entry was removed, a filter
    // at 2 is found again at 1; if no filter of the class is left, the index becomes the end of
    // the list.
    if (!isOfType(filters->get(static_cast<uint32_t>(_index)))) {
        _index = lastOfType(*filters);
        if (_index < 0) _index = static_cast<int32_t>(filters->length());
    }
    auto tween = _tween.lock();
    // An ease can reach 1 before the end, so the time is checked too. A later render at another
    // ratio puts the filter back.
    if (v == 1 && _remove && tween && tween->_time == tween->_duration) {
        if (static_cast<uint32_t>(_index) < filters->length())
            filters->splice(static_cast<uint32_t>(_index), 1);
    } else {
        filters->set(static_cast<uint32_t>(_index), Value(_filter));
    }
    _target.set("filters", Value(filters));
}

} // namespace tween::plugins
