#include "shell/mvc/Facade.h"

#include "platform/lang/Error.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Controller.h"
#include "shell/mvc/Model.h"
#include "shell/mvc/Notification.h"
#include "shell/mvc/View.h"

namespace shell::mvc {

namespace {
Facade* s_constructed = nullptr;
IFacadePtr s_instance;
} // namespace

Facade::Facade() {
    if (s_constructed) throw platform::lang::Error(SINGLETON_MSG);
    s_constructed = this;
}

Facade::~Facade() {
    if (s_constructed == this) s_constructed = nullptr;
}

const IFacadePtr& Facade::current() {
    return s_instance;
}

void Facade::install(std::shared_ptr<Facade> facade) {
    s_instance = facade;
    SingletonReset::enroll([] {
        if (!s_instance) return;
        auto old = std::move(s_instance);
        if (auto* f = dynamic_cast<Facade*>(old.get())) {
            f->controller.reset();
            f->model.reset();
            f->view.reset();
        }
        s_constructed = nullptr;
    });
    facade->initializeFacade();
}

IFacadePtr Facade::getInstance() {
    return getInstanceOf<Facade>();
}

void Facade::initializeFacade() {
    initializeModel();
    initializeController();
    initializeView();
}

void Facade::initializeModel() {
    if (!model) model = Model::getInstance();
}

void Facade::initializeController() {
    if (!controller) controller = Controller::getInstance();
}

void Facade::initializeView() {
    if (!view) view = View::getInstance();
}

void Facade::registerCommand(const std::string& notificationName,
                             const platform::lang::ClassInfo& commandClassRef) {
    controller->registerCommand(notificationName, commandClassRef);
}

void Facade::removeCommand(const std::string& notificationName) {
    controller->removeCommand(notificationName);
}

bool Facade::hasCommand(const std::string& notificationName) const {
    return controller->hasCommand(notificationName);
}

void Facade::registerProxy(const IProxyPtr& proxy) {
    model->registerProxy(proxy);
}

IProxyPtr Facade::retrieveProxy(const std::string& proxyName) const {
    return model->retrieveProxy(proxyName);
}

IProxyPtr Facade::removeProxy(const std::string& proxyName) {
    return model->removeProxy(proxyName);
}

bool Facade::hasProxy(const std::string& proxyName) const {
    return model->hasProxy(proxyName);
}

void Facade::registerMediator(const IMediatorPtr& mediator) {
    view->registerMediator(mediator);
}

IMediatorPtr Facade::retrieveMediator(const std::string& mediatorName) const {
    return view->retrieveMediator(mediatorName);
}

IMediatorPtr Facade::removeMediator(const std::string& mediatorName) {
    return view->removeMediator(mediatorName);
}

bool Facade::hasMediator(const std::string& mediatorName) const {
    return view->hasMediator(mediatorName);
}

void Facade::sendNotification(const std::string& notificationName, platform::lang::Value body,
                              std::optional<std::string> type) {
    notifyObservers(std::make_shared<Notification>(notificationName, std::move(body), std::move(type)));
}

void Facade::notifyObservers(const INotificationPtr& notification) {
    // Holds the registry for the delivery, whatever a reset inside it does.
    IViewPtr registry = view;
    registry->notifyObservers(notification);
}

} // namespace shell::mvc
