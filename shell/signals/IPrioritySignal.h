#pragma once

#include "shell/signals/ISignal.h"

namespace shell::signals {

class IPrioritySignal : public ISignal {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();

    virtual ISlotPtr addWithPriority(const platform::lang::FunctionPtr& listener, int32_t priority = 0) = 0;
    virtual ISlotPtr addOnceWithPriority(const platform::lang::FunctionPtr& listener,
                                         int32_t priority = 0) = 0;
};

} // namespace shell::signals
