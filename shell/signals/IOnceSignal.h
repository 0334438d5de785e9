#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"
#include "shell/signals/Forward.h"

#include <cstdint>
#include <span>
#include <vector>

namespace shell::signals {

// A signal whose listeners may be added to run once. The by-name members of the
// signal interfaces (for code that finds a signal through the class registry)
// are those of their class tables: valueClasses (the class names), numListeners,
// addOnce, add, addWithPriority, addOnceWithPriority, remove, removeAll, dispatch.
class IOnceSignal {
  public:
    virtual ~IOnceSignal() = default;

    // The class table of the interface, the base of ISignal's.
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();

    virtual std::vector<const platform::lang::ClassInfo*> valueClasses() const = 0;
    virtual void setValueClasses(std::vector<const platform::lang::ClassInfo*> classes) = 0;
    virtual uint32_t numListeners() const = 0;
    virtual ISlotPtr addOnce(const platform::lang::FunctionPtr& listener) = 0;
    virtual void dispatch(std::span<const platform::lang::Value> valueObjects) = 0;
    virtual ISlotPtr remove(const platform::lang::FunctionPtr& listener) = 0;
    virtual void removeAll() = 0;
};

} // namespace shell::signals
