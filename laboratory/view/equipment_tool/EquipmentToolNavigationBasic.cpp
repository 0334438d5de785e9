/*
 * Holds the class information of the first tab, built at the first call and linked to the shared
 * list class as its parent.
 */
#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"

#include "platform/lang/ClassInfo.h"

namespace laboratory::view::equipment_tool {

platform::lang::ClassInfo& EquipmentToolNavigationBasic::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.view.equipmentTool::EquipmentToolNavigationBasic",
        &EquipmentToolNavigationAbstract::staticClassInfo());
    return info;
}

} // namespace laboratory::view::equipment_tool
