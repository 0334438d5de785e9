#pragma once

// A single-throw switch for tests until the bench has its real one: two
// terminals joined while closed; a tap opens or closes it. Electrically it does
// all the real one does: it sets `isBreak` and asks for a re-solve.
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "scene/display/Quad.h"

#include <memory>

namespace testsupport {

class TestSwitch : public circuit::experimentalapparatus::BASEElectricity {
  public:
    // Board size; the terminals sit near its ends, halfway down, far enough
    // apart that a tap between them misses the wire ends bound there.
    static constexpr double kWidth = 240, kHeight = 40;

    TestSwitch();

    circuit::experimentalapparatus::ApparatusKind kind() const override {
        return circuit::experimentalapparatus::ApparatusKind::ElecSinglePloeSingleThrowSwitch;
    }
    PosterMember posterMember(std::string_view name) const override;

    bool closed() const { return !isBreak; }
    // What a tap does.
    void setClosed(bool closed);

    circuit::experimentalapparatus::utils::DynamicSpritePtr bposter0;
    circuit::experimentalapparatus::utils::DynamicSpritePtr bposter1;
    std::shared_ptr<scene::display::Quad> lever;

  protected:
    LayoutMember layoutMember(std::string_view name) override;

  private:
    void onTouch(const scene::events::EventPtr& e);
};

} // namespace testsupport
