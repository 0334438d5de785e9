#pragma once

#include "platform/lang/Forward.h"
#include "shell/mvc/Forward.h"

#include <functional>

namespace shell::mvc {

using NotifyMethod = std::function<void(const INotificationPtr&)>;

// A listener record: what to call on delivery, and the object it is called on
// behalf of, by which the observer is found again when it is removed.
class IObserver {
  public:
    virtual ~IObserver() = default;

    // Identity, not equality.
    virtual bool compareNotifyContext(const platform::lang::NativeObject* object) const = 0;
    virtual void setNotifyContext(platform::lang::NativePtr notifyContext) = 0;
    virtual void setNotifyMethod(NotifyMethod notifyMethod) = 0;
    virtual void notifyObserver(const INotificationPtr& notification) = 0;
};

} // namespace shell::mvc
