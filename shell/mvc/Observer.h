#pragma once

#include "platform/lang/NativeObject.h"
#include "shell/mvc/IObserver.h"

namespace shell::mvc {

// Holds its callable and its context: an observer that is still in a delivery's
// working list keeps the object it calls alive, even when that object has been
// removed from the registry meanwhile.
class Observer : public IObserver {
  public:
    Observer(NotifyMethod notifyMethod, platform::lang::NativePtr notifyContext);

    bool compareNotifyContext(const platform::lang::NativeObject* object) const override {
        return object == mContext.get();
    }
    void setNotifyContext(platform::lang::NativePtr notifyContext) override {
        mContext = std::move(notifyContext);
    }
    void setNotifyMethod(NotifyMethod notifyMethod) override { mNotify = std::move(notifyMethod); }
    void notifyObserver(const INotificationPtr& notification) override;
    const platform::lang::NativePtr& getNotifyContext() const { return mContext; }

  private:
    const NotifyMethod& getNotifyMethod() const { return mNotify; }

    NotifyMethod mNotify;
    platform::lang::NativePtr mContext;
};

} // namespace shell::mvc
