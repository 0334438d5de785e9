#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"
#include "platform/lang/XML.h"
#include "platform/media/Forward.h"
#include "scene/events/EventDispatcher.h"
#include "scene/textures/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::events {
class HTTPStatusEvent;
}
namespace scene::utils {

// Keeps the application's assets by name (textures, texture atlases, sounds,
// XML documents, plain objects and byte arrays) and fills those registries from
// a queue of raw assets: bundle and file addresses, File objects and folders,
// classes of embedded assets, and arrays of these.
//
// A run of the queue (loadQueue) loads one entry at a time, each from a fresh
// one-shot timer, recognises what the data is (by extension, by the reply's
// content type, then by its first bytes: ATF, JSON, XML), turns it into a
// texture, sound, object, XML or byte array and registers it. Atlas and
// bitmap-font descriptions are held back and built after the last entry.
// Every entry ends: a failure is logged and the entry completes with nothing,
// so a run always reports its final progress of 1 exactly once.
//
// Textures the manager made reload their raw asset after a lost GPU context;
// "texturesRestored" follows once every lost texture is back. purgeQueue()
// cancels a run ("cancel"); what is still in flight then registers nothing.
//
// The manager owns what it registers. Owned by std::shared_ptr (make()): the
// loads in flight reach it weakly and do nothing once it is gone.
class AssetManager : public events::EventDispatcher {
  public:
    static constexpr const char* HTTP_RESPONSE_STATUS = "httpResponseStatus";
    // The events the manager dispatches.
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* TEXTURES_RESTORED = "texturesRestored";
    // The base name of the last path segment (group 1) and its extension (group 2);
    // a query is ignored.
    static constexpr const char* NAME_PATTERN = "([^\\?\\/\\\\]+?)(?:\\.([\\w\\-]+))?(?:\\?.*)?$";
    static const platform::lang::RegExpPtr& NAME_REGEX();

    // A run that cannot get its GPU context back within this time gives the
    // entry up rather than retrying for ever.
    static constexpr double kContextRetryLimitMs = 5000;

    using ProgressCallback = std::function<void(double ratio)>;

    explicit AssetManager(double scaleFactor = 1, bool useMipmaps = false);
    static std::shared_ptr<AssetManager> make(double scaleFactor = 1, bool useMipmaps = false) {
        return std::make_shared<AssetManager>(scaleFactor, useMipmaps);
    }
    ~AssetManager() override;

    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Frees what is registered (textures and atlases disposed, byte arrays
    // cleared) but keeps the names: lookups then give the disposed objects.
    void dispose();

    // A texture of that name, else the first atlas region of that name.
    textures::TexturePtr getTexture(std::string_view name) const;
    // The textures whose names start with `prefix`, appended in name order.
    std::vector<textures::TexturePtr>& getTextures(std::string_view prefix,
                                                   std::vector<textures::TexturePtr>& result) const;
    std::vector<textures::TexturePtr> getTextures(std::string_view prefix = "") const;
    // Names of textures and atlas regions that start with `prefix` (case
    // matters), appended to `result`; the whole of `result` is then sorted
    // without regard to case. A name in both is listed twice.
    std::vector<std::string>& getTextureNames(std::string_view prefix,
                                              std::vector<std::string>& result) const;
    std::vector<std::string> getTextureNames(std::string_view prefix = "") const;
    textures::TextureAtlasPtr getTextureAtlas(std::string_view name) const;
    platform::media::SoundPtr getSound(std::string_view name) const;
    std::vector<std::string>& getSoundNames(std::string_view prefix, std::vector<std::string>& result) const;
    std::vector<std::string> getSoundNames(std::string_view prefix = "") const;
    // Null, and nothing plays, for a name that is not registered.
    platform::media::SoundChannelPtr playSound(std::string_view name, double startTime = 0, int32_t loops = 0,
                                               const platform::media::SoundTransformPtr& transform = nullptr);
    platform::lang::XMLPtr getXml(std::string_view name) const;
    std::vector<std::string>& getXmlNames(std::string_view prefix, std::vector<std::string>& result) const;
    std::vector<std::string> getXmlNames(std::string_view prefix = "") const;
    // Null for a name that is not registered.
    platform::lang::Value getObject(std::string_view name) const;
    std::vector<std::string>& getObjectNames(std::string_view prefix, std::vector<std::string>& result) const;
    std::vector<std::string> getObjectNames(std::string_view prefix = "") const;
    std::shared_ptr<platform::utils::ByteArray> getByteArray(std::string_view name) const;
    std::vector<std::string>& getByteArrayNames(std::string_view prefix,
                                                std::vector<std::string>& result) const;
    std::vector<std::string> getByteArrayNames(std::string_view prefix = "") const;

    // A name in use is replaced, with a warning; the earlier texture, atlas or
    // byte array is released.
    void addTexture(const std::string& name, textures::TexturePtr texture);
    void addTextureAtlas(const std::string& name, textures::TextureAtlasPtr atlas);
    void addSound(const std::string& name, platform::media::SoundPtr sound);
    void addXml(const std::string& name, platform::lang::XMLPtr xml);
    void addObject(const std::string& name, platform::lang::Value object);
    void addByteArray(const std::string& name, std::shared_ptr<platform::utils::ByteArray> byteArray);

    void removeTexture(std::string_view name, bool dispose = true);
    void removeTextureAtlas(std::string_view name, bool dispose = true);
    void removeSound(std::string_view name);
    void removeXml(std::string_view name, bool dispose = true);
    void removeObject(std::string_view name);
    void removeByteArray(std::string_view name, bool dispose = true);

    // Ends the run in progress at once and empties the queue; "cancel" tells the
    // entries in flight, which then register nothing.
    void purgeQueue();
    // purgeQueue(), dispose(), and every registry emptied.
    void purge();

    // Each raw asset in order: an Array (its items, recursively), EmbeddedAssets
    // (its asset-class members), a File (a folder is walked recursively, hidden
    // files skipped, a folder already being walked through a symbolic link not
    // entered again), or an address. ArgumentError when no name can be derived.
    void enqueue(const platform::lang::Value& rawAsset);
    void enqueue(std::initializer_list<platform::lang::Value> rawAssets);
    // Queues one asset under `name` (derived from the asset when absent) with a
    // copy of `options` (none: the manager's default options, shared); returns
    // the name.
    std::string enqueueWithName(const platform::lang::Value& asset,
                                std::optional<std::string> name = std::nullopt,
                                const textures::TextureOptions* options = nullptr);
    // Processes the whole queue; `onProgress` (may be empty) hears 0, values
    // within each entry, k/N as entry k completes, and 1 once the held-back
    // descriptions are built. Error when there is no current SceneDriver with a
    // context, or when a run is going on.
    void loadQueue(ProgressCallback onProgress);
    int numQueuedAssets() const { return static_cast<int>(mQueue.size()); }
    bool isLoading() const { return mIsLoading; }

    bool verbose() const { return mVerbose; }
    void setVerbose(bool value) { mVerbose = value; }
    bool useMipMaps() const;
    void setUseMipMaps(bool value);
    double scaleFactor() const;
    void setScaleFactor(double value);
    bool checkPolicyFile() const { return mCheckPolicyFile; }
    void setCheckPolicyFile(bool value) { mCheckPolicyFile = value; }
    bool keepAtlasXmls() const { return mKeepAtlasXmls; }
    void setKeepAtlasXmls(bool value) { mKeepAtlasXmls = value; }
    bool keepFontXmls() const { return mKeepFontXmls; }
    void setKeepFontXmls(bool value) { mKeepFontXmls = value; }

  protected:
    struct QueueEntry {
        std::string name;
        platform::lang::Value asset;
        // A copy of the options given, or the manager's default options themselves.
        std::shared_ptr<textures::TextureOptions> options;
    };
    const std::vector<QueueEntry>& queue() const { return mQueue; }

    // The name of a raw asset: the base name of an address or of a file
    // reference's name, "%20" read as a blank.
    virtual std::string getName(const platform::lang::Value& rawAsset);
    // Called on every loaded byte array before it is examined.
    virtual std::shared_ptr<platform::utils::ByteArray>
    transformData(std::shared_ptr<platform::utils::ByteArray> data, const std::string& url);
    // "[AssetManager] " + message to the trace output while verbose is on.
    virtual void log(std::string_view message);

  private:
    struct Run;
    struct Entry;
    struct RawLoad;
    using RunPtr = std::shared_ptr<Run>;
    using EntryPtr = std::shared_ptr<Entry>;
    using RawLoadPtr = std::shared_ptr<RawLoad>;
    using CompleteCallback = std::function<void(const platform::lang::Value& asset)>;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename T> using Registry = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    std::weak_ptr<AssetManager> weakSelf();
    // `log` as a callable for the registry helpers.
    auto logger();

    void enqueueWalking(const platform::lang::Value& rawAsset, std::vector<std::string>& walking);

    void resume(const RunPtr& run);
    void processNext(const RunPtr& run);
    void progress(const Run& run, double ratio);
    void processXmls(Run& run);
    void processAtlasXml(const platform::lang::XMLPtr& xml);
    void processFontXml(const platform::lang::XMLPtr& xml);

    void processRawAsset(const QueueEntry& queued, const RunPtr& run);
    // What became of an entry's asset: it is done; a texture upload will finish
    // the entry; or the entry waits for its GPU context and will be processed again.
    enum class Step : uint8_t { Finished, Uploading, Retrying };
    void process(const EntryPtr& entry, const platform::lang::Value& asset);
    Step processAsset(const EntryPtr& entry, const platform::lang::Value& asset);
    void finishEntry(const EntryPtr& entry);
    void installRestore(const textures::TexturePtr& texture, const platform::lang::Value& rawAsset);
    void restoreTexture(const std::weak_ptr<platform::lang::NativeObject>& texture,
                        const platform::lang::Value& asset);

    void loadRawAsset(const platform::lang::Value& rawAsset, ProgressCallback onProgress,
                      CompleteCallback onComplete);
    void startDownload(const RawLoadPtr& load);
    void onHttpResponseStatus(RawLoad& load, const platform::events::HTTPStatusEvent& event);
    void onUrlLoaderComplete(const RawLoadPtr& load);
    void completeLater(const RawLoadPtr& load, const platform::lang::Value& asset);
    void complete(const RawLoadPtr& load, const platform::lang::Value& asset);

    static bool byteArrayStartsWith(const platform::utils::ByteArray& bytes, char c);
    static std::optional<std::string> getHttpHeader(const platform::events::HTTPStatusEvent& event,
                                                    std::string_view name);
    static std::optional<std::string> getBasenameFromUrl(std::string_view url);
    static std::optional<std::string> getExtensionFromUrl(std::string_view url);

    std::weak_ptr<events::EventDispatcher> mSceneDriver;
    int mNumLostTextures = 0;
    int mNumRestoredTextures = 0;
    std::shared_ptr<textures::TextureOptions> mDefaultTextureOptions;
    bool mCheckPolicyFile = false;
    bool mKeepAtlasXmls = false;
    bool mKeepFontXmls = false;
    bool mVerbose = false;
    std::vector<QueueEntry> mQueue;
    bool mIsLoading = false;
    uint32_t mTimeoutID = 0;
    // The run in progress; purgeQueue() ends it, so that an entry of it that
    // completes later (an ATF upload) cannot move the queue on.
    RunPtr mRun;
    // The downloads in flight. Their listeners hold them weakly; the manager's
    // end closes them, so no download outlives the manager it reports to.
    std::vector<RawLoadPtr> mLoads;

    Registry<textures::TexturePtr> mTextures;
    Registry<textures::TextureAtlasPtr> mAtlases;
    Registry<platform::media::SoundPtr> mSounds;
    Registry<platform::lang::XMLPtr> mXmls;
    Registry<platform::lang::Value> mObjects;
    Registry<std::shared_ptr<platform::utils::ByteArray>> mByteArrays;
};

} // namespace scene::utils
