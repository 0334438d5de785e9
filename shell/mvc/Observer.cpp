#include "shell/mvc/Observer.h"

namespace shell::mvc {

Observer::Observer(NotifyMethod notifyMethod, platform::lang::NativePtr notifyContext) {
    setNotifyMethod(std::move(notifyMethod));
    setNotifyContext(std::move(notifyContext));
}

void Observer::notifyObserver(const INotificationPtr& notification) {
    // The callable may remove this observer (and drop its context) while it runs.
    platform::lang::NativePtr keepContext = getNotifyContext();
    NotifyMethod notify = getNotifyMethod();
    if (notify) notify(notification);
}

} // namespace shell::mvc
