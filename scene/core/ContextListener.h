#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"

#include <memory>

namespace scene::core {

// A weak registration for "context3DCreate" on the current driver's Stage3D,
// for objects that rebuild GPU resources in a new context: it does not keep
// its owner alive, and it ends with stop() or with the registration itself,
// on the Stage3D it was made on even if another driver is current by then.
class ContextListener {
  public:
    ContextListener() = default;
    ContextListener(const ContextListener&) = delete;
    ContextListener& operator=(const ContextListener&) = delete;
    ~ContextListener() { stop(); }

    // Registers `listener` unless already listening; without a current driver
    // nothing happens.
    void listen(const platform::lang::FunctionPtr& listener);
    void stop();
    bool listening() const { return !mStage3D.expired(); }

  private:
    std::weak_ptr<platform::lang::NativeObject> mStage3D;
    platform::lang::FunctionPtr mListener;
};

} // namespace scene::core
