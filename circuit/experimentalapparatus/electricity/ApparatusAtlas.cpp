#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"

#include "circuit/experimentalapparatus/utils/DisplayUtil.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "platform/lang/Value.h"
#include "scene/display/Image.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

ApparatusAtlas::ApparatusAtlas(std::string key, const std::string& embedded, const char* page)
    : mKey(std::move(key)) {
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

utils::DynamicSpritePtr ApparatusAtlas::poster(const std::string& imageName, const std::string& name) const {
    auto sprite = utils::DisplayUtil::createDynamicSprite(image(imageName));
    sprite->setName(name);
    return sprite;
}

} // namespace circuit::experimentalapparatus::electricity
