/*
 * Brings in the two start-up atlas textures, registers them as named atlases and answers later
 * lookups of regions, fonts and sounds. preloader() either takes the textures kept from an earlier
 * load or queues the files. Progress then runs through onProgress() to report(), which at a ratio
 * of 1 registers the atlases before it tells the listeners. Start-up and later atlases alike enter
 * through addTextureAtlas(), which accepts several kinds of source. Region lookups go through
 * getTexture(), which remembers hits in mFound and falls back on the atlases named in commonArray.
 */
#include "shell/manager/RManagerImpl.h"

#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/TextureBase.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "platform/lang/XML.h"
#include "platform/media/Sound.h"
#include "platform/net/LoadAddress.h"
#include "platform/utils/ByteArray.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "scene/utils/AssetManager.h"
#include "shell/FileLoadUtil.h"
#include "shell/Locale.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/logging/Printer.h"

#include <utility>

namespace shell::manager {

using platform::lang::Value;
using scene::textures::AssetClass;
using scene::textures::Texture;
using scene::textures::TextureAtlas;

namespace {

constexpr const char* kAtfHint = "Error:请使用ATF纹理";

// Shared by startUpFiles() and preloader(), so the files read ahead are the ones the load asks
// for: "texture_atlas1" gives "assets/texture_atlas1.atf".
std::string bundleAddressOf(const char* atlasFile) {
    return std::string("assets/") + atlasFile + ".atf";
}

std::string textOf(const platform::utils::ByteArray& bytes) {
    return std::string(bytes.data().begin(), bytes.data().end());
}

// The description argument as an XML document: given as one, or made from a new
// instance of an asset class holding its UTF-8 text. The class's text is noted
// in the trace by name and size (the whole text would drown the trace).
platform::lang::XMLPtr xmlOf(const Value& xmlOrClass, bool traceCopy) {
    // A ready document is passed on without a copy. A value that is neither a document nor an
    // asset class throws below, and since both callers come here first, no texture has been made
    // by then.
    if (auto xml = xmlOrClass.asNative<platform::lang::XML>()) return xml;
    const auto assetClass = xmlOrClass.asNative<AssetClass>();
    if (!assetClass)
        throw platform::lang::TypeError("Error #1007: Instantiation attempted on a non-constructor.", 1007);
    const Value instance = assetClass->newInstance();
    if (!instance.isByteArray())
        throw platform::lang::TypeError(
            "Error #1034: Type Coercion failed: " + assetClass->name() + " is not a ByteArray.", 1034);
    const std::string text = textOf(*instance.asByteArray());
    if (traceCopy)
        platform::trace(assetClass->name() + ": " + std::to_string(text.size()) + " bytes of atlas XML");
    return platform::lang::XML::parse(text);
}

// A texture from a bitmap or bitmap data, as fonts and picture atlases make it.
scene::textures::TexturePtr pictureTexture(const Value& picture) {
    if (auto bitmap = picture.asNative<platform::display::Bitmap>())
        return Texture::fromBitmap(*bitmap, true, false, 1, "bgra", false);
    if (auto data = picture.asNative<platform::display::BitmapData>())
        return Texture::fromBitmapData(data, true, false, 1, "bgra", false);
    // Any other value, a byte array included, gives null, which the callers take as "not a
    // picture".
    return nullptr;
}

// The start-up textures of earlier loads by bundle file name, for shareStartUpLoad.
// Never freed: their context may be gone by the end of the process.
bool sShareStartUpLoad = false;
std::unordered_map<std::string, scene::textures::TexturePtr>& sharedStartUpTextures() {
    static auto* kept = new std::unordered_map<std::string, scene::textures::TexturePtr>();
    return *kept;
}

} // namespace

// The flag is read twice in a load: by serveSharedLoad() at the start and by keepSharedLoad() at
// the end. Turning it off leaves the kept textures in the map.
void RManagerImpl::shareStartUpLoad(bool on) {
    sShareStartUpLoad = on;
}

// The load cannot start here: it takes weak_from_this(), which is empty until a shared_ptr owns
// the object, and every report would then be dropped as expired.
RManagerImpl::RManagerImpl()
    : assetsManager(scene::utils::AssetManager::make(1, false)), commonAtlasXMLClass("common_atlas_xml"),
      textureAtlas1XMLClass("texture_atlas1_xml") {}

platform::lang::ClassInfo& RManagerImpl::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.manager::RManagerImpl",
                                          &EventDispatcher::staticClassInfo());
    return info;
}

// Reads the language anew on each call, so it must not change between preloader() and report():
// the texture is stored under the file name chosen at the start and looked up under the one chosen
// at the end.
const char* RManagerImpl::commonAtlasFile() {
    return Locale::TYPE == Locale::EN_US ? COMMON_ATLAS_EN_FILE : COMMON_ATLAS_FILE;
}

std::vector<std::string> RManagerImpl::startUpFiles() {
    std::vector<std::string> paths;
    for (const char* file : {FIRST_ATLAS_FILE, commonAtlasFile()})
        paths.push_back(platform::net::LoadAddress::resolve(bundleAddressOf(file)).target);
    return paths;
}

void RManagerImpl::preloader() {
    if (serveSharedLoad()) return;
    assetsManager->enqueue(
        {Value(bundleAddressOf(FIRST_ATLAS_FILE)), Value(bundleAddressOf(commonAtlasFile()))});
    // The asset manager reaches the manager weakly: a manager dropped by a test
    // while its load runs simply hears nothing more.
    std::weak_ptr<platform::lang::NativeObject> self = weak_from_this();
    mStarting = true;
    {
        // Lowers the flag even when loadQueue throws. Left up, it would make onProgress() store
        // every later ratio and dispatch none.
        platform::lang::ScopeGuard lower([&] { mStarting = false; });
        assetsManager->loadQueue([self, this](double ratio) {
            if (self.expired()) return;
            onProgress(ratio);
        });
    }
    // If a later report has already drained mEarly when this timer fires, flushEarly() finds an
    // empty list, so no ratio is dispatched twice.
    if (!mEarly.empty())
        platform::Runtime::current().setTimeout(
            [self, this] {
                if (!self.expired()) flushEarly();
            },
            0);
}

// Works in two passes: both textures are found and checked against the current context before
// either is added. A false return therefore leaves the asset manager untouched, and preloader()
// can queue the ordinary load.
bool RManagerImpl::serveSharedLoad() {
    platform::display3d::Context3D* context = scene::core::CurrentDriver::context();
    if (!sShareStartUpLoad || !context) return false;
    const auto& kept = sharedStartUpTextures();
    std::vector<std::pair<std::string, scene::textures::TexturePtr>> served;
    for (const char* file : {FIRST_ATLAS_FILE, commonAtlasFile()}) {
        const auto found = kept.find(file);
        if (found == kept.end() || !found->second->base() || !found->second->base()->belongsTo(*context))
            return false;
        served.emplace_back(file, found->second);
    }
    for (auto& [file, texture] : served)
        assetsManager->addTexture(file, std::move(texture));
    // Completes as a load does, after the creator has had the chance to listen.
    std::weak_ptr<platform::lang::NativeObject> self = weak_from_this();
    // Goes straight to report(1), past onProgress(), so listeners of a served load hear
    // "loadComplete" without any "progress" before it.
    platform::Runtime::current().setTimeout(
        [self, this] {
            if (!self.expired()) report(1);
        },
        0);
    return true;
}

// Overwrites an entry left from an older context, so the next manager finds textures of the newest
// load. A file without a texture is skipped and its entry stays as it was.
void RManagerImpl::keepSharedLoad() {
    if (!sShareStartUpLoad) return;
    for (const char* file : {FIRST_ATLAS_FILE, commonAtlasFile()})
        if (auto texture = assetsManager->getTexture(file))
            sharedStartUpTextures()[file] = std::move(texture);
}

void RManagerImpl::onProgress(double ratio) {
    if (mStarting) {
        mEarly.push_back(ratio);
        return;
    }
    // Held ratios go out before the new one, which keeps the order: with 0 held during loadQueue
    // and 0.5 arriving now, listeners hear 0, then 0.5.
    flushEarly();
    report(ratio);
}

void RManagerImpl::flushEarly() {
    std::vector<double> early;
    // Emptying the member before dispatching means that a listener which causes another report
    // cannot change the list being walked or send its ratios again.
    early.swap(mEarly);
    for (double ratio : early)
        report(ratio);
}

void RManagerImpl::report(double ratio) {
    // An exact comparison: 0.99 is still progress, and only 1 completes the load. The 1 itself is
    // not sent as a "progress" event.
    if (ratio != 1) {
        auto event = std::make_shared<events::PreLoadEvent>(events::PreLoadEvent::PROGRESS);
        event->progress = ratio;
        dispatchEvent(event);
        return;
    }
    keepSharedLoad();
    // Must come before the dispatch, because listeners of "loadComplete" may look up regions in
    // these atlases at once.
    registerStartUpAtlases(commonAtlasFile());
    dispatchEvent(std::make_shared<events::PreLoadEvent>(events::PreLoadEvent::LOAD_COMPLETE));
}

void RManagerImpl::registerStartUpAtlases(const std::string& commonName) {
    // NOTE: an error here would otherwise leave the splash up for ever; the
    // atlas stays unregistered and its first lookup names it.
    const auto guarded = [](const char* atlas, const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            logging::Printer::print(std::string("add texture atlas [") + atlas + "] error: " + e.what());
        }
    };
    guarded("textureAtlas1", [&] {
        addTextureAtlas("textureAtlas1", Value(assetsManager->getTexture(FIRST_ATLAS_FILE)),
                        Value(assets::EmbeddedAsset::get(textureAtlas1XMLClass)));
    });
    guarded("commonAtlas", [&] {
        const auto texture = Value(assetsManager->getTexture(commonName));
        const auto file = FileLoadUtil::load("app:///assets/" + commonName + ".xml");
        if (!file)
            addTextureAtlas("commonAtlas", texture, Value(assets::EmbeddedAsset::get(commonAtlasXMLClass)));
        else
            addTextureAtlas("commonAtlas", texture, Value(platform::lang::XML::parse(textOf(*file))));
    });
}

bool RManagerImpl::addTextureAtlas(const std::string& name, const Value& atf_bitmapOrClass,
                                   const Value& xmlOrClass) {
    if (!scene::core::CurrentDriver::exists()) platform::trace("xx");
    // The first registration of a name wins. A second one returns false before its arguments are
    // looked at, which is what lets mFound keep its answers.
    if (assetsManager->getTextureAtlas(name)) return false;

    const auto xml = xmlOf(xmlOrClass, true);
    // Taken after the description is parsed, so the logged cost covers making the texture and the
    // atlas but not reading the XML.
    const int32_t start = platform::Runtime::current().getTimer();
    logging::Printer::print("adding textureAtlas [" + name + "]");

    scene::textures::TextureAtlasPtr atlas;
    if (auto assetClass = atf_bitmapOrClass.asNative<AssetClass>()) {
        const Value instance = assetClass->newInstance();
        if (instance.isByteArray()) {
            // The try covers both the upload and the atlas built on it, so a failure in either
            // reaches the caller as the same Error.
            try {
                auto texture = Texture::fromAtfData(instance.asByteArray(), 1, true, nullptr, false);
                // A lost context reads the class again: a page's bytes are not kept for the run.
                auto* root = texture->root();
                // The raw pointer suffices because the callback is set on the very object it
                // points to; a shared pointer to the texture in there could keep it alive through
                // itself.
                root->setOnRestore([root, assetClass] {
                    const Value fresh = assetClass->newInstance();
                    if (fresh.isByteArray()) root->uploadAtfData(*fresh.asByteArray(), 0);
                });
                atlas = std::make_shared<TextureAtlas>(texture, xml);
            } catch (const std::exception& e) {
                // The hint replaces the error for the caller; the cause stays in the log.
                logging::Printer::print("add texture atlas [" + name + "] ATF failure: " + e.what());
                throw platform::lang::Error("请在编译参数中加上 \"-swf-version 23\"");
            }
        } else if (auto texture = pictureTexture(instance)) {
            // The hint is written before the texture is made, as the bitmap paths do.
            logging::Printer::print(kAtfHint);
            atlas = std::make_shared<TextureAtlas>(texture, xml);
        }
    } else if (auto texture = pictureTexture(atf_bitmapOrClass)) {
        atlas = std::make_shared<TextureAtlas>(texture, xml);
    } else if (auto ready = atf_bitmapOrClass.asNative<Texture>()) {
        // The path of the start-up atlases, whose textures the asset manager has already made.
        atlas = std::make_shared<TextureAtlas>(ready, xml);
    }

    // Reached with null when the source was of no accepted kind. This is reported by the return
    // value, whereas a bad description or failed ATF data throws.
    if (!atlas) {
        logging::Printer::print("add texture atlas [" + name + "] error");
        return false;
    }
    // Registered only once it is complete, so after a failure the name is still free for another
    // attempt.
    assetsManager->addTextureAtlas(name, atlas);
    const int32_t cost = platform::Runtime::current().getTimer() - start;
    logging::Printer::print("add texture atlas [" + name + "] complete, cost " + std::to_string(cost) +
                            " ms");
    return true;
}

bool RManagerImpl::addTextureAtlasInCommon(const std::string& name, const Value& atf_bitmapOrClass,
                                           const Value& xmlOrClass) {
    const bool added = addTextureAtlas(name, atf_bitmapOrClass, xmlOrClass);
    // The name joins the fallback list whatever addTextureAtlas() returned, so an atlas registered
    // earlier can be made common by this call although it returns false. An exception skips this
    // line.
    commonArray.push_back(name);
    return added;
}

bool RManagerImpl::addBitmapFont(const std::string& name, const Value& bitmapOrClass,
                                 const Value& xmlOrClass) {
    // The registry belongs to TextField, not to this manager, so a font registered elsewhere under
    // the name also makes this return false.
    if (scene::text::TextField::getBitmapFont(name)) return false;
    const auto xml = xmlOf(xmlOrClass, false);
    scene::textures::TexturePtr texture;
    if (auto assetClass = bitmapOrClass.asNative<AssetClass>())
        texture = pictureTexture(assetClass->newInstance());
    else
        texture = pictureTexture(bitmapOrClass);
    // Fonts accept only bitmaps and bitmap data, directly or from an asset class. An asset class
    // holding ATF bytes ends here.
    if (!texture) return false;
    scene::text::TextField::registerBitmapFont(std::make_shared<scene::text::BitmapFont>(texture, xml), name);
    return true;
}

// Turns a missing atlas into an error that names it, so the lookups built on this can use the
// result without a null test.
scene::textures::TextureAtlasPtr RManagerImpl::atlasOrError(std::string_view atlasName) const {
    auto atlas = assetsManager->getTextureAtlas(atlasName);
    if (!atlas)
        throw platform::lang::TypeError("Texture atlas not registered: " + std::string(atlasName), 1009);
    return atlas;
}

scene::textures::TexturePtr RManagerImpl::getTexture(std::string_view atlasName, std::string_view name) {
    // Both levels are searched by string_view, so a repeated lookup builds no string.
    if (auto atlas = mFound.find(atlasName); atlas != mFound.end())
        if (auto found = atlas->second.find(name); found != atlas->second.end()) return found->second;
    auto texture = findTexture(atlasName, name);
    // Only hits are remembered. A miss is searched again each time, because an atlas added to the
    // common list later may supply the region. The key is the atlas and name asked for, even when
    // the region came from a common atlas or under a longer name.
    if (texture) {
        auto atlas = mFound.find(atlasName);
        if (atlas == mFound.end())
            atlas = mFound.emplace(std::string(atlasName), ByName<scene::textures::TexturePtr>{}).first;
        atlas->second.emplace(std::string(name), texture);
    }
    return texture;
}

scene::textures::TexturePtr RManagerImpl::findTexture(std::string_view atlasName, std::string_view name) {
    const auto atlas = atlasOrError(atlasName);
    // Tries the exact name, then the first name getNames() gives for it, then the exact name in
    // each common atlas in the order they were added. If "btn" is missing but "btn_up" is listed
    // first for it, "btn_up" is the answer and the common atlases are not asked.
    if (auto texture = atlas->getTexture(name)) return texture;
    // The list is shared by all lookups; without this, a name from an earlier one could be taken
    // as the answer.
    mNames.clear();
    atlas->getNames(name, mNames);
    if (!mNames.empty()) return atlas->getTexture(mNames.front());
    for (const std::string& common : commonArray)
        if (auto texture = atlasOrError(common)->getTexture(name)) return texture;
    return nullptr;
}

std::shared_ptr<scene::display::Image> RManagerImpl::getImage(std::string_view atlasName,
                                                              std::string_view name) {
    auto texture = getTexture(atlasName, name);
    // A missing region is an Error naming atlas and region, while an unregistered atlas has
    // already thrown a TypeError inside getTexture().
    if (!texture) throw platform::lang::Error(std::string(atlasName) + ":" + std::string(name) + "找不到");
    return std::make_shared<scene::display::Image>(std::move(texture));
}

std::vector<scene::textures::TexturePtr> RManagerImpl::getTextures(std::string_view atlasName,
                                                                   std::string_view name) const {
    // Asks the named atlas alone: neither the common atlases nor mFound take part.
    return atlasOrError(atlasName)->getTextures(name);
}

scene::textures::TexturePtr RManagerImpl::getTextureByName(std::string_view name) const {
    // Goes to the asset manager without an atlas name, so "texture_atlas1" gives the whole
    // start-up texture rather than a region.
    return assetsManager->getTexture(name);
}

scene::text::BitmapFontPtr RManagerImpl::getBitmapFont(std::string_view name) const {
    return scene::text::TextField::getBitmapFont(name);
}

platform::media::SoundPtr RManagerImpl::getSound(std::string_view soundName) const {
    return assetsManager->getSound(soundName);
}

void RManagerImpl::addSound(const std::string& soundName, platform::media::SoundPtr sound) {
    assetsManager->addSound(soundName, std::move(sound));
}

} // namespace shell::manager
