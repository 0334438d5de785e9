#pragma once

#include "shell/signals/IOnceSignal.h"

namespace shell::signals {

// Entered in the class registry as "signals::ISignal" (found as "signals.ISignal"):
// a value is a signal when its class table descends from this one.
class ISignal : public IOnceSignal {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();

    virtual ISlotPtr add(const platform::lang::FunctionPtr& listener) = 0;
};

} // namespace shell::signals
