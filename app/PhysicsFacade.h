#pragma once

#include "shell/mvc/Facade.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

class PhysicsMain;
class SceneRoot;

// The application's one facade. Its command table names each command class by
// its qualified name; a class is bound once some layer has entered it in the
// class registry, so the table fills as the controller's layers arrive.
class PhysicsFacade : public shell::mvc::Facade {
  public:
    struct CommandRow {
        // The notification's name, read when the table is filled.
        std::string notification;
        std::string commandClass;
    };

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The facade, made by the first call; null when a facade of another class
    // came first.
    static std::shared_ptr<PhysicsFacade> getInstance();

    // The command table in binding order.
    static std::vector<CommandRow> commandTable();

    // Both belong to their display trees; the facade only points at them.
    std::weak_ptr<PhysicsMain> main;
    std::weak_ptr<SceneRoot> sceneRoot;

  protected:
    void initializeController() override;
};

} // namespace app
