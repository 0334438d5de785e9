/*
 * Files observers by notification name and mediators by their own name, and delivers notifications
 * by calling the matching observers in turn. A mediator is reached through an Observer that
 * registerMediator makes for it and files under each of its interests; removeMediator finds those
 * entries again by the mediator's address. One shared view exists at a time, made by getInstance
 * on first use and emptied by the reset it enrolls.
 */
#include "shell/mvc/View.h"

#include "platform/lang/Error.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/IMediator.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/Observer.h"

namespace shell::mvc {

namespace {
View* s_constructedView = nullptr;
std::shared_ptr<View> s_instanceView;
} // namespace

View::View() {
    if (s_constructedView) throw platform::lang::Error(SINGLETON_MSG);
    s_constructedView = this;
}

View::~View() {
    // After a reset the mark may already belong to a newer view, which an older one must leave
    // alone.
    if (s_constructedView == this) s_constructedView = nullptr;
}

std::shared_ptr<View> View::getInstance() {
    if (!s_instanceView) {
        s_instanceView = std::make_shared<View>();
        SingletonReset::enroll([] {
            if (!s_instanceView) return;
            // Mediators and observers point back at the framework; emptying the
            // maps breaks those cycles so everything goes with the reset.
            auto old = std::move(s_instanceView);
            auto mediators = std::move(old->mediatorMap);
            // Locals are destroyed in reverse order, so the observers go first, while the mediator
            // map still holds the mediators.
            auto observers = std::move(old->observerMap);
            // Cleared before the maps are destroyed, so a destructor that calls getInstance can
            // make a new view.
            s_constructedView = nullptr;
        });
        // Runs after s_instanceView is set, so a getInstance call from inside it returns this view
        // instead of making a second.
        s_instanceView->initializeView();
    }
    return s_instanceView;
}

void View::notifyObservers(const INotificationPtr& notification) {
    auto found = observerMap.find(notification->getName());
    if (found == observerMap.end()) return;
    // NOTE: observers may change the stored list, or remove and destroy their own
    // mediator, from here on; the copy keeps each observer and its context alive.
    const ObserverList working = found->second;
    // Delivery is synchronous, and an exception from one observer ends it for those after it.
    for (const auto& observer : working)
        observer->notifyObserver(notification);
}

void View::registerMediator(const IMediatorPtr& mediator) {
    const std::string name = mediator->getMediatorName();
    // A taken name keeps its first mediator; the newcomer gets no observers and no onRegister
    // call.
    if (mediatorMap.contains(name)) return;
    auto context = std::dynamic_pointer_cast<platform::lang::NativeObject>(mediator);
    // Checked before anything is stored, so a refused mediator leaves both maps unchanged.
    if (!context) throw platform::lang::TypeError("A mediator must be a native object: " + name);
    mediatorMap[name] = mediator;
    const std::vector<std::string> interests = mediator->listNotificationInterests();
    if (!interests.empty()) {
        IMediator* target = mediator.get();
        // The callable holds a bare pointer, which stays valid because the observer also holds the
        // mediator as its context. All interests share this one observer.
        auto observer = std::make_shared<Observer>(
            [target](const INotificationPtr& note) { target->handleNotification(note); }, context);
        for (const auto& interest : interests)
            registerObserver(interest, observer);
    }
    mediator->onRegister();
}

IMediatorPtr View::removeMediator(const std::string& mediatorName) {
    auto found = mediatorMap.find(mediatorName);
    if (found == mediatorMap.end()) return nullptr;
    IMediatorPtr mediator = found->second;
    auto* context = dynamic_cast<platform::lang::NativeObject*>(mediator.get());
    // Each pass drops one entry, so an interest listed twice, and therefore filed twice, is also
    // removed twice.
    for (const auto& interest : mediator->listNotificationInterests())
        removeObserver(interest, context);
    // Erased by name because the call for the interests may change the map and invalidate the
    // iterator.
    mediatorMap.erase(mediatorName);
    mediator->onRemove();
    return mediator;
}

void View::registerObserver(const std::string& notificationName, const IObserverPtr& observer) {
    observerMap[notificationName].push_back(observer);
}

void View::removeObserver(const std::string& notificationName,
                          const platform::lang::NativeObject* notifyContext) {
    auto found = observerMap.find(notificationName);
    if (found == observerMap.end())
        throw platform::lang::Error("There are no observers of the notification \"" + notificationName +
                                    "\".");
    ObserverList& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->compareNotifyContext(notifyContext)) {
            // Erasing invalidates the iterator, so the loop has to end here.
            list.erase(it);
            break;
        }
    }
    // No empty list stays in the map. After the last observer of a name goes, another removal
    // under that name throws.
    if (list.empty()) observerMap.erase(found);
}

bool View::hasMediator(const std::string& mediatorName) const {
    return mediatorMap.contains(mediatorName);
}

std::vector<platform::lang::NativePtr> View::observerContexts(const std::string& notificationName) const {
    std::vector<platform::lang::NativePtr> contexts;
    // IObserver has no way to ask for the context, so observers of other classes are left out.
    if (auto found = observerMap.find(notificationName); found != observerMap.end())
        for (const auto& observer : found->second)
            if (auto* plain = dynamic_cast<const Observer*>(observer.get()))
                contexts.push_back(plain->getNotifyContext());
    return contexts;
}

IMediatorPtr View::retrieveMediator(const std::string& mediatorName) const {
    auto found = mediatorMap.find(mediatorName);
    return found == mediatorMap.end() ? nullptr : found->second;
}

} // namespace shell::mvc
