#pragma once

#include "platform/geom/Point.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <memory>

namespace laboratory::view::equipment_tool {
class EquipmentToolView;
}

namespace laboratory::control {

// Slides the toolbox out past the stage's right edge and back, when asked or
// when a touch that began on the bench background or the toolbox background
// swipes sideways across the toolbox's band: rightwards out, leftwards in, at
// most one slide per touch.
class EquipmentToolViewDragDropControl : public platform::lang::NativeObject {
  public:
    static constexpr double SHOWN_X = 1574;
    static constexpr double HIDDEN_X = 2048;
    static constexpr double SLIDE_SECONDS = 0.4;
    // Dispatched on the toolbox as it starts to slide in, for what lies where
    // it comes to rest.
    static constexpr const char* SLIDING_IN = "slidingIn";

    EquipmentToolViewDragDropControl() = default;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Keeps the toolbox (weakly: the toolbox owns this control) and listens to
    // the bottom display layer for swipes.
    void addDragDrop(const std::shared_ptr<view::equipment_tool::EquipmentToolView>& view);
    void showToolScrollContainer();
    void hideToolScrollContainer();
    void sceneRootTouch(const platform::lang::Value& e);

    platform::geom::Point beganPoint;
    platform::geom::Point movePoint;
    std::weak_ptr<view::equipment_tool::EquipmentToolView> equipmentToolView;
    bool toolScrollContainerIsShow = true;
    bool toolBoxAllowHide = false;
    bool toolScrollContainerHideOrShow = false;
};

} // namespace laboratory::control
