#pragma once

#include "platform/events/IEventDispatcher.h"
#include "platform/lang/Value.h"
#include "platform/media/Forward.h"
#include "scene/display/Forward.h"
#include "scene/text/Forward.h"
#include "scene/textures/Forward.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell::interfaces {

// The registry of shared drawing resources: texture atlases, bitmap fonts and
// sounds, each registered once under a name and found by it for the rest of the
// run. Listeners for the start-up load's events are added to the manager itself.
//
// The picture and description arguments are untyped, as the callers hand over
// embedded-asset classes or ready content alike.
class IRManager : public platform::events::IEventDispatcher {
  public:
    // False when the name is taken or the picture is unusable.
    virtual bool addBitmapFont(const std::string& name, const platform::lang::Value& bitmapOrClass,
                               const platform::lang::Value& xmlOrClass) = 0;
    virtual bool addTextureAtlas(const std::string& name, const platform::lang::Value& atf_bitmapOrClass,
                                 const platform::lang::Value& xmlOrClass) = 0;
    virtual bool addTextureAtlasInCommon(const std::string& name,
                                         const platform::lang::Value& atf_bitmapOrClass,
                                         const platform::lang::Value& xmlOrClass) = 0;
    virtual scene::text::BitmapFontPtr getBitmapFont(std::string_view name) const = 0;
    // The region of that name, else the first whose name begins with it, else a
    // region of that name in a common atlas; null when none. An atlas name that is
    // not registered is an error.
    virtual scene::textures::TexturePtr getTexture(std::string_view atlasName, std::string_view name) = 0;
    virtual scene::textures::TexturePtr getTextureByName(std::string_view name) const = 0;
    // A new Image of getTexture's region; a missing region is the error
    // atlasName + ":" + name + "找不到".
    virtual std::shared_ptr<scene::display::Image> getImage(std::string_view atlasName,
                                                            std::string_view name) = 0;
    virtual std::vector<scene::textures::TexturePtr> getTextures(std::string_view atlasName,
                                                                 std::string_view name) const = 0;
    virtual platform::media::SoundPtr getSound(std::string_view soundName) const = 0;
    // Replaces a sound of the same name.
    virtual void addSound(const std::string& soundName, platform::media::SoundPtr sound) = 0;
};

} // namespace shell::interfaces
