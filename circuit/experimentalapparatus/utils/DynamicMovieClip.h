#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "scene/display/MovieClip.h"

#include <memory>
#include <optional>

namespace circuit::experimentalapparatus::utils {

// A movie clip that carries data of its own: a wire end carries its terminal
// and what became of its last drop.
class DynamicMovieClip : public scene::display::MovieClip {
  public:
    explicit DynamicMovieClip(const std::vector<scene::textures::TexturePtr>& textures, double fps = 12)
        : MovieClip(textures, fps) {}

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // Whether the end is bound to the terminal of an apparatus.
    bool bound() const;

    // The wire end's terminal; owned by the wire, so null once the wire is gone.
    std::weak_ptr<electricity::Terminal> bindinger;
    // Whether the last drop bound the end; absent until the first drop.
    std::optional<bool> isNearToBinding;
    // Set once the end has been dropped.
    bool firstDrag = false;
};

} // namespace circuit::experimentalapparatus::utils
