#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "platform/geom/Point.h"
#include "platform/lang/Object.h"
#include "platform/lang/Value.h"
#include "scene/display/Sprite.h"
#include "scene/events/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace laboratory::view::equipment {

// The wrapper of one apparatus on the bench. It gives the bench, the property
// panels and the controller one view of any kind: position, snapshot item,
// option list, burnt state, repair, the tap that asks for a panel and the
// hooks called while it is dragged. It owns its apparatus as its only child.
//
// Snapshot items never share the apparatus's option list: `getData` writes a
// copy and `setData` installs a copy, so an option edited later leaves older
// undo steps and saved experiments as they were.
class EquipmentShell : public scene::display::Sprite,
                       public circuit::experimentalapparatus::interfaces::IEquipmentShell {
  public:
    // Where the property panel reopens for this apparatus.
    struct ShellPropertySetData : PropertySetData {
        double propertyOverlayX = 0;
        std::string textInput1Text;
        std::string textInput2Text;
    };

    // A tap: at most this far from the touch-down, and at most this long.
    static constexpr double TAP_DISTANCE = 20;
    static constexpr int32_t TAP_MILLISECONDS = 150;

    EquipmentShell();
    ~EquipmentShell() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    circuit::experimentalapparatus::EABasePtr component() const override { return mComponent; }
    void setComponent(circuit::experimentalapparatus::EABasePtr value) { mComponent = std::move(value); }
    // The apparatus taken as first child on entering the stage; null before and after.
    const circuit::experimentalapparatus::EABasePtr& child() const { return _child; }

    ShellPropertySetData* propertySetData() override { return &mPropertySetData; }
    ShellPropertySetData& panelState() { return mPropertySetData; }

    using scene::display::Sprite::hitTest;
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;
    void updateWireXY(double offsetX, double offsetY);
    bool isDamage() const;

    // Stores the option's data and applies it to the apparatus.
    void deassignData(const platform::lang::Value& dat) override;
    // The data last applied, else option 0's; null without either.
    platform::lang::Value deassignData();
    // Whether the apparatus takes `values` as a rating (false without one).
    bool acceptsRating(const platform::lang::Value& values) const;

    // The apparatus's option list, null without one.
    platform::lang::Value numerical() const;
    void setNumerical(const platform::lang::Value& value);
    void setNumericalItem(uint32_t index, const platform::lang::Value& data);

    platform::lang::ObjectPtr getData();
    void setData(const platform::lang::Value& obj);
    void repair();

    // The item last applied by setData; null until then.
    platform::lang::Value data = platform::lang::Value::null();

  private:
    circuit::experimentalapparatus::BASEElectricity* electric() const;
    void onAddedToStage(const scene::events::EventPtr& e);
    void onRemovedFromStage(const scene::events::EventPtr& e);
    void onTouch(const scene::events::EventPtr& e);

    circuit::experimentalapparatus::EABasePtr mComponent;
    circuit::experimentalapparatus::EABasePtr _child;
    ShellPropertySetData mPropertySetData;
    int32_t runTime = 0;
    platform::lang::Value _deassignData;
    std::optional<platform::geom::Point> thisTouchHandlerBeganPoint;
};

using EquipmentShellPtr = std::shared_ptr<EquipmentShell>;

} // namespace laboratory::view::equipment
