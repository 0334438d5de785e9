/*
 * Builds a nine-slice image from a bare texture by working out its grid: a 30 x 20 texture gives a
 * grid at 14, 9 of size 2 x 2.
 */
#include "shell/base/BaseScale9Image.h"

#include "platform/lang/ClassInfo.h"
#include "scene/textures/Texture.h"
#include "ui/textures/Scale9Textures.h"

namespace shell::base {

namespace {

// Needs a non-null texture, since its size is read at once. As a free function it can run before
// the Scale9Image base is built.
ui::textures::Scale9TexturesPtr texturesFor(const scene::textures::TexturePtr& texture) {
    const platform::geom::Rectangle grid = BaseScale9Image::gridFor(texture->width(), texture->height());
    return std::make_shared<ui::textures::Scale9Textures>(texture, &grid);
}

} // namespace

BaseScale9Image::BaseScale9Image(const scene::textures::TexturePtr& texture, double textureScale)
    : Scale9Image(texturesFor(texture), textureScale) {}

platform::lang::ClassInfo& BaseScale9Image::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::BaseScale9Image",
                                          &ui::display::Scale9Image::staticClassInfo());
    return info;
}

} // namespace shell::base
