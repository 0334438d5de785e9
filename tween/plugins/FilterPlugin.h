#pragma once

#include "platform/filters/Forward.h"
#include "platform/lang/Forward.h"
#include "tween/plugins/TweenPlugin.h"

#include <memory>
#include <string>
#include <vector>

namespace tween::plugins {

// The common base of the filter plugins: finds the filter of its class in the
// target's `filters` list (or adds one with no visible effect), tweens the
// filter's properties, and on every render writes the filter back and assigns
// the whole list, which the target hands out as a copy.
class FilterPlugin : public TweenPlugin {
  public:
    static constexpr int API = 2;

    explicit FilterPlugin(std::string_view props = "", int priority = 0) : TweenPlugin(props, priority) {}

    // Returns false (the key is declined) when the target has no filter list or
    // the settings are null; otherwise true, with the tweens recorded.
    bool _initFilter(const Value& target, const Value& props, BasicTween& tween,
                     const platform::lang::ClassInfo& type,
                     const platform::filters::BitmapFilterPtr& defaultFilter,
                     const std::vector<std::string>& propNames);
    void setRatio(double v) override;

    bool _remove = false;
    // Not owning: the tween owns this plugin.
    std::weak_ptr<BasicTween> _tween;
    Value _target;
    int32_t _index = 0;
    // Null when the chosen entry of the list is no filter.
    platform::filters::BitmapFilterPtr _filter;
    const platform::lang::ClassInfo* _type = nullptr;

  protected:
    // The target's list, or null when it has none.
    platform::lang::ArrayPtr readList() const;
    // The position of the last filter of this plugin's class in `list`, or -1.
    int32_t lastOfType(const platform::lang::Array& list) const;
    bool isOfType(const Value& entry) const;
};

} // namespace tween::plugins
