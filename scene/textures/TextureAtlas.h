#pragma once

#include "platform/geom/Rectangle.h"
#include "platform/lang/XML.h"
#include "scene/textures/Forward.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scene::textures {

// One texture holding many images, with a table of named regions (from atlas
// XML or added one by one) handed out as SubTextures. Regions and frames are in
// points: the XML's pixels divided by the atlas texture's scale.
//
// The atlas owns its texture: dispose() disposes it, after which the
// sub-textures handed out earlier have nothing left to show.
class TextureAtlas {
  public:
    // Reads the direct "SubTexture" children of `atlasXml` when one is given.
    explicit TextureAtlas(TexturePtr texture, const platform::lang::XMLPtr& atlasXml = nullptr);

    void dispose();

    // A new SubTexture for the region, not owning the atlas texture; null for a
    // name without a region.
    TexturePtr getTexture(std::string_view name) const;
    // The textures whose names start with `prefix`, in name order, appended to `result`.
    std::vector<TexturePtr>& getTextures(std::string_view prefix, std::vector<TexturePtr>& result) const;
    std::vector<TexturePtr> getTextures(std::string_view prefix = "") const;
    // The names that start with `prefix` are appended to `result`, and the whole
    // of `result` is then sorted without regard to letter case.
    std::vector<std::string>& getNames(std::string_view prefix, std::vector<std::string>& result) const;
    std::vector<std::string> getNames(std::string_view prefix = "") const;
    // The stored values; null, null and false for a name without a region.
    const platform::geom::Rectangle* getRegion(std::string_view name) const;
    const platform::geom::Rectangle* getFrame(std::string_view name) const;
    bool getRotation(std::string_view name) const;

    // Replaces any region of that name.
    void addRegion(const std::string& name, const platform::geom::Rectangle& region,
                   const std::optional<platform::geom::Rectangle>& frame = std::nullopt,
                   bool rotated = false);
    void removeRegion(std::string_view name);

    const TexturePtr& texture() const { return mAtlasTexture; }

    // True exactly when `value` is "true" in any letter case.
    static bool parseBool(std::string_view value);

  private:
    struct TextureInfo {
        platform::geom::Rectangle region;
        std::optional<platform::geom::Rectangle> frame;
        bool rotated = false;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void parseAtlasXml(const platform::lang::XML& atlasXml);
    const TextureInfo* find(std::string_view name) const;

    TexturePtr mAtlasTexture;
    std::unordered_map<std::string, TextureInfo, NameHash, std::equal_to<>> mTextureInfos;
};

} // namespace scene::textures
