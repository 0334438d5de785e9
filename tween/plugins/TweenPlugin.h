#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"
#include "tween/core/Forward.h"
#include "tween/core/NameSet.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tween {
class BasicTween;
}

namespace tween::plugins {

// The notices a tween sends its plugins.
enum class PluginEvent { InitAllProps, Enable, Disable };

// The base of every plugin: a plugin takes one settings key of a tween and turns
// its value into property tweens of its own (or its own state), updated through
// setRatio on every render of the tween.
class TweenPlugin : public platform::lang::NativeObject {
  public:
    using Value = platform::lang::Value;
    using NameSet = core::NameSet;

    static constexpr double version = 12;
    static constexpr int API = 2;

    // A registrable plugin class: its interface version and how to make one.
    struct PluginClass {
        Value api;
        std::function<std::shared_ptr<TweenPlugin>()> create;
    };
    template <typename T> static PluginClass classOf() {
        return {Value(T::API), [] { return std::static_pointer_cast<TweenPlugin>(std::make_shared<T>()); }};
    }

    // props: the overwrite names joined by ","; the first is the settings key.
    explicit TweenPlugin(std::string_view props = "", int priority = 0);

    virtual bool _onInitTween(const Value& target, const Value& value, BasicTween& tween);
    void _addTween(const Value& target, const std::string& propName, double start, const Value& end,
                   const std::string& overwriteProp = {}, bool round = false);
    virtual void setRatio(double v);
    virtual void _roundProps(const NameSet& lookup, bool value = true);
    virtual bool _kill(const NameSet& lookup);

    // The notices this plugin answers (the members the tween looks for), and the answers.
    bool answers(PluginEvent notice) const { return (_notices & bit(notice)) != 0; }
    virtual bool _onInitAllProps() { return false; }
    virtual bool _onEnable() { return false; }
    virtual bool _onDisable() { return false; }

    // Registers plugin classes under their keys; the lower index wins within one call.
    static bool activate(const std::vector<PluginClass>& plugins);
    // The notification hub that tweens reach through their plugin notice function.
    static bool _onTweenEvent(PluginEvent type, BasicTween& tween);

    const platform::lang::ClassInfo& classInfo() const override;
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    int _priority;
    std::vector<std::string> _overwriteProps;
    std::string _propName;
    core::PropTweenPtr _firstPT;

  protected:
    static unsigned bit(PluginEvent e) { return 1u << static_cast<unsigned>(e); }
    unsigned _notices = 0;
};

using TweenPluginPtr = std::shared_ptr<TweenPlugin>;

} // namespace tween::plugins
