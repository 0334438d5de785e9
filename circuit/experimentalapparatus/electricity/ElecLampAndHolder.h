#pragma once

#include "circuit/experimentalapparatus/electricity/ElecLampBase.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

#include <cstdint>

namespace circuit::experimentalapparatus::electricity {

// A lamp already in its holder: a plain two-terminal load of `Resistance`
// (always `myR`) between `bposter0` and `bposter1`, with the bare lamp's seven
// ratings. A record saved while burnt brings it back burnt and marked damaged.
class ElecLampAndHolder : public ElecLampBase {
  public:
    static constexpr const char* elecLampAndHolder = "ElecLampAndHolder";

    ElecLampAndHolder();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecLampAndHolder; }

    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;
    void repairE() override;

    bool bindLamped(uint32_t index, const platform::lang::Value& lampNumerical);

    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    std::shared_ptr<scene::display::Image> bg;

  protected:
    void removed(const scene::events::EventPtr& e) override;
};

} // namespace circuit::experimentalapparatus::electricity
