#pragma once

#include "laboratory/view/equipment_tool/EquipmentIcon.h"
#include "platform/geom/Point.h"
#include "platform/lang/Value.h"
#include "platform/lang/XMLList.h"
#include "shell/base/BasePanelScreen.h"

#include <memory>
#include <vector>

namespace ui::layout {
class TiledRowsLayout;
}

namespace laboratory::view::equipment_tool {

// A scrolling list of apparatus tiles, one per catalogue item of its group in
// the order of their numeric `sortId`. A tap on a tile asks for that apparatus
// at the middle of the bench; a pull that starts leftwards lifts a copy of its
// picture over every layer, and releasing it over the bench (left of the
// toolbox) asks for the apparatus where the finger is. Both send
// "ADD_EQUIPMENT_TO_EQUIPMENT_SHELL" with `definitionName`,
// `footholdGlobalPoint` (an object with `x` and `y`, stage coordinates) and
// `dragDistance` (-1 for a tap).
class EquipmentToolNavigationAbstract : public shell::base::BasePanelScreen {
  public:
    // The stage x left of which a pulled apparatus lands on the bench.
    static constexpr double BENCH_EDGE_X = 1574;

    EquipmentToolNavigationAbstract(double ww, double hh);

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // One record per element, in element order; empty for a null list.
    static std::vector<platform::lang::Value> transformData(const platform::lang::XMLListPtr& xmlList);
    // Keeps the items and builds the list from them again.
    void updateView(const platform::lang::XMLListPtr& list);
    virtual void loginView();
    void toolLibIconTouch(const platform::lang::Value& e);

    int i = 0;
    double topAndBottomHeight = 20;
    double gap = 20;
    std::shared_ptr<ui::layout::TiledRowsLayout> tiledRowsLayout;
    platform::geom::Point dragIconPivotPoint;
    platform::geom::Point dragIconDragPoint;
    double dragDistance;
    double dragAngle;
    platform::lang::XMLListPtr xmlList;
    std::vector<EquipmentIconPtr> equipmentIconVector;
    std::vector<platform::lang::Value> equipmentXMLDataArray;
    bool allowReflection = false;

  protected:
    // The records of `xmlList`, then the tiles built from them.
    void fillFromItems();

  private:
    static void requestApparatus(const std::string& definitionName, double x, double y, double distance);
};

} // namespace laboratory::view::equipment_tool
