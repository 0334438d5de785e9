#pragma once

#include "circuit/experimentalapparatus/electricity/ElecLampBase.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

namespace circuit::experimentalapparatus::electricity {

// The bare lamp: a resistive load of `myR` between `lightPoster0` and
// `lightPoster1` whose bulb shows the ratio of its voltage to its rating, that
// bursts above `over_power` times the rating and can be repaired or dropped
// into an empty lamp holder.
class ElecLamp : public ElecLampBase {
  public:
    ElecLamp();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecLamp; }

    void setData(const platform::lang::Value& obj) override;
    bool bindEquipment() override;
    std::span<const FormerPost> formerPosts() const override;

    utils::DynamicSpritePtr lightPoster0;
    utils::DynamicSpritePtr lightPoster1;

  protected:
    void removed(const scene::events::EventPtr& e) override;

  private:
    void onLabelCreated();
};

} // namespace circuit::experimentalapparatus::electricity
