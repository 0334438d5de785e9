/*
 * Turns an atlas description into a table of named regions and makes sub-textures from it on
 * request. Parsing and addRegion() both end in the same map, and each later query goes through
 * find() or walks that map. Nothing is cached: a texture is built anew for each request from the
 * stored region, frame and rotation. The list form of getTextures() collects its names in a
 * scratch vector shared by every atlas, so such calls must not overlap between threads.
 */
#include "scene/textures/TextureAtlas.h"

#include "platform/lang/Error.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/XMLList.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"
#include "scene/utils/SortIgnoringCase.h"

#include <algorithm>
#include <cctype>

namespace scene::textures {

using platform::geom::Rectangle;

namespace {
// Scratch of getTextures, emptied after each use.
std::vector<std::string> sNames;

// std::tolower is undefined for negative arguments other than EOF, and a plain char above 127 may
// be negative; hence the cast to unsigned char first.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
} // namespace

TextureAtlas::TextureAtlas(TexturePtr texture, const platform::lang::XMLPtr& atlasXml)
    : mAtlasTexture(std::move(texture)) {
    // Runs after the texture is stored, because parsing reads the scale from it. Without XML the
    // table starts empty and can be filled through addRegion().
    if (atlasXml) parseAtlasXml(*atlasXml);
}

void TextureAtlas::dispose() {
    if (mAtlasTexture) mAtlasTexture->dispose();
}

void TextureAtlas::parseAtlasXml(const platform::lang::XML& atlasXml) {
    // The scale divides every number read below, so a texture is needed even when the XML has no
    // regions.
    if (!mAtlasTexture) throw platform::lang::nullObjectError();
    const double scale = mAtlasTexture->scale();
    // Converts one attribute from pixels to points: with a scale of 2, an x of "64" becomes 32.
    auto number = [&](const platform::lang::XML& element, std::string_view name) {
        return platform::lang::NumberFormat::parseFloat(element.attributeValue(name)) / scale;
    };
    const platform::lang::XMLListPtr elements = atlasXml.elements("SubTexture");
    for (const platform::lang::XMLPtr& element : *elements) {
        const Rectangle region(number(*element, "x"), number(*element, "y"), number(*element, "width"),
                               number(*element, "height"));
        const Rectangle frame(number(*element, "frameX"), number(*element, "frameY"),
                              number(*element, "frameWidth"), number(*element, "frameHeight"));
        // Both comparisons are false for zero, negative numbers and NaN, so a region without a
        // usable frame size is stored as untrimmed.
        const bool hasFrame = frame.width > 0 && frame.height > 0;
        // Goes through addRegion(), so when two elements carry the same name the later one wins.
        addRegion(element->attributeValue("name"), region, hasFrame ? std::optional(frame) : std::nullopt,
                  parseBool(element->attributeValue("rotated")));
    }
}

// The pointer leads into the map. It survives the adding of other regions, since unordered_map
// does not move its elements, but ends with the removal of this one; replacing the region changes
// the values behind it.
const TextureAtlas::TextureInfo* TextureAtlas::find(std::string_view name) const {
    const auto it = mTextureInfos.find(name);
    return it == mTextureInfos.end() ? nullptr : &it->second;
}

TexturePtr TextureAtlas::getTexture(std::string_view name) const {
    const TextureInfo* info = find(name);
    if (!info) return nullptr;
    return Texture::fromTexture(mAtlasTexture, info->region, info->frame, info->rotated);
}

std::vector<TexturePtr>& TextureAtlas::getTextures(std::string_view prefix,
                                                   std::vector<TexturePtr>& result) const {
    // Emptied on every way out: names left behind by a failed call would
    // come back in the next one.
    struct Emptied {
        ~Emptied() { sNames.clear(); }
    } emptied;
    // Relies on the scratch list being empty on entry, as getNames() appends to what is there.
    getNames(prefix, sNames);
    for (const std::string& name : sNames)
        result.push_back(getTexture(name));
    return result;
}

std::vector<TexturePtr> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<TexturePtr> result;
    getTextures(prefix, result);
    return result;
}

std::vector<std::string>& TextureAtlas::getNames(std::string_view prefix,
                                                 std::vector<std::string>& result) const {
    // The prefix test is case-sensitive although the sort is not: "Walk" does not match "walk_01".
    // An empty prefix matches every name. The map has no useful order of its own, hence the sort.
    for (const auto& [name, info] : mTextureInfos)
        if (name.starts_with(prefix)) result.push_back(name);
    utils::sortIgnoringCase(result);
    return result;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> result;
    getNames(prefix, result);
    return result;
}

const Rectangle* TextureAtlas::getRegion(std::string_view name) const {
    const TextureInfo* info = find(name);
    return info ? &info->region : nullptr;
}

const Rectangle* TextureAtlas::getFrame(std::string_view name) const {
    const TextureInfo* info = find(name);
    // Null has two meanings here: the name is unknown, or its region was never trimmed.
    return info && info->frame ? &*info->frame : nullptr;
}

bool TextureAtlas::getRotation(std::string_view name) const {
    const TextureInfo* info = find(name);
    return info && info->rotated;
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region,
                             const std::optional<Rectangle>& frame, bool rotated) {
    mTextureInfos.insert_or_assign(name, TextureInfo{region, frame, rotated});
}

void TextureAtlas::removeRegion(std::string_view name) {
    // Looked up first and erased by iterator: find() accepts a string_view through the transparent
    // hash, and an unknown name changes nothing.
    if (const auto it = mTextureInfos.find(name); it != mTextureInfos.end()) mTextureInfos.erase(it);
}

bool TextureAtlas::parseBool(std::string_view value) {
    constexpr std::string_view TRUE_TEXT = "true";
    // The length is compared first, so std::equal never reads past the end of TRUE_TEXT. "TRUE"
    // passes; "1", "yes" and "true " with a trailing space do not.
    return value.size() == TRUE_TEXT.size() && std::equal(value.begin(), value.end(), TRUE_TEXT.begin(),
                                                          [](char a, char b) { return lower(a) == b; });
}

} // namespace scene::textures
