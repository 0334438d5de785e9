#pragma once

#include "scene/textures/Forward.h"
#include "ui/display/Scale9Image.h"

#include <memory>

namespace shell::base {

// A nine-slice image whose grid follows from the texture alone: only the 2 x 2
// square in its middle stretches, so corners keep their size and edges stretch
// along one axis. The house skins are drawn for exactly that.
class BaseScale9Image : public ui::display::Scale9Image {
  public:
    explicit BaseScale9Image(const scene::textures::TexturePtr& texture, double textureScale = 1);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // The grid for a texture of `width` x `height` points; fractions are kept.
    static platform::geom::Rectangle gridFor(double width, double height) {
        return {width / 2 - 1, height / 2 - 1, 2, 2};
    }
};

} // namespace shell::base
