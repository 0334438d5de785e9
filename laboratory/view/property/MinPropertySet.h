#pragma once

#include "laboratory/view/equipment/EquipmentShell.h"
#include "platform/lang/Value.h"
#include "platform/media/Forward.h"
#include "scene/events/Forward.h"
#include "shell/base/BaseSprite.h"
#include "shell/base/ZvLabel.h"
#include "shell/interfaces/IPropertySet.h"

#include <cstdint>
#include <memory>

namespace scene::display {
class Image;
}

namespace laboratory::view::property {

class BubblePointer;

// The small pop-up beside a tapped apparatus without an option list (or one
// that names this panel): a tap anywhere on it deletes the apparatus, and
// while the apparatus is burnt out it offers repair beside delete. It closes
// on a touch that begins outside it. The apparatus is held weakly.
class MinPropertySet : public shell::base::BaseSprite, public shell::interfaces::IPropertySet {
  public:
    MinPropertySet();
    ~MinPropertySet() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static void registerClass();

    scene::display::DisplayObjectContainer* parent() const override { return BaseSprite::parent(); }
    void setCurrentEquipmentShell(const platform::lang::Value& shell) override;
    platform::lang::Value currentEquipmentShell() const override;
    double x() const override { return BaseSprite::x(); }
    void setX(double value) override { BaseSprite::setX(value); }
    double y() const override { return BaseSprite::y(); }
    void setY(double value) override { BaseSprite::setY(value); }
    double bgW() override;
    double bgH() override;
    void direction(bool boo) override;
    void pointAt(double x) override;

    std::shared_ptr<shell::base::ZvLabel> delBtn;
    std::shared_ptr<shell::base::ZvLabel> repairBtn;
    std::shared_ptr<scene::display::Image> bg;
    std::unique_ptr<BubblePointer> pointer;

  private:
    // The bubble's lower edge, where the pointer is laid.
    static constexpr double BUBBLE_EDGE_Y = 106;
    static constexpr double CAPTION_MARGIN = 30;
    // The captions on one line inside the bubble, none over another.
    void layoutCaptions();
    void delClick(const scene::events::EventPtr& e);
    void bgClick(const scene::events::EventPtr& e);
    void repairClick(const scene::events::EventPtr& e);
    void checkMarker();
    void showRepair(bool shown);
    void addToStageHandler(const scene::events::EventPtr& e);
    void stageTouchHandler(const scene::events::EventPtr& e);
    void removeStageHandler(const scene::events::EventPtr& e);

    std::weak_ptr<equipment::EquipmentShell> _currentTarget;
    std::weak_ptr<scene::display::Stage> mStage;
    platform::media::SoundPtr repairSound;
    uint32_t mMarkerTimer = 0;
};

} // namespace laboratory::view::property
