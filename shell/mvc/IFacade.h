/*
 * Joins in one interface the sending of notifications and the calls that register, find and remove
 * commands, proxies and mediators. Registering or removing a bare observer is not offered here;
 * that belongs to IView. The virtual destructor comes from INotifier.
 */
#pragma once

#include "shell/mvc/INotifier.h"

namespace shell::mvc {

class IFacade : public INotifier {
  public:
    virtual void removeCommand(const std::string& notificationName) = 0;
    virtual void registerCommand(const std::string& notificationName,
                                 const platform::lang::ClassInfo& commandClassRef) = 0;
    virtual IProxyPtr removeProxy(const std::string& proxyName) = 0;
    virtual void registerProxy(const IProxyPtr& proxy) = 0;
    virtual bool hasMediator(const std::string& mediatorName) const = 0;
    virtual IMediatorPtr retrieveMediator(const std::string& mediatorName) const = 0;
    virtual bool hasCommand(const std::string& notificationName) const = 0;
    virtual IProxyPtr retrieveProxy(const std::string& proxyName) const = 0;
    // Takes a notification that is already made, where the inherited sendNotification takes its
    // name, body and type.
    virtual void notifyObservers(const INotificationPtr& notification) = 0;
    virtual void registerMediator(const IMediatorPtr& mediator) = 0;
    virtual IMediatorPtr removeMediator(const std::string& mediatorName) = 0;
    virtual bool hasProxy(const std::string& proxyName) const = 0;
};

} // namespace shell::mvc
