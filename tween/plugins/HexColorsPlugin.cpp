/*
 * Splits colours into channels at init and packs them together again on every render. The plugin
 * keeps its own list instead of the base class's property tweens, so setRatio and _kill are
 * overridden to work on that list. A property whose start already equals its end gets no entry.
 */
#include "tween/plugins/HexColorsPlugin.h"

namespace tween::plugins {

// A null value (no colours at all) is declined rather than read.
bool HexColorsPlugin::_onInitTween(const Value& target, const Value& value, BasicTween&) {
    if (value.isNullish()) return false;
    NameSet keys = NameSet::keysOf(value);
    for (auto& p : keys.names())
        _initColor(target, p, value.get(p).toUint32());
    return true;
}

void HexColorsPlugin::_initColor(const Value& target, const std::string& p, uint32_t end) {
    core::PropertyRef ref(target, p);
    uint32_t start = core::PropertyRef::readStart(target, p).toUint32();
    if (start == end) return;
    int32_t rs = static_cast<int32_t>(start) >> 16;
    int32_t gs = static_cast<int32_t>((start >> 8) & 255);
    int32_t bs = static_cast<int32_t>(start & 255);
    // Changes are end minus start: from 0x204060 to 0x804020, red starts at 32 and changes by 96,
    // green stays at 64, and blue starts at 96 and changes by -64.
    _colors.push_back(ColorProp{rs, ref.isFunction(), gs, p, (static_cast<int32_t>(end) >> 16) - rs, target,
                                static_cast<int32_t>(end & 255) - bs,
                                static_cast<int32_t>((end >> 8) & 255) - gs, bs, ref});
    _overwriteProps.push_back(p);
}

void HexColorsPlugin::setRatio(double v) {
    for (size_t i = _colors.size(); i-- > 0;) {
        const ColorProp& c = _colors[i];
        // Halfway through that blend the channels are 80, 64 and 64, which pack to 0x504040.
        auto channel = [v](int32_t s, int32_t change) {
            return static_cast<uint32_t>(Value(s + v * change).toInt32());
        };
        auto color = static_cast<int32_t>((channel(c.rs, c.rc) << 16) | (channel(c.gs, c.gc) << 8) |
                                          channel(c.bs, c.bc));
        c.ref.set(Value(color));
    }
}

bool HexColorsPlugin::_kill(const NameSet& lookup) {
    // Counting down keeps the indexes still to be visited valid after an erase.
    for (size_t i = _colors.size(); i-- > 0;)
        if (lookup.has(_colors[i].p)) _colors.erase(_colors.begin() + static_cast<ptrdiff_t>(i));
    return TweenPlugin::_kill(lookup);
}

} // namespace tween::plugins
