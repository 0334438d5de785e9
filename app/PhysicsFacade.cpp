/*
 * Ties notification names to the command classes that answer them. The table gives each class as
 * text, and initializeController looks that text up in the class registry, so no command header is
 * needed here. SceneRoot's init sends START_UP through this facade once its layers and solver
 * exist. The classes must be in the registry before the controller is initialised.
 */
#include "app/PhysicsFacade.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "shell/AppStr.h"

namespace app {

using shell::AppStr;

platform::lang::ClassInfo& PhysicsFacade::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics::PhysicsFacade", &Facade::staticClassInfo());
    return info;
}

std::shared_ptr<PhysicsFacade> PhysicsFacade::getInstance() {
    return std::dynamic_pointer_cast<PhysicsFacade>(Facade::getInstanceOf<PhysicsFacade>());
}

// Built anew on each call from the AppStr names and two prefixes: the LOGIN_COMMAND row, for
// instance, gets the request prefix followed by LoginCommand. The text must match the registered
// class name, since a row that finds no class is skipped without an error.
std::vector<PhysicsFacade::CommandRow> PhysicsFacade::commandTable() {
    const std::string command = "cn.com.zelvor.physics.command::";
    const std::string request = "cn.com.zelvor.physics.command.url_request_command::";
    return {
        {AppStr::START_UP, command + "PhysicsStartUpCommand"},
        {AppStr::OPEN_EXPERIMENT_COMMAND, command + "OpenExperimentCommand"},
        {AppStr::SAVE_EXPERIMENT_COMMAND, command + "SaveExperimentCommand"},
        {AppStr::UNDO_RESTORE_COMMAND, command + "UndoRestoreCommand"},
        {AppStr::LOGIN_COMMAND, request + "LoginCommand"},
        {AppStr::REGISTER_COMMAND, request + "RegisterCommand"},
        {AppStr::AUTO_LOGIN_COMMAND, request + "AutoLoginCommand"},
        {AppStr::GET_USER_DATA_COMMAND, request + "GetUserDataCommand"},
        {AppStr::SYNCHRONOUS_DATA_COMMAND, request + "SynchronousDataCommand"},
        {AppStr::CHANGE_PASSWORD_COMMAND, request + "ChangePasswordCommand"},
        {AppStr::CHANGE_EDITUSER_COMMAND, request + "ChangeEdituserCommand"},
        {AppStr::EXPERIMENT_CREATE_POPUP_ADDED_TO_STAGE, command + "ExperimentCreatePopUpAddToStageCommand"},
        {AppStr::EQUIPMENT_TOOL_TAB_BAR_CHANGE_COMMAND, command + "EquipmentToolTabBarChangeCommand"},
    };
}

// Looks each class up once, during this call; a class entered in the registry afterwards is not
// bound by it.
void PhysicsFacade::initializeController() {
    Facade::initializeController();
    const auto& registry = platform::lang::ClassRegistry::instance();
    for (const auto& row : commandTable())
        // A program that enters only some layers' classes (a benchmark, a test of a
        // lower layer) binds only the commands it has; the application enters all.
        if (const platform::lang::ClassInfo* info = registry.find(row.commandClass))
            registerCommand(row.notification, *info);
}

} // namespace app
