#pragma once

#include "platform/events/EventDispatcher.h"
namespace scene::utils {
class AssetManager;
}
#include "shell/interfaces/IRManager.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace shell::manager {

// The one resource manager, on the scene graph's AssetManager (atlases, textures,
// sounds) and the text field's font registry (bitmap fonts). Made by
// RManager::getInstance, which owns it to the end of the run.
//
// Construction starts the start-up load: the first atlas and the common atlas of
// the language are read from the bundle; "progress" events carry the fraction
// done, then both atlases are registered and "loadComplete" follows once,
// whatever became of the registrations.
class RManagerImpl : public platform::events::EventDispatcher, public interfaces::IRManager {
  public:
    static constexpr const char* FIRST_ATLAS_FILE = "texture_atlas1";
    static constexpr const char* COMMON_ATLAS_FILE = "common_atlas";
    static constexpr const char* COMMON_ATLAS_EN_FILE = "common_atlas_en";

    // The files the start-up load reads, as native paths, for reading them
    // ahead; the language must be set.
    static std::vector<std::string> startUpFiles();

    // Does not start the load: start() does, once the object is owned.
    RManagerImpl();

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void start() { preloader(); }

    // RManager::shareStartUpLoad.
    static void shareStartUpLoad(bool on);

    // Both bases are event dispatchers; the manager is one, its own.
    void addEventListener(std::string_view type, const platform::lang::FunctionPtr& listener,
                          bool useCapture = false, int priority = 0, bool useWeakReference = false) override {
        EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
    }
    void removeEventListener(std::string_view type, const platform::lang::FunctionPtr& listener,
                             bool useCapture = false) override {
        EventDispatcher::removeEventListener(type, listener, useCapture);
    }
    bool dispatchEvent(const platform::events::EventPtr& event) override {
        return EventDispatcher::dispatchEvent(event);
    }
    bool hasEventListener(std::string_view type) const override {
        return EventDispatcher::hasEventListener(type);
    }
    bool willTrigger(std::string_view type) const override { return EventDispatcher::willTrigger(type); }

    bool addBitmapFont(const std::string& name, const platform::lang::Value& bitmapOrClass,
                       const platform::lang::Value& xmlOrClass) override;
    bool addTextureAtlas(const std::string& name, const platform::lang::Value& atf_bitmapOrClass,
                         const platform::lang::Value& xmlOrClass) override;
    bool addTextureAtlasInCommon(const std::string& name, const platform::lang::Value& atf_bitmapOrClass,
                                 const platform::lang::Value& xmlOrClass) override;
    scene::text::BitmapFontPtr getBitmapFont(std::string_view name) const override;
    scene::textures::TexturePtr getTexture(std::string_view atlasName, std::string_view name) override;
    scene::textures::TexturePtr getTextureByName(std::string_view name) const override;
    std::shared_ptr<scene::display::Image> getImage(std::string_view atlasName,
                                                    std::string_view name) override;
    std::vector<scene::textures::TexturePtr> getTextures(std::string_view atlasName,
                                                         std::string_view name) const override;
    platform::media::SoundPtr getSound(std::string_view soundName) const override;
    void addSound(const std::string& soundName, platform::media::SoundPtr sound) override;

    const std::shared_ptr<scene::utils::AssetManager>& assetManager() const { return assetsManager; }
    const std::vector<std::string>& commons() const { return commonArray; }

  private:
    // The common atlas of the run's language, by its bundle file name.
    static const char* commonAtlasFile();
    void preloader();
    // The start-up load from the textures an earlier load on this context left;
    // false when there are none.
    bool serveSharedLoad();
    void keepSharedLoad();
    void onProgress(double ratio);
    void report(double ratio);
    // Reports the asset manager made while the load was starting, in order.
    void flushEarly();
    // The registrations at the end of the load; an error in one is logged and the
    // other still runs, so the load always completes.
    void registerStartUpAtlases(const std::string& commonName);
    scene::textures::TextureAtlasPtr atlasOrError(std::string_view atlasName) const;
    // The lookup itself, without the memory of earlier answers.
    scene::textures::TexturePtr findTexture(std::string_view atlasName, std::string_view name);

    std::shared_ptr<scene::utils::AssetManager> assetsManager;
    std::vector<std::string> commonArray;
    std::string commonAtlasXMLClass;
    std::string textureAtlas1XMLClass;
    // The asset manager reports its first progress inside loadQueue, before the
    // creator can listen: such reports wait for the next turn of the loop (or the
    // next report, whichever comes first).
    bool mStarting = false;
    std::vector<double> mEarly;
    // Reused by the prefix lookup, so a repeated lookup does not grow anything.
    std::vector<std::string> mNames;
    // Regions already found, by atlas and by the name asked for. An atlas is
    // registered once and never changes, so a region found stays the answer;
    // views ask for the same few names every time they are built.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename T> using ByName = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;
    ByName<ByName<scene::textures::TexturePtr>> mFound;
};

} // namespace shell::manager
