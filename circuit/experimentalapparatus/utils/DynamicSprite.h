#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "scene/display/Sprite.h"

#include <cmath>
#include <memory>

namespace circuit::experimentalapparatus::utils {

// A sprite that carries data of its own beside its picture: a terminal's post
// sprite carries its terminal, a meter's mark its rest position. The members
// the apparatus use are typed fields; a field never set reads as absent.
class DynamicSprite : public scene::display::Sprite {
  public:
    DynamicSprite() = default;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // The terminal this sprite marks. The apparatus owns its terminals; the
    // sprite only points at one, so it reads null once the apparatus is gone.
    std::weak_ptr<electricity::Terminal> bindinger;
    // A rest position some kinds keep; NaN while unset.
    double xx = NAN;
};

} // namespace circuit::experimentalapparatus::utils
