/*
 * Keeps the single facade and passes its calls on to the model, the controller and the view
 * registry. getInstanceOf() makes the object and install() publishes it, then runs the initialize
 * hooks that fetch the three parts. The forwarding methods use those parts without a null test, so
 * they may be called only after the matching hook has run.
 */
#include "shell/mvc/Facade.h"

#include "platform/lang/Error.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Controller.h"
#include "shell/mvc/Model.h"
#include "shell/mvc/Notification.h"
#include "shell/mvc/View.h"

namespace shell::mvc {

namespace {
// Marks that a facade has been constructed, while the pointer below owns the published one. The
// constructor tests this mark, so a facade made directly also blocks a second.
Facade* s_constructedFacade = nullptr;
IFacadePtr s_instanceFacade;
} // namespace

Facade::Facade() {
    if (s_constructedFacade) throw platform::lang::Error(SINGLETON_MSG);
    s_constructedFacade = this;
}

Facade::~Facade() {
    if (s_constructedFacade == this) s_constructedFacade = nullptr;
}

const IFacadePtr& Facade::current() {
    return s_instanceFacade;
}

void Facade::install(std::shared_ptr<Facade> facade) {
    // Published before initializeFacade(), so that commands or mediators made inside the hooks
    // find this facade instead of starting another.
    s_instanceFacade = facade;
    SingletonReset::enroll([] {
        if (!s_instanceFacade) return;
        auto old = std::move(s_instanceFacade);
        // The instance is held by its interface, which does not show the three members, hence the
        // cast. They are released here even if someone still holds the old facade.
        if (auto* f = dynamic_cast<Facade*>(old.get())) {
            f->controller.reset();
            f->model.reset();
            f->view.reset();
        }
        s_constructedFacade = nullptr;
    });
    facade->initializeFacade();
}

IFacadePtr Facade::getInstance() {
    return getInstanceOf<Facade>();
}

void Facade::initializeFacade() {
    initializeModel();
    // The controller fetches the view registry while it is being made, so initializeView() then
    // receives that same registry.
    initializeController();
    initializeView();
}

void Facade::initializeModel() {
    // The test keeps a model that a subclass has set before calling the base; the next two hooks
    // do likewise.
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
    // An override of initializeController() must call the base first, or the controller is still
    // null here.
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
    // Delivery happens within this call: it returns once the registry has finished notifying.
    notifyObservers(std::make_shared<Notification>(notificationName, std::move(body), std::move(type)));
}

void Facade::notifyObservers(const INotificationPtr& notification) {
    // Holds the registry for the delivery, whatever a reset inside it does.
    IViewPtr registry = view;
    registry->notifyObservers(notification);
}

} // namespace shell::mvc
