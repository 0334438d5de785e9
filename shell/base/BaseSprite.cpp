/*
 * Gives sprites short access to shared resources: the image, texture and font methods pass
 * straight to the one RManager, and the text and property lookups go to Locale. getSound also
 * depends on the volume setting, and removeAndDispose asks for removal by notification instead of
 * doing it. Nothing is cached here, so each call asks the manager again.
 */
#include "shell/base/BaseSprite.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "platform/media/Sound.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Image.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/Notifier.h"

namespace shell::base {

using manager::RManager;

platform::lang::ClassInfo& BaseSprite::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::BaseSprite",
                                          &Sprite::staticClassInfo());
    return info;
}

bool BaseSprite::addBitmapFont(const std::string& name, const platform::lang::Value& bitmapOrClass,
                               const platform::lang::Value& xmlOrClass) {
    return RManager::getInstance().addBitmapFont(name, bitmapOrClass, xmlOrClass);
}

bool BaseSprite::addTextureAtlas(const std::string& name, const platform::lang::Value& bitmapOrClass,
                                 const platform::lang::Value& xmlOrClass) {
    return RManager::getInstance().addTextureAtlas(name, bitmapOrClass, xmlOrClass);
}

std::shared_ptr<scene::display::Image> BaseSprite::getImage(std::string_view atlasName,
                                                            std::string_view name) {
    return RManager::getInstance().getImage(atlasName, name);
}

scene::textures::TexturePtr BaseSprite::getTextureByName(std::string_view name) {
    return RManager::getInstance().getTextureByName(name);
}

scene::textures::TexturePtr BaseSprite::getTexture(std::string_view atlasName, std::string_view name) {
    return RManager::getInstance().getTexture(atlasName, name);
}

std::vector<scene::textures::TexturePtr> BaseSprite::getTextures(std::string_view atlasName,
                                                                 std::string_view name) {
    return RManager::getInstance().getTextures(atlasName, name);
}

scene::text::BitmapFontPtr BaseSprite::getBitmapFont(std::string_view name) {
    return RManager::getInstance().getBitmapFont(name);
}

platform::media::SoundPtr BaseSprite::getSound(std::string_view name) {
    // Only a volume of exactly 1 fetches the named sound; any other value, 0.5 included, yields a
    // Sound made without the name. An unknown name therefore goes unnoticed on that path.
    if (AppStr::VOLUME == 1) return RManager::getInstance().getSound(name);
    return platform::media::Sound::make();
}

std::string BaseSprite::getLocaleString(std::string_view str) {
    const auto& table = Locale::getInstance().languageXML();
    // Without a language table the result is an empty string, so callers cannot tell that case
    // from an entry with empty text.
    if (!table) return "";
    return table->child(str)->toString();
}

double BaseSprite::getPropertyAsNumber(std::string_view str) {
    return Locale::getInstance().getPropertyAsNumber(str);
}

void BaseSprite::removeAndDispose() {
    platform::lang::Value body = platform::lang::Value::null();
    // The body is the parent, not this sprite, so the receiver gets the holder. shared_from_this
    // needs that parent to be owned by a shared_ptr. A sprite with no parent still sends the
    // notification, with a null body.
    if (auto* holder = parent()) body = platform::lang::Value(holder->shared_from_this());
    auto notifier = std::make_shared<mvc::Notifier>();
    notifier->sendNotification(AppStr::DEL_ONE_EQUIPMENT, body);
}

} // namespace shell::base
