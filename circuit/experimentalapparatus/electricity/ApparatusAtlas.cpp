/*
 * Registers an embedded texture atlas with RManager under a key, then builds pictures from it by
 * name. Every lookup goes back to RManager with that key, and the image makers differ only in what
 * they wrap around the texture found.
 */
#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"

#include "circuit/experimentalapparatus/utils/DisplayUtil.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/Value.h"
#include "platform/lang/Verify.h"
#include "scene/display/Image.h"
#include "scene/textures/SubTexture.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

ApparatusAtlas::ApparatusAtlas(std::string key, const std::string& embedded, const char* page)
    : mKey(std::move(key)) {
    // Uses `mKey` because `key` has already been moved from. The page and its XML description
    // share the `embedded` stem.
    shell::manager::RManager::getInstance().addTextureAtlas(
        mKey, Value(shell::assets::EmbeddedAsset::get(embedded + page)),
        Value(shell::assets::EmbeddedAsset::get(embedded + "_xml")));
}

scene::textures::TexturePtr ApparatusAtlas::texture(const std::string& name) const {
    return shell::manager::RManager::getInstance().getTexture(mKey, name);
}

std::vector<scene::textures::TexturePtr> ApparatusAtlas::textures(const std::string& prefix) const {
    return shell::manager::RManager::getInstance().getTextures(mKey, prefix);
}

std::shared_ptr<scene::display::Image> ApparatusAtlas::image(const std::string& name) const {
    auto picture = std::make_shared<scene::display::Image>(texture(name));
    picture->setName(name);
    return picture;
}

std::shared_ptr<shell::base::Raised<scene::display::Image>>
ApparatusAtlas::raisedImage(const std::string& name) const {
    auto picture = std::make_shared<shell::base::Raised<scene::display::Image>>(texture(name));
    picture->setName(name);
    return picture;
}

std::shared_ptr<shell::base::Raised<scene::display::Image>>
ApparatusAtlas::raisedPiece(const std::string& name, const platform::geom::Rectangle& part) const {
    const scene::textures::TexturePtr whole = texture(name);
    // Checked here because the frame and size are read straight from the texture below.
    VERIFY(whole);
    // A trimmed picture holds only what is drawn; its frame says where that
    // stands in the image.
    const platform::geom::Rectangle* frame = whole->frame();
    // The frame's offset is negative where a margin was trimmed: a frame x of -10 puts the kept
    // pixels 10 from the image's left edge.
    const double left = frame ? -frame->x : 0, top = frame ? -frame->y : 0;
    const platform::geom::Rectangle held(left, top, whole->width(), whole->height());
    const platform::geom::Rectangle piece = part.intersection(held);
    // Fails for a part that lies wholly in the trimmed margin, where there is nothing to cut out.
    VERIFY(piece.width > 0 && piece.height > 0);
    // From image coordinates to the texture's own. With `held` at (10, 5) sized 40 by 30, a part
    // at (20, 0) sized 20 by 20 gives a piece at (20, 5) sized 20 by 15, and a region at (10, 0).
    const platform::geom::Rectangle region(piece.x - left, piece.y - top, piece.width, piece.height);
    auto picture = std::make_shared<shell::base::Raised<scene::display::Image>>(
        scene::textures::Texture::fromTexture(whole, region));
    picture->setName(name);
    // Placed at its spot in the untrimmed image, so it lines up with the whole picture drawn at
    // the origin.
    picture->setX(piece.x);
    picture->setY(piece.y);
    return picture;
}

utils::DynamicSpritePtr ApparatusAtlas::poster(const std::string& imageName, const std::string& name) const {
    // `imageName` picks the picture; `name` goes on the sprite made from it.
    auto sprite = utils::DisplayUtil::createDynamicSprite(image(imageName));
    sprite->setName(name);
    return sprite;
}

} // namespace circuit::experimentalapparatus::electricity
