#pragma once

#include "platform/lang/NativeObject.h"
#include "shell/mvc/IFacade.h"

namespace shell::mvc {

// The one front of the framework: it groups the model, the controller and the
// view registry and forwards to them.
//
// There is one facade per process, shared by Facade and every subclass. The first
// getInstance that finds none makes it: getInstance() a plain Facade,
// getInstanceOf<T>() the application's own. Every command, mediator and proxy
// takes the facade when it is made, so the application must make its facade
// before anything else touches the framework; once a plain facade exists, making
// the application's fails with SINGLETON_MSG.
class Facade : public platform::lang::NativeObject, public IFacade {
  public:
    static constexpr const char* SINGLETON_MSG = "Facade Singleton already constructed!";

    // Throws Error(SINGLETON_MSG) while a facade exists.
    Facade();
    ~Facade() override;

    static IFacadePtr getInstance();
    // The facade; when there is none yet, a new T (a subclass of Facade) becomes it.
    template <typename T> static IFacadePtr getInstanceOf() {
        if (!current()) install(std::make_shared<T>());
        return current();
    }

    void registerCommand(const std::string& notificationName,
                         const platform::lang::ClassInfo& commandClassRef) override;
    void removeCommand(const std::string& notificationName) override;
    bool hasCommand(const std::string& notificationName) const override;

    void registerProxy(const IProxyPtr& proxy) override;
    IProxyPtr retrieveProxy(const std::string& proxyName) const override;
    IProxyPtr removeProxy(const std::string& proxyName) override;
    bool hasProxy(const std::string& proxyName) const override;

    void registerMediator(const IMediatorPtr& mediator) override;
    IMediatorPtr retrieveMediator(const std::string& mediatorName) const override;
    IMediatorPtr removeMediator(const std::string& mediatorName) override;
    bool hasMediator(const std::string& mediatorName) const override;

    void sendNotification(const std::string& notificationName,
                          platform::lang::Value body = platform::lang::Value::null(),
                          std::optional<std::string> type = std::nullopt) override;
    void notifyObservers(const INotificationPtr& notification) override;

  protected:
    // Model, controller, view registry, in this order. Runs once, after the
    // facade has become the instance, so the hooks below reach overrides.
    virtual void initializeFacade();
    virtual void initializeModel();
    // The application's facade overrides this: base first, then its commands.
    virtual void initializeController();
    virtual void initializeView();

    IControllerPtr controller;
    IModelPtr model;
    IViewPtr view;

  private:
    static const IFacadePtr& current();
    static void install(std::shared_ptr<Facade> facade);
};

} // namespace shell::mvc
