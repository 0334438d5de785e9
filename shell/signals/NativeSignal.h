#pragma once

#include "platform/lang/NativeObject.h"
#include "shell/signals/INativeDispatcher.h"

namespace shell::signals {

// A signal over one event type of a runtime event dispatcher: adding a listener
// registers a handler for its slot with the target, removing it unregisters the
// handler. The target calls the handlers itself, in its own order (by the
// priorities it was given), so the slot list keeps no order of its own.
//
// The signal does not own its target (an object commonly makes a signal over
// itself); a target that has been destroyed counts as none.
class NativeSignal : public platform::lang::NativeObject, public INativeDispatcher {
  public:
    // No event class means the runtime's base Event.
    explicit NativeSignal(platform::events::IEventDispatcher* target = nullptr, std::string eventType = "",
                          const platform::lang::ClassInfo* eventClass = nullptr);
    // Unregisters every handler from a target that is still there.
    ~NativeSignal() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& eventType() const override { return _eventType; }
    void setEventType(std::string eventType) { _eventType = std::move(eventType); }
    const platform::lang::ClassInfo& eventClass() const override { return *_eventClass; }
    void setEventClass(const platform::lang::ClassInfo* eventClass);

    std::vector<const platform::lang::ClassInfo*> valueClasses() const override { return _valueClasses; }
    // Only the first class counts; none means Event.
    void setValueClasses(std::vector<const platform::lang::ClassInfo*> classes) override;
    uint32_t numListeners() const override;

    platform::events::IEventDispatcher* target() const override;
    // A new target drops every slot of the old one first.
    void setTarget(platform::events::IEventDispatcher* target) override;

    ISlotPtr add(const platform::lang::FunctionPtr& listener) override;
    ISlotPtr addWithPriority(const platform::lang::FunctionPtr& listener, int32_t priority = 0) override;
    ISlotPtr addOnce(const platform::lang::FunctionPtr& listener) override;
    ISlotPtr addOnceWithPriority(const platform::lang::FunctionPtr& listener, int32_t priority = 0) override;
    ISlotPtr remove(const platform::lang::FunctionPtr& listener) override;
    void removeAll() override;

    // Exactly one value, the event; anything else fails with ArgumentError.
    void dispatch(std::span<const platform::lang::Value> valueObjects) override;
    // Checks the event (target, presence, class, type; ArgumentError with the
    // runtime's texts) and has the target dispatch it.
    bool dispatchEvent(const platform::events::EventPtr& event) override;

  protected:
    // Adding a listener that is there with the same once flag gives its slot
    // back unchanged (a new priority is ignored); with the other flag it fails.
    ISlotPtr registerListenerWithPriority(const platform::lang::FunctionPtr& listener, bool once = false,
                                          int32_t priority = 0);
    bool registrationPossible(const platform::lang::FunctionPtr& listener, bool once);

  private:
    void unregister(const ISlotPtr& slot) const;

    platform::events::IEventDispatcher* _target = nullptr;
    std::weak_ptr<void> mTargetLife;
    bool mTargetTracked = false;
    std::string _eventType;
    const platform::lang::ClassInfo* _eventClass = nullptr;
    std::vector<const platform::lang::ClassInfo*> _valueClasses;
    SlotListPtr slots;
};

} // namespace shell::signals
