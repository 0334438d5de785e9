// One entry of the asset manager's queue: loading its raw asset (an asset
// class or a bundle or file address), recognising what arrived and turning it
// into a registered asset, and reloading textures after a lost GPU context.
#include "platform/Runtime.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/JSON.h"
#include "platform/lang/RegExp.h"
#include "platform/media/Sound.h"
#include "platform/net/ImageDecodingPolicy.h"
#include "platform/net/LoadAddress.h"
#include "platform/net/Loader.h"
#include "platform/net/LoaderContext.h"
#include "platform/net/LoaderInfo.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/Timing.h"
#include "scene/core/CurrentDriver.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/AtfData.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureOptions.h"
#include "scene/utils/AssetManagerRun.h"
#include "scene/utils/SystemUtil.h"

#include <algorithm>
#include <cctype>

namespace scene::utils {

using platform::display::Bitmap;
using platform::lang::Function;
using platform::lang::Value;
using platform::lang::XML;
using platform::utils::ByteArray;

namespace {

// The runtime's own Error is tried first because its toString() gives the text to log; any other
// exception has only what().
std::string errorText(const std::exception& e) {
    if (const auto* error = dynamic_cast<const platform::lang::Error*>(&e)) return error->toString();
    return e.what();
}

// Frees the raw data once it has been turned into its result.
void freeData(const Value& asset) {
    if (const auto bitmap = asset.asNative<Bitmap>()) {
        if (bitmap->bitmapData()) bitmap->bitmapData()->dispose();
    } else if (asset.isByteArray()) {
        asset.asByteArray()->clear();
    }
}
} // namespace

// A second call does nothing, because the list is emptied. Each end of a download calls this
// before it reports, so a later event of the same loader cannot report again.
void AssetManager::RawLoad::removeListeners() {
    if (urlLoader)
        for (const auto& [type, listener] : listeners)
            urlLoader->removeEventListener(type, listener);
    listeners.clear();
}

// The listeners go first, so that closing cannot come back as a failure of this load. Each loader
// is taken out of its field before close(), so the load no longer points at it while it closes.
void AssetManager::RawLoad::cancel() {
    removeListeners();
    // Closing ends the transfer, which lets go of the loader it kept alive.
    if (auto loader = std::exchange(urlLoader, nullptr)) loader->close();
    if (auto loader = std::exchange(imageLoader, nullptr)) loader->close();
}

std::shared_ptr<ByteArray> AssetManager::transformData(std::shared_ptr<ByteArray> data, const std::string&) {
    return data;
}

// Starts one entry: copies what it needs from the queue into a shared Entry, then hands the raw
// asset to loadRawAsset(), whose callbacks lead to process(). The Entry lives as long as some
// callback still holds it.
void AssetManager::processRawAsset(const QueueEntry& queued, const RunPtr& run) {
    auto entry = std::make_shared<Entry>();
    entry->name = queued.name;
    entry->rawAsset = queued.asset;
    entry->options = queued.options;
    entry->run = run;
    // The entry owns this listener, so a strong reference here would form a cycle and keep the
    // entry alive.
    std::weak_ptr<Entry> weakEntry = entry;
    entry->cancelListener = Function::fromLambda([weakEntry] {
        if (auto e = weakEntry.lock()) e->canceled = true;
    });
    addEventListener(CANCEL, entry->cancelListener);

    const std::weak_ptr<AssetManager> weak = weakSelf();
    loadRawAsset(
        entry->rawAsset,
        [weak, entry](double ratio) {
            // Progress stops once the entry is canceled, but the completion below is still passed
            // on, because process() has to remove the cancel listener.
            if (auto self = weak.lock(); self && !entry->canceled) self->progress(*entry->run, ratio);
        },
        [weak, entry](const Value& asset) {
            if (auto self = weak.lock()) self->process(entry, asset);
        });
}

// Receives each loaded asset, and receives it again on every retry after a lost context. It
// decides from the Step whether the entry ends here, ends in the upload callback or comes back
// through a timer.
void AssetManager::process(const EntryPtr& entry, const Value& asset) {
    // This runs from timers and loader events, when another driver may be current; the texture
    // code below uses the current driver's context.
    if (auto driver = mSceneDriver.lock()) core::CurrentDriver::makeCurrent(*driver);
    if (!entry->canceled) {
        Step step = Step::Finished;
        try {
            step = processAsset(entry, asset);
        } catch (const std::exception& e) {
            // The step is still Finished after an exception, so the entry completes with nothing
            // and the run moves on.
            log("Cannot load '" + entry->name + "': " + errorText(e));
        }
        // The retry finishes the entry.
        if (step == Step::Retrying) return;
        // A retrying entry has returned above and keeps its listener, so a cancel during the wait
        // still reaches it. For an upload the listener goes now, while the entry itself finishes
        // later.
        removeEventListener(CANCEL, entry->cancelListener);
        // Outside the try: what the caller's progress callback throws is not the asset's fault.
        if (step == Step::Finished) finishEntry(entry);
        return;
    }
    // A canceled entry registers nothing and does not resume its run; only its listener is left to
    // tidy up.
    removeEventListener(CANCEL, entry->cancelListener);
}

// Sorts the asset by type, in an order that matters: sounds and parsed XML need no GPU context and
// are dealt with before the context check, while bitmaps and byte arrays come after it.
AssetManager::Step AssetManager::processAsset(const EntryPtr& entry, const Value& asset) {
    const std::string& name = entry->name;
    // Null is how a failed load arrives here. Its cause has been logged on the way, so the entry
    // just ends.
    if (asset.isNullish()) return Step::Finished;
    if (const auto sound = asset.asNative<platform::media::Sound>()) {
        addSound(name, sound);
        return Step::Finished;
    }
    if (const auto xml = asset.asNative<XML>()) {
        // Only an element has a name to test, so a document whose root is another kind of node
        // counts as plain XML.
        const std::string rootName =
            xml->nodeKind() == std::string_view(XML::ELEMENT) ? xml->localName() : "";
        if (rootName == "TextureAtlas" || rootName == "font")
            entry->run->xmls.push_back(xml);
        else
            addXml(name, xml);
        return Step::Finished;
    }

    platform::display3d::Context3D* context = core::CurrentDriver::context();
    // With handleLostContext() false this whole branch is skipped, and the asset goes straight to
    // the texture code whatever the state of the context.
    if (core::CurrentDriver::handleLostContext() && (!context || context->driverInfo() == "Disposed")) {
        const double now = platform::utils::getTimer();
        // The time is set on the first pass only, so the limit covers all retries together. With a
        // loss first seen at 10000 ms, a retry at 14999 has waited 4999 and goes on; one at 15000
        // has waited 5000 and gives up.
        if (!entry->contextLostSince) entry->contextLostSince = now;
        if (now - *entry->contextLostSince >= kContextRetryLimitMs) {
            log("Context lost while processing assets, giving up on '" + name + "'");
            return Step::Finished;
        }
        log("Context lost while processing assets, retrying ...");
        // The loaded asset travels with the timer, so a retry repeats only the processing and not
        // the download.
        platform::utils::setTimeout(
            [weak = weakSelf(), entry, asset] {
                if (auto self = weak.lock()) self->process(entry, asset);
            },
            1);
        return Step::Retrying;
    }

    if (const auto bitmap = asset.asNative<Bitmap>()) {
        // The restore action gets the raw asset, not this bitmap, because the pixels are disposed
        // of as soon as the texture has been made from them.
        textures::TexturePtr texture = textures::Texture::fromData(asset, entry->options.get());
        installRestore(texture, entry->rawAsset);
        freeData(asset);
        addTexture(name, texture);
        return Step::Finished;
    }
    if (asset.isByteArray()) {
        const std::shared_ptr<ByteArray>& bytes = asset.asByteArray();
        // The ATF test comes before the text tests, so compressed texture data is never examined
        // as JSON or XML.
        if (textures::AtfData::isAtfData(*bytes)) {
            // The entry completes when the upload is done. A copy of the options
            // carries the callback: the defaults are shared by other entries.
            textures::TextureOptions options = entry->options->clone();
            options.setOnReady(Function::fromLambda([weak = weakSelf(), entry] {
                if (auto self = weak.lock()) self->finishEntry(entry);
            }));
            textures::TexturePtr texture = textures::Texture::fromData(asset, &options);
            installRestore(texture, entry->rawAsset);
            bytes->clear();
            addTexture(name, texture);
            return Step::Uploading;
        }
        if (byteArrayStartsWith(*bytes, '{') || byteArrayStartsWith(*bytes, '[')) {
            // Data that opens like JSON is committed to being JSON: if parse() throws, process()
            // logs it and the entry ends without falling back to a plain byte array.
            Value object = platform::lang::JSON::parse(bytes->toString());
            addObject(name, std::move(object));
            bytes->clear();
            return Step::Finished;
        }
        if (byteArrayStartsWith(*bytes, '<')) {
            // The parsed document goes through this method once more and takes the XML branch at
            // the top, so atlas and font descriptions found in bytes are held back just like
            // ready-made ones.
            const platform::lang::XMLPtr xml = XML::parse(bytes->toString());
            bytes->clear();
            return processAsset(entry, Value(xml));
        }
        // These bytes are the asset itself and are kept by the registry, so unlike in the branches
        // above they are not cleared.
        addByteArray(name, bytes);
        return Step::Finished;
    }
    log("Ignoring unsupported asset type: " + platform::lang::getQualifiedClassName(asset));
    return Step::Finished;
}

// Reached from process() and from the ATF upload callback. The flag lets only the first of them
// resume the run, so one entry cannot advance the queue twice.
void AssetManager::finishEntry(const EntryPtr& entry) {
    if (entry->completed) return;
    entry->completed = true;
    resume(entry->run);
}

// Gives the texture's root an action that loads the same raw asset again through loadRawAsset()
// and passes the result to restoreTexture(). A texture without a concrete root gets no action.
void AssetManager::installRestore(const textures::TexturePtr& texture, const Value& rawAsset) {
    textures::ConcreteTexture* root = texture->root();
    if (!root) return;
    // The texture owns its action, so the action holds the texture weakly.
    std::weak_ptr<platform::lang::NativeObject> weakRoot = root->weak_from_this();
    root->setOnRestore([weak = weakSelf(), weakRoot, rawAsset] {
        auto self = weak.lock();
        if (!self) return;
        // Counted before the reload starts, so the two counters differ for as long as any reload
        // is outstanding.
        ++self->mNumLostTextures;
        self->loadRawAsset(rawAsset, nullptr, [weak, weakRoot](const Value& asset) {
            if (auto self = weak.lock()) self->restoreTexture(weakRoot, asset);
        });
    });
}

// Refills an existing texture in place, so whoever holds it keeps a valid object. Bitmaps and byte
// arrays are uploaded; anything else, null included, is treated as a failed reload.
void AssetManager::restoreTexture(const std::weak_ptr<platform::lang::NativeObject>& texture,
                                  const Value& asset) {
    try {
        auto root = std::dynamic_pointer_cast<textures::ConcreteTexture>(texture.lock());
        if (!root) {
            // The texture went while its data was reloading: nothing to fill.
        } else if (const auto bitmap = asset.asNative<Bitmap>()) {
            root->uploadBitmap(*bitmap);
        } else if (asset.isByteArray()) {
            root->uploadAtfData(*asset.asByteArray(), 0, Value(true));
        } else {
            throw platform::lang::Error("the asset could not be loaded again");
        }
    } catch (const std::exception& e) {
        log("Texture restoration failed: " + std::string(e.what()));
    }
    freeData(asset);
    // Counted on failure, and for a texture that is gone, too; otherwise the counters could never
    // meet again. With 3 textures lost and one reload failing, the count still goes 1, 2, 3 and
    // the event follows at 3.
    ++mNumRestoredTextures;
    if (mNumLostTextures == mNumRestoredTextures) dispatchEventWith(TEXTURES_RESTORED);
}

// Turns a raw asset into loaded data and reports it through onComplete, with null for any failure.
// Embedded classes, refused addresses and unsupported types report from a timer, so their callback
// does not run inside this call.
void AssetManager::loadRawAsset(const Value& rawAsset, ProgressCallback onProgress,
                                CompleteCallback onComplete) {
    auto load = std::make_shared<RawLoad>();
    load->rawAsset = rawAsset;
    load->onProgress = std::move(onProgress);
    load->onComplete = std::move(onComplete);

    if (const auto assetClass = rawAsset.asNative<textures::AssetClass>()) {
        // Stays null when the constructor throws, and that null then ends the entry like any
        // failed load.
        Value instance = Value::null();
        try {
            instance = assetClass->newInstance();
        } catch (const std::exception& e) {
            log("Cannot make an instance of '" + assetClass->name() + "': " + errorText(e));
        }
        completeLater(load, instance);
        return;
    }
    if (rawAsset.isString()) {
        load->url = rawAsset.asString();
        // Assets come from the bundle and from files; anything else is refused.
        if (platform::net::LoadAddress::resolve(load->url).kind != platform::net::LoadAddress::Kind::Local) {
            log("Refusing to load '" + platform::net::LoadAddress::forDisplay(load->url) +
                "': only bundle and file addresses are loaded");
            completeLater(load, Value::null());
            return;
        }
        startDownload(load);
        return;
    }
    log("Ignoring unsupported asset type: " + platform::lang::getQualifiedClassName(rawAsset));
    completeLater(load, Value::null());
}

void AssetManager::startDownload(const RawLoadPtr& load) {
    // Stays empty for an address without an extension; onHttpResponseStatus() may then fill it in
    // from the reply.
    load->extension = getExtensionFromUrl(load->url);
    load->urlLoader = platform::net::URLLoader::make();
    // onUrlLoaderComplete() accepts only a byte array, and this format makes the loader deliver
    // one.
    load->urlLoader->setDataFormat(platform::net::URLLoaderDataFormat::BINARY);

    // This is the strong reference that keeps the load alive after this method returns, since the
    // listeners hold it weakly. complete() removes it.
    mLoads.push_back(load);
    const std::weak_ptr<AssetManager> weak = weakSelf();
    // The manager owns the load and the load the loader: the listeners reach
    // both weakly. Every way a download ends cuts the listeners first.
    const std::weak_ptr<RawLoad> weakLoad = load;
    // Shared by I/O and security errors. The load is locked into a local first, so it outlives its
    // removal from mLoads in complete().
    const auto failed = [weak, weakLoad](const Value& event) {
        const RawLoadPtr load = weakLoad.lock();
        if (!load) return;
        load->removeListeners();
        auto self = weak.lock();
        if (!self) return;
        const auto error = event.asNative<platform::events::ErrorEvent>();
        self->log("IO error: " + (error ? error->text() : std::string()));
        self->complete(load, Value::null());
    };
    load->listeners = {
        {platform::events::IOErrorEvent::IO_ERROR, Function::fromLambda(failed)},
        {"securityError", Function::fromLambda(failed)},
        {HTTP_RESPONSE_STATUS, Function::fromLambda([weak, weakLoad](const Value& event) {
             const auto status = event.asNative<platform::events::HTTPStatusEvent>();
             const RawLoadPtr load = weakLoad.lock();
             if (auto self = weak.lock(); self && load && status) self->onHttpResponseStatus(*load, *status);
         })},
        {platform::events::ProgressEvent::PROGRESS, Function::fromLambda([weakLoad](const Value& event) {
             const auto progress = event.asNative<platform::events::ProgressEvent>();
             const RawLoadPtr load = weakLoad.lock();
             // An unknown total says nothing about how far the load is.
             if (load && load->onProgress && progress && progress->bytesTotal() > 0)
                 load->onProgress(progress->bytesLoaded() / progress->bytesTotal());
         })},
        {"complete", Function::fromLambda([weak, weakLoad] {
             const RawLoadPtr load = weakLoad.lock();
             if (!load) return;
             load->removeListeners();
             if (auto self = weak.lock()) self->onUrlLoaderComplete(load);
         })},
    };
    for (const auto& [type, listener] : load->listeners)
        load->urlLoader->addEventListener(type, listener);
    // load() may also fail by throwing. The listeners are then dropped so that no event reports
    // the same failure, and the null result is sent from a timer.
    try {
        load->urlLoader->load(platform::net::URLRequest::make(load->url));
    } catch (const std::exception& e) {
        load->removeListeners();
        log("IO error: " + errorText(e));
        completeLater(load, Value::null());
    }
}

// An extension in the address takes precedence; the reply's content type is consulted only when
// there is none. "image/png" gives "png" and "audio/mpeg" gives "mpeg", which is why
// onUrlLoaderComplete() knows "mpeg" beside "mp3". Other media types leave it empty.
void AssetManager::onHttpResponseStatus(RawLoad& load, const platform::events::HTTPStatusEvent& event) {
    if (load.extension) return;
    const std::optional<std::string> contentType = getHttpHeader(event, "Content-Type");
    static const platform::lang::RegExpPtr kMediaType = platform::lang::RegExp::make("(audio|image)\\/");
    if (contentType && kMediaType->test(*contentType))
        load.extension = contentType->substr(contentType->rfind('/') + 1);
}

// Second stage of a download: passes the bytes to transformData(), then picks a decoder by
// extension. Sounds and plain bytes complete at once, while pictures go through a further
// asynchronous load.
void AssetManager::onUrlLoaderComplete(const RawLoadPtr& load) {
    // Stays null when the data is not a byte array, or when transformData() throws or returns
    // null; all three end the load with null.
    std::shared_ptr<ByteArray> bytes;
    try {
        const Value& data = load->urlLoader->data();
        if (data.isByteArray()) bytes = transformData(data.asByteArray(), load->url);
    } catch (const std::exception& e) {
        log("Cannot transform '" + load->url + "': " + errorText(e));
    }
    if (!bytes) {
        complete(load, Value::null());
        return;
    }
    // Compared in lower case, so "photo.PNG" is decoded as a picture too. The lambda takes
    // unsigned char because tolower() is undefined for negative values other than EOF.
    std::string extension = load->extension.value_or("");
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    if (extension == "mpeg" || extension == "mp3") {
        auto sound = platform::media::Sound::make();
        sound->loadCompressedDataFromByteArray(*bytes, bytes->length());
        bytes->clear();
        complete(load, Value(sound));
    } else if (extension == "jpg" || extension == "jpeg" || extension == "png" || extension == "gif") {
        // The load stays in mLoads during the decoding, as complete() has not run yet. That keeps
        // it and its image loader alive, while the listeners hold only weak references.
        auto context = std::make_shared<platform::net::LoaderContext>(mCheckPolicyFile);
        context->setImageDecodingPolicy(platform::net::ImageDecodingPolicy::ON_LOAD);
        load->imageLoader = platform::net::Loader::make();
        const std::weak_ptr<AssetManager> weak = weakSelf();
        const std::weak_ptr<RawLoad> weakLoad = load;
        // A picture that does not decode ends the entry as a failed download does.
        load->imageLoader->contentLoaderInfo()->addEventListener(
            platform::events::IOErrorEvent::IO_ERROR,
            Function::fromLambda([weak, weakLoad](const Value& event) {
                const RawLoadPtr load = weakLoad.lock();
                if (!load) return;
                // Taking the loader out of the load lets it go when this listener returns, not
                // while it is still reporting.
                auto loader = std::exchange(load->imageLoader, nullptr);
                auto self = weak.lock();
                if (!self) return;
                const auto error = event.asNative<platform::events::ErrorEvent>();
                self->log("IO error: " + (error ? error->text() : std::string()));
                self->complete(load, Value::null());
            }));
        load->imageLoader->contentLoaderInfo()->addEventListener(
            "complete", Function::fromLambda([weak, weakLoad, bytes] {
                const RawLoadPtr load = weakLoad.lock();
                if (!load) return;
                auto loader = std::exchange(load->imageLoader, nullptr);
                bytes->clear();
                if (auto self = weak.lock(); self && loader) self->complete(load, Value(loader->content()));
            }));
        load->imageLoader->loadBytes(*bytes, context);
    } else {
        // An unknown or absent extension is no error: processAsset() goes on to recognise the
        // bytes by their content.
        complete(load, Value(bytes));
    }
}

// For results known at once. The timer holds the load strongly, because a load that never began
// downloading is not in mLoads.
void AssetManager::completeLater(const RawLoadPtr& load, const Value& asset) {
    platform::utils::setTimeout(
        [weak = weakSelf(), load, asset] {
            if (auto self = weak.lock()) self->complete(load, asset);
        },
        1);
}

// The common end of every load, successful or not. The flag makes a second call harmless, so
// onComplete runs at most once. The caller must pass a reference of its own, not an element of
// mLoads, which the erase below would destroy.
void AssetManager::complete(const RawLoadPtr& load, const Value& asset) {
    if (load->completed) return;
    load->completed = true;
    std::erase(mLoads, load);
    // Dropped before the callback runs: the load holds the entry and the loader.
    CompleteCallback onComplete = std::move(load->onComplete);
    load->onProgress = nullptr;
    load->urlLoader.reset();
    if (!onComplete) return;
    // On desktop the callback runs at once. Elsewhere it waits until the application is active, so
    // an entry can still be canceled in between; process() checks for that when the asset arrives.
    if (SystemUtil::isDesktop()) {
        onComplete(asset);
        return;
    }
    SystemUtil::executeWhenApplicationIsActive(
        Function::fromLambda([onComplete](const Value& a) { onComplete(a); }), asset);
}

// Tells whether the first meaningful character of the data is c, without decoding the text. It
// skips a byte order mark, then zero bytes, line breaks and blanks.
bool AssetManager::byteArrayStartsWith(const ByteArray& bytes, char c) {
    const std::vector<uint8_t>& data = bytes.data();
    const size_t length = data.size();
    const auto begins = [&](std::initializer_list<uint8_t> mark) {
        return length >= mark.size() && std::equal(mark.begin(), mark.end(), data.begin());
    };
    size_t start = 0;
    // The four-byte marks are tried first because FF FE 00 00 also begins with the two-byte mark
    // FF FE.
    if (begins({0x00, 0x00, 0xFE, 0xFF}) || begins({0xFF, 0xFE, 0x00, 0x00}))
        start = 4;
    else if (begins({0xEF, 0xBB, 0xBF}))
        start = 3;
    else if (begins({0xFE, 0xFF}) || begins({0xFF, 0xFE}))
        start = 2;
    // The zero bytes skipped let this see the first character of UTF-16 and
    // UTF-32 text as well as of UTF-8.
    for (size_t i = start; i < length; ++i) {
        // For FE FF 00 3C the search starts at index 2, skips the zero byte and compares 3C, which
        // is '<'.
        const uint8_t byte = data[i];
        if (byte == 0 || byte == 10 || byte == 13 || byte == 32) continue;
        return byte == static_cast<uint8_t>(c);
    }
    // Empty data, or data holding nothing but skipped bytes, matches no character and so ends up
    // as a plain byte array.
    return false;
}

// The first header of that name wins; without one the result is empty, and the load's extension
// stays unset.
std::optional<std::string> AssetManager::getHttpHeader(const platform::events::HTTPStatusEvent& event,
                                                       std::string_view name) {
    for (const auto& [headerName, value] : event.responseHeaders())
        if (headerName == name) return value;
    return std::nullopt;
}

} // namespace scene::utils
