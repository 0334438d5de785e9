/*
 * Resolves the command name held by the config proxy through the class registry and adds the class
 * it finds as the macro's one sub-command, so the tab change itself is handled by that class.
 */
#include "laboratory/command/EquipmentToolTabBarChangeCommand.h"

#include "model/proxy/ConfigProxy.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "shell/mvc/IFacade.h"

namespace laboratory::command {

platform::lang::ClassInfo& EquipmentToolTabBarChangeCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::EquipmentToolTabBarChangeCommand",
                                          &shell::mvc::MacroCommand::staticClassInfo());
    return info;
}

void EquipmentToolTabBarChangeCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<EquipmentToolTabBarChangeCommand>(); });
}

void EquipmentToolTabBarChangeCommand::initializeMacroCommand() {
    auto config = std::dynamic_pointer_cast<model::proxy::ConfigProxy>(
        facade->retrieveProxy(model::proxy::ConfigProxy::NAME));
    // A missing proxy, or one of another type, gives an empty name, which goes through the same
    // lookup as a configured one.
    const std::string name = config ? config->getEquipmentToolTabBarExecCommand() : std::string();
    addSubCommand(platform::lang::getDefinitionByName(name));
}

} // namespace laboratory::command
