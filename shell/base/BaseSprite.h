#pragma once

#include "platform/lang/Value.h"
#include "platform/media/Forward.h"
#include "scene/display/Sprite.h"
#include "scene/text/Forward.h"
#include "scene/textures/Forward.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell::base {

// The base of the program's own display objects: one-call access to the
// resource manager, the language table and the request to delete the sprite's
// holder from the bench. It holds no state; every call asks the singletons anew.
class BaseSprite : public scene::display::Sprite {
  public:
    BaseSprite() = default;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    bool addBitmapFont(const std::string& name, const platform::lang::Value& bitmapOrClass,
                       const platform::lang::Value& xmlOrClass);
    bool addTextureAtlas(const std::string& name, const platform::lang::Value& bitmapOrClass,
                         const platform::lang::Value& xmlOrClass);
    std::shared_ptr<scene::display::Image> getImage(std::string_view atlasName, std::string_view name);
    scene::textures::TexturePtr getTextureByName(std::string_view name);
    scene::textures::TexturePtr getTexture(std::string_view atlasName, std::string_view name);
    std::vector<scene::textures::TexturePtr> getTextures(std::string_view atlasName, std::string_view name);
    scene::text::BitmapFontPtr getBitmapFont(std::string_view name);

    // The registered sound while the sound switch is exactly 1; otherwise a new,
    // empty sound that plays nothing (the manager is not asked). Decided now: a
    // kept sound does not follow later changes of the switch.
    platform::media::SoundPtr getSound(std::string_view name);

    // The text of the table's direct children named `str`, taken as written
    // (no placeholder rule); "" when there is none.
    std::string getLocaleString(std::string_view str);
    // The table's getProperty of `str` as a number: "" gives 0, no number NaN.
    double getPropertyAsNumber(std::string_view str);

    // Asks the laboratory to delete this sprite's holder (its parent, possibly
    // none): "DEL_ONE_EQUIPMENT" with the parent as body. Removes nothing itself.
    void removeAndDispose();
};

} // namespace shell::base
