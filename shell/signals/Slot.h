#pragma once

#include "platform/lang/NativeObject.h"
#include "shell/signals/ISlot.h"

namespace shell::signals {

// A listener registered with a signal. The signal owns its slots (through its
// slot list); a slot points back at its signal without owning it, and does
// nothing when asked to remove itself from a signal that is gone.
class Slot : public platform::lang::NativeObject, public ISlot {
  public:
    // Throws ArgumentError "Given listener is null." without a listener, and
    // Error "Internal signal reference has not been set yet." without a signal.
    Slot(platform::lang::FunctionPtr listener, IOnceSignal* signal, bool once = false, int32_t priority = 0);

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const platform::lang::FunctionPtr& listener() const override { return _listener; }
    // Replacing the listener keeps the target's registration, which calls the
    // slot: the new listener is called from then on.
    void setListener(const platform::lang::FunctionPtr& listener) override;
    const std::vector<platform::lang::Value>& params() const override { return _params; }
    void setParams(std::vector<platform::lang::Value> params) override { _params = std::move(params); }
    bool once() const override { return _once; }
    int32_t priority() const override { return _priority; }
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override { _enabled = enabled; }

    // A disabled slot ignores calls; a once slot leaves its signal before its
    // listener runs, so the listener may add itself again.
    void execute0() override;
    void execute1(platform::lang::Value value) override;
    void execute(std::span<const platform::lang::Value> valueObjects) override;
    void remove() override;

    // "[Slot listener: … , once: false, priority: 0, enabled: true]"
    std::string toString() const override;

    // The handler a native signal registers with its target for this slot: a
    // binding of execute1, the same listener however often it is asked for.
    const platform::lang::FunctionPtr& handler() const { return mHandler; }

  private:
    void verifyListener(const platform::lang::FunctionPtr& listener) const;
    IOnceSignal* liveSignal() const;
    void call(std::span<const platform::lang::Value> values);

    IOnceSignal* _signal;
    std::weak_ptr<void> mSignalLife;
    bool mSignalTracked = false;
    bool _enabled = true;
    platform::lang::FunctionPtr _listener;
    bool _once;
    int32_t _priority;
    std::vector<platform::lang::Value> _params;
    platform::lang::FunctionPtr mHandler;
};

} // namespace shell::signals
