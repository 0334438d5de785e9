#pragma once

#include "laboratory/control/EquipmentToolViewDragDropControl.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationSenior.h"
#include "platform/lang/Value.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/base/BaseSprite.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/ToggleButton.h"

#include <memory>

namespace laboratory::view::equipment_tool {

// The apparatus toolbox at the right edge of the laboratory: two tabs, the
// list of each (one in view at a time) and a hide button sticking out of its
// left edge. It slides out past the stage's right edge and back in (by the
// hide button, a tab or a swipe; see the drag control) and sends nothing
// itself: its lists ask for apparatus.
class EquipmentToolView : public shell::base::BaseSprite {
  public:
    static constexpr const char* BG_NAME = "EquipmentToolViewBgName";
    static constexpr double WIDTH = 474;

    // Use `create`: the drag control needs the toolbox's owner, which a
    // constructor cannot give.
    EquipmentToolView();
    // The toolbox, built whole: the drag control attached and the hide button placed.
    static std::shared_ptr<EquipmentToolView> create();

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The hide button's pictures and place: 1 while the toolbox is in, any
    // other value while it is out.
    void hideBtnShow(int num = 1);
    void showBasicNavi();
    void showSeniorNavi();
    void toggleHideButton();
    void showToolScrollContainer();
    // Lays the toolbox out for the stage's height `H` of now and draws it over
    // the band from its own y down to the stage's bottom edge, so that a list
    // scrolled to its end shows its last row whole: at start, once the toolbox
    // stands below the header, and after every resize of the window.
    void fitStageHeight();

    std::shared_ptr<EquipmentToolNavigationBasic> equipmentToolNavigationBasic;
    std::shared_ptr<EquipmentToolNavigationSenior> equipmentToolNavigationSenior;
    double hh = 0;
    std::shared_ptr<ui::controls::TabBar> tabBar;
    double headHeight = 120;
    std::shared_ptr<scene::display::Sprite> contentContainer;
    std::shared_ptr<ui::controls::ToggleButton> hideButton;
    std::shared_ptr<control::EquipmentToolViewDragDropControl> equipmentToolViewDragDropControl;

  private:
    // The list area `hh` high: the background, the clip and both lists follow.
    void layoutListArea(double height);
    // Halfway down the list area, below the tabs as they now are.
    void placeHideButton();
    void placeLists(double basicX, double seniorX, bool tween);
    platform::lang::Value makeTab();
    void tabBarCreated(const platform::lang::Value& event);

    int tabsMade = 0;
    std::shared_ptr<shell::base::BaseScale9Image> background;
};

using EquipmentToolViewPtr = std::shared_ptr<EquipmentToolView>;

} // namespace laboratory::view::equipment_tool
