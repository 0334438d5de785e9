/*
 * Declares the types of the notification framework so that headers can name them without including
 * one another, and sets the shared pointer aliases through which they are passed. The types are
 * incomplete here, so code that calls their members needs the full header.
 */
#pragma once

#include <memory>

namespace shell::mvc {

class INotification;
class IObserver;
class IMediator;
class IView;
class IProxy;
class IModel;
class ICommand;
class IController;
class INotifier;
class IFacade;
class Notification;
class Observer;
class View;
class Model;
class Controller;
class Facade;
class Notifier;
class SimpleCommand;
class MacroCommand;
class Mediator;
class Proxy;

using INotificationPtr = std::shared_ptr<INotification>;
using IObserverPtr = std::shared_ptr<IObserver>;
using IMediatorPtr = std::shared_ptr<IMediator>;
using IViewPtr = std::shared_ptr<IView>;
using IProxyPtr = std::shared_ptr<IProxy>;
using IModelPtr = std::shared_ptr<IModel>;
using ICommandPtr = std::shared_ptr<ICommand>;
using IControllerPtr = std::shared_ptr<IController>;
using IFacadePtr = std::shared_ptr<IFacade>;

} // namespace shell::mvc
