/*
 * Refills the records from `xmlList` whenever the list is built, then leaves tiles, sorting and
 * touches to the base class.
 */
#pragma once

#include "laboratory/view/equipment_tool/EquipmentToolNavigationAbstract.h"

namespace laboratory::view::equipment_tool {

// The toolbox's first tab: the catalogue's free apparatus.
class EquipmentToolNavigationBasic : public EquipmentToolNavigationAbstract {
  public:
    EquipmentToolNavigationBasic(double w, double h) : EquipmentToolNavigationAbstract(w, h) {}

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // `xmlList` must be set before this call, or no tiles are made.
    void loginView() override { fillFromItems(); }
};

} // namespace laboratory::view::equipment_tool
