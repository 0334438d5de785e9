// The asset manager's queue: enqueuing raw assets under their names, the run
// of loadQueue with its progress, the held-back descriptions at its end, and
// cancelling. Loading and recognising one entry is in AssetManagerLoad.cpp.
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/RegExp.h"
#include "platform/lang/XMLList.h"
#include "platform/utils/Timing.h"
#include "platform/utils/Unescape.h"
#include "scene/core/CurrentDriver.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureAtlas.h"
#include "scene/textures/TextureOptions.h"
#include "scene/utils/AssetManagerRun.h"
#include "scene/utils/EmbeddedAssets.h"

#include <algorithm>
#include <filesystem>

namespace scene::utils {

using platform::filesystem::File;
using platform::filesystem::FileReference;
using platform::lang::Value;
using platform::lang::XMLPtr;

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, since an empty string is found at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The folder's real path, so that a folder reached again through a symbolic
// link is recognised; empty when it cannot be resolved.
std::string realPathOf(const File& folder) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder.nativePath(), error);
    return error ? std::string() : real.string();
}
} // namespace

// Each outer call starts with an empty `walking` list, so the loop check covers one walk only; a
// folder enqueued twice is listed twice.
void AssetManager::enqueue(const Value& rawAsset) {
    std::vector<std::string> walking;
    enqueueWalking(rawAsset, walking);
}

void AssetManager::enqueue(std::initializer_list<Value> rawAssets) {
    for (const Value& rawAsset : rawAssets)
        enqueue(rawAsset);
}

// Flattens arrays and folders recursively until single assets reach enqueueWithName. `walking`
// holds the real paths of the folders now open above this call, not of all folders seen.
void AssetManager::enqueueWalking(const Value& rawAsset, std::vector<std::string>& walking) {
    if (rawAsset.isArray()) {
        // A copy: the array may be changed by whoever else holds it.
        const std::vector<Value> items = rawAsset.asArray()->items();
        for (const Value& item : items)
            enqueueWalking(item, walking);
        return;
    }
    const auto embedded = rawAsset.asNative<EmbeddedAssets>();
    if (embedded || rawAsset.asNative<textures::AssetClass>()) {
        // An asset class is a class too, one without static members.
        const std::string shortName =
            embedded ? embedded->shortName() : rawAsset.asNative<textures::AssetClass>()->name();
        if (mVerbose) log("Looking for static embedded assets in '" + shortName + "'");
        if (!embedded) return;
        const std::vector<EmbeddedAssets::Member> members = embedded->members();
        // Two passes put the constants ahead of the variables. The member's own name goes along
        // because getName takes only strings and file references and throws for a class value.
        for (const bool constants : {true, false})
            for (const EmbeddedAssets::Member& member : members)
                if (member.constant == constants && member.declaredType == "Class")
                    enqueueWithName(member.value, member.name);
        return;
    }
    if (const auto file = rawAsset.asNative<File>()) {
        if (!file->exists()) {
            log("File or directory not found: '" + file->url() + "'");
            return;
        }
        // Hidden files and folders are passed over without a log line, even when handed in
        // directly.
        if (file->isHidden()) return;
        if (!file->isDirectory()) {
            enqueueWithName(rawAsset);
            return;
        }
        const std::string real = realPathOf(*file);
        if (std::find(walking.begin(), walking.end(), real) != walking.end()) {
            log("Skipping symbolic-link loop: '" + file->url() + "'");
            return;
        }
        std::vector<platform::filesystem::FilePtr> listing;
        // An unreadable folder costs only its own contents; the walk goes on with its siblings.
        try {
            listing = file->getDirectoryListing();
        } catch (const platform::lang::Error& e) {
            log("Cannot read directory '" + file->url() + "': " + e.message());
            return;
        }
        walking.push_back(real);
        for (const auto& child : listing)
            enqueueWalking(Value(child), walking);
        // Taking the folder off again leaves only ancestors in the list. Two sibling links to one
        // folder are therefore both walked, while a link back to a folder above is refused.
        walking.pop_back();
        return;
    }
    if (rawAsset.isString()) {
        enqueueWithName(rawAsset);
        return;
    }
    log("Ignoring unsupported asset type: " + platform::lang::getQualifiedClassName(rawAsset));
}

// Appends one entry and returns the name it will have. A File is stored as its unescaped URL
// string, so the name is then taken from that string. Passed options are cloned for the entry;
// entries without options share the manager's default object.
std::string AssetManager::enqueueWithName(const Value& asset, std::optional<std::string> name,
                                          const textures::TextureOptions* options) {
    Value raw = asset;
    if (const auto file = asset.asNative<File>()) raw = Value(platform::utils::unescape(file->url()));
    if (!name) name = getName(raw);
    auto entryOptions =
        options ? std::make_shared<textures::TextureOptions>(options->clone()) : mDefaultTextureOptions;
    log("Enqueuing '" + *name + "'");
    mQueue.push_back({*name, std::move(raw), std::move(entryOptions)});
    return *name;
}

// Spaces written as "%20" are decoded before the name is matched. Other types, and texts that
// yield no name or an empty one, throw ArgumentError, so the result is never empty.
std::string AssetManager::getName(const Value& rawAsset) {
    std::optional<std::string> text;
    if (rawAsset.isString())
        text = rawAsset.asString();
    else if (const auto reference = rawAsset.asNative<FileReference>())
        text = reference->name();
    if (!text)
        throw platform::lang::ArgumentError("Cannot extract names for objects of type '" +
                                            platform::lang::getQualifiedClassName(rawAsset) + "'");
    const std::optional<std::string> name = getBasenameFromUrl(replaceAll(*text, "%20", " "));
    if (name && !name->empty()) return *name;
    throw platform::lang::ArgumentError("Could not extract name from String '" + rawAsset.toString() + "'");
}

// The match positions are kept in the regex object, so the groups must be read before the next
// find on it. Group 1 is the base name.
std::optional<std::string> AssetManager::getBasenameFromUrl(std::string_view url) {
    platform::lang::RegExp& regex = *NAME_REGEX();
    if (!regex.find(url, 0)) return std::nullopt;
    return std::string(url.substr(regex.groupStart(1), regex.groupEnd(1) - regex.groupStart(1)));
}

std::optional<std::string> AssetManager::getExtensionFromUrl(std::string_view url) {
    platform::lang::RegExp& regex = *NAME_REGEX();
    // A URL can match without group 2; its start is then npos, and substr would throw on it.
    if (!regex.find(url, 0) || regex.groupStart(2) == platform::lang::RegExp::npos) return std::nullopt;
    return std::string(url.substr(regex.groupStart(2), regex.groupEnd(2) - regex.groupStart(2)));
}

// Starts a run over the current queue. Both checks come before the run is created, so a refused
// call leaves the queue and a run in progress as they were. With an empty queue the run ends
// inside this call and reports 1.0 before it returns.
void AssetManager::loadQueue(ProgressCallback onProgress) {
    if (!core::CurrentDriver::context())
        throw platform::lang::Error(
            "The SceneDriver instance needs to be ready before textures can be loaded.");
    mSceneDriver = core::CurrentDriver::dispatcher();
    if (mIsLoading) throw platform::lang::Error("The queue is already being processed");

    auto run = std::make_shared<Run>();
    run->onProgress = std::move(onProgress);
    run->numElements = static_cast<int>(mQueue.size());
    mIsLoading = true;
    mRun = run;
    resume(run);
}

// Called between entries: it either schedules the next one or closes the run, then reports
// progress.
void AssetManager::resume(const RunPtr& run) {
    if (!run->live) return;
    // With 4 entries at the start and 3 left, the ratio is 1 - 3/4 = 0.25. Testing for an empty
    // queue first also avoids dividing by zero when the run started with none.
    run->currentRatio = mQueue.empty() ? 1.0 : 1.0 - static_cast<double>(mQueue.size()) / run->numElements;
    if (!mQueue.empty()) {
        // The timer returns to the event loop between entries, so the call stack does not grow
        // with the queue. The weak reference keeps a pending timer from holding the manager alive.
        mTimeoutID = platform::utils::setTimeout(
            [weak = weakSelf(), run] {
                if (auto self = weak.lock()) self->processNext(run);
            },
            1);
    } else {
        // The descriptions wait until here because they look up textures by name, which other
        // entries of the run may have loaded. The run is closed before the last callback, so that
        // callback can call loadQueue again.
        processXmls(*run);
        run->live = false;
        if (mRun == run) mRun.reset();
        mIsLoading = false;
    }
    // NOTE: the callback may purge, dispose or drop this manager.
    if (run->onProgress) run->onProgress(run->currentRatio);
}

void AssetManager::processNext(const RunPtr& run) {
    if (!run->live) return;
    platform::utils::clearTimeout(mTimeoutID);
    // The timer has fired; with the id at zero, purgeQueue will not clear a stale one.
    mTimeoutID = 0;
    // Should the queue have been emptied while the timer was pending, resume closes the run
    // instead of front() being called on an empty vector.
    if (mQueue.empty()) {
        resume(run);
        return;
    }
    // The entry is copied and removed before processing, so the next resume counts it as done and
    // changes to the queue cannot invalidate it.
    const QueueEntry entry = mQueue.front();
    mQueue.erase(mQueue.begin());
    processRawAsset(entry, run);
}

// With 4 entries and one done, half of the next gives 0.25 + 0.25 * 0.5 * 0.99 = 0.37375. Its full
// ratio gives 0.4975, just under the 0.5 that resume reports afterwards.
void AssetManager::progress(const Run& run, double ratio) {
    if (!run.live || !run.onProgress) return;
    // Progress inside an entry stays below the value its completion reports.
    run.onProgress(run.currentRatio + (1.0 / run.numElements) * std::min(1.0, ratio) * 0.99);
}

void AssetManager::processXmls(Run& run) {
    // Atlases first: a font whose page lies in an atlas of the same run finds it.
    std::stable_partition(run.xmls.begin(), run.xmls.end(),
                          [](const XMLPtr& xml) { return xml->localName() == "TextureAtlas"; });
    // The loop runs over a local list, so nothing called from it can change what is being
    // iterated.
    const std::vector<XMLPtr> xmls = std::move(run.xmls);
    run.xmls.clear();
    for (const XMLPtr& xml : xmls) {
        const std::string rootName = xml->localName();
        // One broken description is logged and the rest are still built.
        try {
            if (rootName == "TextureAtlas")
                processAtlasXml(xml);
            else if (rootName == "font")
                processFontXml(xml);
            else
                // Only atlas and font descriptions are ever held back.
                log("XML contents not recognized: " + rootName);
        } catch (const std::exception& e) {
            log("Cannot build '" + rootName + "' description: " + e.what());
        }
    }
}

// The name comes from the image path inside the XML, not from the XML's own file, so atlas and
// texture share it. A path without a usable name makes getName throw, which processXmls logs.
void AssetManager::processAtlasXml(const XMLPtr& xml) {
    const std::string name = getName(Value(xml->attributeValue("imagePath")));
    textures::TexturePtr texture = getTexture(name);
    if (!texture) {
        log("Cannot create atlas: texture '" + name + "' is missing.");
        return;
    }
    addTextureAtlas(name, std::make_shared<textures::TextureAtlas>(texture, xml));
    if (mKeepAtlasXmls) addXml(name, xml);
}

void AssetManager::processFontXml(const XMLPtr& xml) {
    const std::string name =
        getName(Value(xml->child("pages")->child("page")->attribute("file")->toString()));
    textures::TexturePtr texture = getTexture(name);
    if (!texture) {
        log("Cannot create bitmap font: texture '" + name + "' is missing.");
        return;
    }
    log("Adding bitmap font '" + name + "'");
    // The font is registered with TextField, not kept in this manager, under the name of its page
    // texture.
    text::TextField::registerBitmapFont(std::make_shared<text::BitmapFont>(texture, xml), name);
    if (mKeepFontXmls) addXml(name, xml);
}

void AssetManager::purgeQueue() {
    mIsLoading = false;
    mQueue.clear();
    // Only a run sets the timer; a manager that never ran needs no runtime here.
    if (mTimeoutID) platform::utils::clearTimeout(mTimeoutID);
    mTimeoutID = 0;
    // Pending callbacks may still hold the run, so dropping mRun is not enough; the cleared flag
    // makes resume, processNext and progress return at once.
    if (mRun) mRun->live = false;
    mRun.reset();
    // Sent last, so listeners find the queue empty and the manager ready for a new loadQueue.
    dispatchEventWith(CANCEL);
}

} // namespace scene::utils
