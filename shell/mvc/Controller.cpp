/*
 * Keeps the single controller, which turns a notification into a run of the command registered for
 * its name. registerCommand() places one observer per name in the view registry; that observer
 * calls executeCommand(), which looks up the class and runs a new command. The controller must be
 * owned by a shared_ptr and have its view before commands are registered, and getInstance() sees
 * to both.
 */
#include "shell/mvc/Controller.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/ICommand.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/Observer.h"
#include "shell/mvc/View.h"

namespace shell::mvc {

namespace {
Controller* s_constructedController = nullptr;
std::shared_ptr<Controller> s_instanceController;
} // namespace

Controller::Controller() {
    // A constructor that throws runs no destructor, so the pointer stays on the existing
    // controller.
    if (s_constructedController) throw platform::lang::Error(SINGLETON_MSG);
    s_constructedController = this;
}

Controller::~Controller() {
    // After a reset a new controller may exist while the old one is still held somewhere; the test
    // keeps the old one from clearing the new one's mark.
    if (s_constructedController == this) s_constructedController = nullptr;
}

std::shared_ptr<Controller> Controller::getInstance() {
    if (!s_instanceController) {
        s_instanceController = std::make_shared<Controller>();
        SingletonReset::enroll([] {
            if (!s_instanceController) return;
            auto old = std::move(s_instanceController);
            old->commandMap.clear();
            // Breaks the ring in which the view holds the observer, the observer the controller
            // and the controller the view.
            old->view.reset();
            s_constructedController = nullptr;
        });
        s_instanceController->initializeController();
    }
    return s_instanceController;
}

void Controller::initializeController() {
    view = View::getInstance();
}

void Controller::registerCommand(const std::string& notificationName,
                                 const platform::lang::ClassInfo& commandClassRef) {
    if (!commandMap.contains(notificationName)) {
        // The observer owns the controller as its context; the view registry lives
        // as long as the controller, so the pair goes only with a reset.
        Controller* self = this;
        view->registerObserver(
            notificationName,
            std::make_shared<Observer>([self](const INotificationPtr& note) { self->executeCommand(note); },
                                       shared_from_this()));
    }
    // Registering a name again only swaps the class: with X and then Y under one name, a single
    // observer runs Y.
    commandMap[notificationName] = &commandClassRef;
}

bool Controller::hasCommand(const std::string& notificationName) const {
    return commandMap.contains(notificationName);
}

void Controller::executeCommand(const INotificationPtr& note) {
    auto found = commandMap.find(note->getName());
    // Also covers an observer called after a reset has emptied the map.
    if (found == commandMap.end()) return;
    createCommand(*found->second)->execute(note);
}

void Controller::removeCommand(const std::string& notificationName) {
    if (!commandMap.contains(notificationName)) return;
    view->removeObserver(notificationName, this);
    commandMap.erase(notificationName);
}

ICommandPtr Controller::createCommand(const platform::lang::ClassInfo& commandClassRef) {
    platform::lang::NativePtr made = commandClassRef.factory() ? commandClassRef.factory()() : nullptr;
    auto command = std::dynamic_pointer_cast<ICommand>(made);
    // Covers a class without a factory, a factory that returns null and an object that is not an
    // ICommand.
    if (!command)
        throw platform::lang::TypeError("The class " + commandClassRef.name() + " makes no command.");
    return command;
}

} // namespace shell::mvc
