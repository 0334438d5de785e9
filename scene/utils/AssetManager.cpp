// The registries of the asset manager: adding, looking up, listing, removing.
// The queue that fills them is in AssetManagerQueue.cpp and AssetManagerLoad.cpp.
#include "scene/utils/AssetManager.h"

#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/RegExp.h"
#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "scene/textures/TextureOptions.h"
#include "scene/utils/AssetManagerRun.h"
#include "scene/utils/SortIgnoringCase.h"

namespace scene::utils {

using platform::lang::Value;
using platform::lang::XMLPtr;
using textures::TextureAtlasPtr;
using textures::TexturePtr;
using ByteArrayPtr = std::shared_ptr<platform::utils::ByteArray>;

namespace {
// Scratch of getTextures, shared by every manager and emptied after each use.
std::vector<std::string> sNames;

// Appends the matching keys and then sorts the whole list, including names the caller had put
// there before. The prefix test is case-sensitive and an empty prefix matches every key.
template <typename Map>
std::vector<std::string>& getDictionaryKeys(const Map& dictionary, std::string_view prefix,
                                            std::vector<std::string>& result) {
    for (const auto& [name, value] : dictionary)
        if (name.starts_with(prefix)) result.push_back(name);
    sortIgnoringCase(result);
    return result;
}

// A missing name gives a default-made value, which is a null pointer for the registries of shared
// pointers. getObject() does its own search because it answers with an explicit Value::null().
template <typename Map> typename Map::mapped_type lookup(const Map& dictionary, std::string_view name) {
    const auto it = dictionary.find(name);
    return it == dictionary.end() ? typename Map::mapped_type() : it->second;
}

// What each kind says when added and removed, and how a value is released.
struct Kind {
    // The texts for adding and removing end in an opening quote; add() and remove() append the
    // name and the closing quote.
    const char* adding;
    const char* warning;
    const char* removing;
};
constexpr Kind kTexture{"Adding texture '",
                        "Warning: name was already in use; the previous texture will be replaced.",
                        "Removing texture '"};
constexpr Kind kAtlas{"Adding texture atlas '",
                      "Warning: name was already in use; the previous atlas will be replaced.",
                      "Removing texture atlas '"};
constexpr Kind kSound{"Adding sound '",
                      "Warning: name was already in use; the previous sound will be replaced.",
                      "Removing sound '"};
constexpr Kind kXml{"Adding XML '", "Warning: name was already in use; the previous XML will be replaced.",
                    "Removing xml '"};
constexpr Kind kObject{"Adding object '",
                       "Warning: name was already in use; the previous object will be replaced.",
                       "Removing object '"};
constexpr Kind kByteArray{"Adding byte array '",
                          "Warning: name was already in use; the previous byte array will be replaced.",
                          "Removing byte array '"};

// The release overloads are picked by the type of the registry's values, so add(), remove() and
// dispose() need no case distinction. Registries may hold null, hence the test.
void release(const TexturePtr& texture) {
    if (texture) texture->dispose();
}
// Disposing of an atlas disposes of its texture too, which empties every sub-texture handed out
// from it.
void release(const TextureAtlasPtr& atlas) {
    if (atlas) atlas->dispose();
}
// Clears the array itself, so everyone who still holds it sees it empty, not just the manager.
void release(const ByteArrayPtr& bytes) {
    if (bytes) bytes->clear();
}
// NOTE: a parsed XML tree is freed with its last reference; dropping it is
// all the release it needs.
void release(const XMLPtr&) {}
// Objects and sounds have no release step either; the manager merely lets go of its reference.
void release(const Value&) {}
void release(const platform::media::SoundPtr&) {}

// Values without an identity never count as the same, not even when equal. That costs nothing, as
// releasing a Value does nothing.
bool same(const Value& a, const Value& b) {
    return a.identity() ? a.identity() == b.identity() : false;
}
template <typename T> bool same(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    // Two null pointers do not count as the same, but releasing null has no effect, so add() may
    // treat them as different.
    return a && a == b;
}

// Shared by all addX() methods. A new name is simply inserted; for a name in use, the old value is
// released and the entry then overwritten in place, so that a name never occurs twice.
template <typename Map, typename T, typename Log>
void add(Map& registry, const Kind& kind, const std::string& name, T value, const Log& log) {
    // Written before the search, so the log names the asset first and the warning follows it.
    log(std::string(kind.adding) + name + "'");
    if (const auto it = registry.find(name); it != registry.end()) {
        log(kind.warning);
        // Registering the same object again must not release it.
        if (!same(it->second, value)) release(it->second);
        // Has to come after the release: the assignment drops the registry's reference to the old
        // value, which may be the last one.
        it->second = std::move(value);
        return;
    }
    registry.emplace(name, std::move(value));
}

// Shared by all removeX() methods. The entry is dropped either way; `dispose` decides whether the
// value is released first. Without it, other holders can go on using the value.
template <typename Map, typename Log>
void remove(Map& registry, const Kind& kind, std::string_view name, bool dispose, const Log& log) {
    // Logged even when no asset of that name exists, in which case nothing else happens.
    log(std::string(kind.removing) + std::string(name) + "'");
    const auto it = registry.find(name);
    if (it == registry.end()) return;
    if (dispose) release(it->second);
    // Erased through the iterator, which saves a second search and works with a string_view name.
    registry.erase(it);
}
} // namespace

const platform::lang::RegExpPtr& AssetManager::NAME_REGEX() {
    // Made on the first call and shared by every manager from then on.
    static const platform::lang::RegExpPtr regex = platform::lang::RegExp::make(NAME_PATTERN);
    return regex;
}

// The scale goes to the TextureOptions constructor and is stored as given. setScaleFactor()
// behaves differently: it replaces zero, negative numbers and NaN with the driver's content scale
// factor.
AssetManager::AssetManager(double scaleFactor, bool useMipmaps)
    : mDefaultTextureOptions(
          std::make_shared<textures::TextureOptions>(scaleFactor, useMipmaps, "bgra", false)) {}

AssetManager::~AssetManager() {
    // The list is moved out of the member before the loop, so a cancel() that reaches back to
    // mLoads cannot disturb the iteration. The moved list lives until the loop ends.
    for (const RawLoadPtr& load : std::exchange(mLoads, {}))
        load->cancel();
}

platform::lang::ClassInfo& AssetManager::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.utils::AssetManager", &EventDispatcher::staticClassInfo());
    return info;
}

void AssetManager::registerClass() {
    auto& info = staticClassInfo();
    using A = AssetManager;
    // The number of queued assets has no setter; the other properties can be read and written.
    info.property<A>("numQueuedAssets", &A::numQueuedAssets)
        .property<A>("verbose", &A::verbose, &A::setVerbose)
        .property<A>("useMipMaps", &A::useMipMaps, &A::setUseMipMaps)
        .property<A>("scaleFactor", &A::scaleFactor, &A::setScaleFactor)
        .property<A>("checkPolicyFile", &A::checkPolicyFile, &A::setCheckPolicyFile)
        .property<A>("keepAtlasXmls", &A::keepAtlasXmls, &A::setKeepAtlasXmls)
        .property<A>("keepFontXmls", &A::keepFontXmls, &A::setKeepFontXmls);
}

auto AssetManager::logger() {
    // Lets the free templates above write through the member log(). The lambda holds a bare
    // `this`, so it must not outlive the manager; add() and remove() use it only during the call.
    return [this](std::string_view message) { log(message); };
}

std::weak_ptr<AssetManager> AssetManager::weakSelf() {
    // weak_from_this() yields the type of the base class, hence the cast. When no shared_ptr owns
    // the manager, lock() gives null and the result is an empty weak pointer.
    return std::static_pointer_cast<AssetManager>(weak_from_this().lock());
}

void AssetManager::log(std::string_view message) {
    // The message is put together only when verbose is on.
    if (mVerbose) platform::trace("[AssetManager] " + std::string(message));
}

bool AssetManager::useMipMaps() const {
    return mDefaultTextureOptions->mipMapping();
}
void AssetManager::setUseMipMaps(bool value) {
    // Changes the options object in place, so anyone holding the same object sees the new value
    // too.
    mDefaultTextureOptions->setMipMapping(value);
}
double AssetManager::scaleFactor() const {
    return mDefaultTextureOptions->scale();
}
void AssetManager::setScaleFactor(double value) {
    // Passes through TextureOptions::setScale(), so 0, -1 or NaN ends up as the driver's content
    // scale factor and scaleFactor() may return something other than what was set.
    mDefaultTextureOptions->setScale(value);
}

// Releases the values but leaves them registered, so lookups still find them afterwards; purge()
// is what also empties the registries. Sounds, XML and objects are left out because their release
// does nothing.
void AssetManager::dispose() {
    for (const auto& [name, texture] : mTextures)
        release(texture);
    for (const auto& [name, atlas] : mAtlases)
        release(atlas);
    for (const auto& [name, bytes] : mByteArrays)
        release(bytes);
}

// Directly registered textures take precedence over atlas regions of the same name. A direct
// texture is returned as the same object each time, whereas a region comes back as a new
// SubTexture for each call. If several atlases have the name, the first in the map's order that
// has it wins.
TexturePtr AssetManager::getTexture(std::string_view name) const {
    if (const auto it = mTextures.find(name); it != mTextures.end()) return it->second;
    for (const auto& [atlasName, atlas] : mAtlases)
        if (atlas)
            if (TexturePtr texture = atlas->getTexture(name)) return texture;
    return nullptr;
}

std::vector<TexturePtr>& AssetManager::getTextures(std::string_view prefix,
                                                   std::vector<TexturePtr>& result) const {
    // The names arrive sorted, so the textures are appended in name order, behind whatever
    // `result` already holds. Each name is then resolved by getTexture(), with its precedence of
    // direct textures.
    getTextureNames(prefix, sNames);
    for (const std::string& name : sNames)
        result.push_back(getTexture(name));
    sNames.clear();
    return result;
}

std::vector<TexturePtr> AssetManager::getTextures(std::string_view prefix) const {
    std::vector<TexturePtr> result;
    return getTextures(prefix, result);
}

std::vector<std::string>& AssetManager::getTextureNames(std::string_view prefix,
                                                        std::vector<std::string>& result) const {
    getDictionaryKeys(mTextures, prefix, result);
    // Gathers the region names of every atlas as well. Duplicates stay: a name held by both a
    // texture and an atlas is listed twice, and getTextures() then returns the direct texture for
    // both.
    for (const auto& [name, atlas] : mAtlases)
        if (atlas) atlas->getNames(prefix, result);
    sortIgnoringCase(result);
    return result;
}

std::vector<std::string> AssetManager::getTextureNames(std::string_view prefix) const {
    std::vector<std::string> result;
    return getTextureNames(prefix, result);
}

TextureAtlasPtr AssetManager::getTextureAtlas(std::string_view name) const {
    // Null for an unknown name. The atlas is shared with the manager, so regions added to it show
    // up in getTexture() here as well.
    return lookup(mAtlases, name);
}

platform::media::SoundPtr AssetManager::getSound(std::string_view name) const {
    return lookup(mSounds, name);
}

std::vector<std::string>& AssetManager::getSoundNames(std::string_view prefix,
                                                      std::vector<std::string>& result) const {
    return getDictionaryKeys(mSounds, prefix, result);
}

std::vector<std::string> AssetManager::getSoundNames(std::string_view prefix) const {
    std::vector<std::string> result;
    return getSoundNames(prefix, result);
}

platform::media::SoundChannelPtr
AssetManager::playSound(std::string_view name, double startTime, int32_t loops,
                        const platform::media::SoundTransformPtr& transform) {
    const auto it = mSounds.find(name);
    // An unknown name and a name registered with null are treated alike: nothing is played and
    // there is no channel.
    if (it == mSounds.end() || !it->second) return nullptr;
    return it->second->play(startTime, loops, transform);
}

XMLPtr AssetManager::getXml(std::string_view name) const {
    return lookup(mXmls, name);
}

std::vector<std::string>& AssetManager::getXmlNames(std::string_view prefix,
                                                    std::vector<std::string>& result) const {
    return getDictionaryKeys(mXmls, prefix, result);
}

std::vector<std::string> AssetManager::getXmlNames(std::string_view prefix) const {
    std::vector<std::string> result;
    return getXmlNames(prefix, result);
}

Value AssetManager::getObject(std::string_view name) const {
    const auto it = mObjects.find(name);
    // An unknown name cannot be told apart from an object that was registered as null.
    return it == mObjects.end() ? Value::null() : it->second;
}

std::vector<std::string>& AssetManager::getObjectNames(std::string_view prefix,
                                                       std::vector<std::string>& result) const {
    return getDictionaryKeys(mObjects, prefix, result);
}

std::vector<std::string> AssetManager::getObjectNames(std::string_view prefix) const {
    std::vector<std::string> result;
    return getObjectNames(prefix, result);
}

ByteArrayPtr AssetManager::getByteArray(std::string_view name) const {
    // Hands out the registered array itself, not a copy. It is cleared when the entry is replaced,
    // removed with `dispose`, or purged, so whoever needs the bytes for longer has to copy them.
    return lookup(mByteArrays, name);
}

std::vector<std::string>& AssetManager::getByteArrayNames(std::string_view prefix,
                                                          std::vector<std::string>& result) const {
    return getDictionaryKeys(mByteArrays, prefix, result);
}

std::vector<std::string> AssetManager::getByteArrayNames(std::string_view prefix) const {
    std::vector<std::string> result;
    return getByteArrayNames(prefix, result);
}

void AssetManager::addTexture(const std::string& name, TexturePtr texture) {
    // The manager shares ownership from here on. A different texture already under this name is
    // disposed of at once, even if something else still draws with it.
    add(mTextures, kTexture, name, std::move(texture), logger());
}

void AssetManager::addTextureAtlas(const std::string& name, TextureAtlasPtr atlas) {
    // The comparison in add() looks at the atlas objects, not at their textures. A new atlas that
    // replaces an old one must therefore not use the same texture, as releasing the old atlas
    // disposes of it.
    add(mAtlases, kAtlas, name, std::move(atlas), logger());
}

void AssetManager::addSound(const std::string& name, platform::media::SoundPtr sound) {
    // A replaced sound is only dropped from the registry; it is not stopped here.
    add(mSounds, kSound, name, std::move(sound), logger());
}

void AssetManager::addXml(const std::string& name, XMLPtr xml) {
    add(mXmls, kXml, name, std::move(xml), logger());
}

void AssetManager::addObject(const std::string& name, Value object) {
    add(mObjects, kObject, name, std::move(object), logger());
}

void AssetManager::addByteArray(const std::string& name, ByteArrayPtr byteArray) {
    add(mByteArrays, kByteArray, name, std::move(byteArray), logger());
}

void AssetManager::removeTexture(std::string_view name, bool dispose) {
    remove(mTextures, kTexture, name, dispose, logger());
}

void AssetManager::removeTextureAtlas(std::string_view name, bool dispose) {
    remove(mAtlases, kAtlas, name, dispose, logger());
}

void AssetManager::removeSound(std::string_view name) {
    // Always false, since there is no release step for sounds that a caller could choose.
    remove(mSounds, kSound, name, false, logger());
}

void AssetManager::removeXml(std::string_view name, bool dispose) {
    // `dispose` makes no difference at present, because the release of XML is empty; the tree goes
    // with its last reference.
    remove(mXmls, kXml, name, dispose, logger());
}

void AssetManager::removeObject(std::string_view name) {
    remove(mObjects, kObject, name, false, logger());
}

void AssetManager::removeByteArray(std::string_view name, bool dispose) {
    // With `dispose` the bytes are cleared for all holders. A texture made by
    // Texture::fromAtfData() keeps its array for restoring after a lost context, so an array still
    // used that way should be removed without it.
    remove(mByteArrays, kByteArray, name, dispose, logger());
}

void AssetManager::purge() {
    log("Purging all assets, emptying queue");
    purgeQueue();
    // Has to run while the registries are still filled, because it walks them to find what needs
    // releasing.
    dispose();
    // Emptying the maps drops the manager's references, including those to sounds, XML and objects
    // that dispose() passes over. Released textures can then no longer be looked up, and the
    // manager is ready to be filled again.
    mTextures = {};
    mAtlases = {};
    mSounds = {};
    mXmls = {};
    mObjects = {};
    mByteArrays = {};
}

} // namespace scene::utils
