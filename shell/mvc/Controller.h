#pragma once

#include "platform/lang/NativeObject.h"
#include "shell/mvc/IController.h"

#include <unordered_map>

namespace shell::mvc {

// Maps notification names to command types and runs a new command object for
// every notification of such a name. A name has at most one controller observer,
// placed in the name's list when the name is first registered.
class Controller : public platform::lang::NativeObject, public IController {
  public:
    static constexpr const char* SINGLETON_MSG = "Controller Singleton already constructed!";

    // Throws Error(SINGLETON_MSG) while a controller exists; only getInstance makes one.
    Controller();
    ~Controller() override;

    static std::shared_ptr<Controller> getInstance();

    void registerCommand(const std::string& notificationName,
                         const platform::lang::ClassInfo& commandClassRef) override;
    bool hasCommand(const std::string& notificationName) const override;
    void executeCommand(const INotificationPtr& note) override;
    void removeCommand(const std::string& notificationName) override;

    // A fresh command of the type, or TypeError naming the class when the type
    // makes no command.
    static ICommandPtr createCommand(const platform::lang::ClassInfo& commandClassRef);

  protected:
    // Runs once, right after getInstance has made the controller: takes the view
    // registry, making it if it does not exist yet.
    virtual void initializeController();

    IViewPtr view;

  private:
    std::unordered_map<std::string, const platform::lang::ClassInfo*> commandMap;
};

} // namespace shell::mvc
