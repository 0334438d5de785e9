/*
 * Holds the class information of the second tab, built at the first call and linked to the shared
 * list class as its parent.
 */
#include "laboratory/view/equipment_tool/EquipmentToolNavigationSenior.h"

#include "platform/lang/ClassInfo.h"

namespace laboratory::view::equipment_tool {

platform::lang::ClassInfo& EquipmentToolNavigationSenior::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.view.equipmentTool::EquipmentToolNavigationSenior",
        &EquipmentToolNavigationAbstract::staticClassInfo());
    return info;
}

} // namespace laboratory::view::equipment_tool
