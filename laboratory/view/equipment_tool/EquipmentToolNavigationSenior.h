/*
 * Differs from the base class only in making its records anew from `xmlList` at each build, before
 * the tiles are laid out.
 */
#pragma once

#include "laboratory/view/equipment_tool/EquipmentToolNavigationAbstract.h"

namespace laboratory::view::equipment_tool {

// The toolbox's second tab: the catalogue's paid apparatus.
class EquipmentToolNavigationSenior : public EquipmentToolNavigationAbstract {
  public:
    EquipmentToolNavigationSenior(double w, double h) : EquipmentToolNavigationAbstract(w, h) {}

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Needs `xmlList` set beforehand; with a null list no tiles are made.
    void loginView() override { fillFromItems(); }
};

} // namespace laboratory::view::equipment_tool
