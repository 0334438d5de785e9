/*
 * Interface of the registry that delivers notifications to observers and keeps mediators by name.
 * Observers are filed under a notification name and found again by their context.
 */
#pragma once

#include "platform/lang/Forward.h"
#include "shell/mvc/Forward.h"

#include <string>

namespace shell::mvc {

class IView {
  public:
    virtual ~IView() = default;

    virtual void notifyObservers(const INotificationPtr& notification) = 0;
    virtual void registerMediator(const IMediatorPtr& mediator) = 0;
    virtual IMediatorPtr removeMediator(const std::string& mediatorName) = 0;
    virtual void registerObserver(const std::string& notificationName, const IObserverPtr& observer) = 0;
    // The context is compared by address, so pass the same object the observer was made with.
    virtual void removeObserver(const std::string& notificationName,
                                const platform::lang::NativeObject* notifyContext) = 0;
    virtual bool hasMediator(const std::string& mediatorName) const = 0;
    virtual IMediatorPtr retrieveMediator(const std::string& mediatorName) const = 0;
};

} // namespace shell::mvc
