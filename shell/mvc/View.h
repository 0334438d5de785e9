#pragma once

#include "platform/lang/NativeObject.h"
#include "shell/mvc/IView.h"

#include <unordered_map>
#include <vector>

namespace shell::mvc {

// The one registry of observers (per notification name, in registration order)
// and mediators (by name), and the place where every notification is delivered.
//
// Delivery walks a copy of the name's list taken when it starts, so observers may
// register and remove observers and mediators while being notified: one added
// meanwhile waits for the next notification, one removed meanwhile is still
// called in this delivery. The copy owns its observers, and they own their
// contexts, so a mediator removed mid-delivery is still alive when its turn comes.
class View : public platform::lang::NativeObject, public IView {
  public:
    static constexpr const char* SINGLETON_MSG = "View Singleton already constructed!";

    // Throws Error(SINGLETON_MSG) while a registry exists; only getInstance makes one.
    View();
    ~View() override;

    static std::shared_ptr<View> getInstance();

    void notifyObservers(const INotificationPtr& notification) override;
    void registerMediator(const IMediatorPtr& mediator) override;
    IMediatorPtr removeMediator(const std::string& mediatorName) override;
    void registerObserver(const std::string& notificationName, const IObserverPtr& observer) override;
    // Removes the first observer of the name whose context is this very object.
    // A name with no observers is an error (the framework removes only what it
    // registered).
    void removeObserver(const std::string& notificationName,
                        const platform::lang::NativeObject* notifyContext) override;
    bool hasMediator(const std::string& mediatorName) const override;
    IMediatorPtr retrieveMediator(const std::string& mediatorName) const override;
    // Whom a notification of the name reaches, in delivery order: the context
    // of each observer (its mediator, for a mediator's).
    std::vector<platform::lang::NativePtr> observerContexts(const std::string& notificationName) const;

  protected:
    // Runs once, right after getInstance has made the registry.
    virtual void initializeView() {}

  private:
    using ObserverList = std::vector<IObserverPtr>;

    std::unordered_map<std::string, IMediatorPtr> mediatorMap;
    std::unordered_map<std::string, ObserverList> observerMap;
};

} // namespace shell::mvc
