/*
 * Loads a picture along one of two paths that meet in decode(): load() runs a URLLoader in binary
 * format and decodes on its "complete", while loadBytes() decodes a copy from a zero-delay timer.
 * Both first call unload(), so the earlier load is stopped and the shared LoaderInfo is cleared
 * before new state goes in. The pending callbacks hold the loader when it is shared, and check its
 * life token when it is not. decode() then fills the LoaderInfo and sends the closing event from
 * it.
 */
#include "platform/net/Loader.h"

#include "platform/Runtime.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/net/LoadAddress.h"
#include "platform/net/LoaderContext.h"
#include "platform/net/LoaderInfo.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ByteArray.h"

namespace platform::net {

namespace {
// Passed along with the "ioError" that decode() sends when the bytes give no picture.
constexpr int32_t kUnknownType = 2124;
} // namespace

Loader::Loader() : mInfo(std::make_shared<LoaderInfo>()) {}

Loader::~Loader() {
    // A running load holds a shared loader, so this matters for one that is not shared: its timer
    // or URLLoader would otherwise go on working for nobody.
    close();
}

lang::ClassInfo& Loader::staticClassInfo() {
    static lang::ClassInfo info("platform.net::Loader", &lang::NativeObject::staticClassInfo());
    return info;
}

void Loader::registerClass() {
    auto& info = staticClassInfo();
    using L = Loader;
    info.property<L>("content", &L::content).property<L>("contentLoaderInfo", &L::contentLoaderInfo);
    info.addMethod("load", [](lang::NativeObject& o, std::span<const lang::Value> args) {
        static_cast<L&>(o).load(args.empty() ? nullptr : args[0].asNative<URLRequest>(),
                                args.size() > 1 ? args[1].asNative<LoaderContext>() : nullptr);
        return lang::Value();
    });
    info.addMethod("loadBytes", [](lang::NativeObject& o, std::span<const lang::Value> args) {
        // loadBytes() takes a reference and cannot test for null itself, so the test stands here;
        // load() does its own.
        if (args.empty() || !args[0].isByteArray())
            throw lang::TypeError("Parameter bytes must be non-null.", 2007);
        static_cast<L&>(o).loadBytes(*args[0].asByteArray(),
                                     args.size() > 1 ? args[1].asNative<LoaderContext>() : nullptr);
        return lang::Value();
    });
    info.addMethod("close", [](lang::NativeObject& o, std::span<const lang::Value>) {
        static_cast<L&>(o).close();
        return lang::Value();
    });
    info.addMethod("unload", [](lang::NativeObject& o, std::span<const lang::Value>) {
        static_cast<L&>(o).unload();
        return lang::Value();
    });
    info.setFactory([] { return std::make_shared<L>(); });
}

const display::BitmapPtr& Loader::content() const {
    return mInfo->content();
}

lang::FunctionPtr Loader::listener(void (*handle)(Loader&, const lang::Value& event)) {
    // Null when no shared_ptr owns this loader. The raw `self` is then guarded by the life token
    // alone, which is why the token is tested before the call.
    auto keep = weak_from_this().lock();
    std::weak_ptr<void> life = lifeToken();
    return lang::Function::fromLambda([keep, life, self = this, handle](lang::Value event) {
        if (!life.expired()) handle(*self, event);
    });
}

void Loader::load(const URLRequestPtr& request, const LoaderContextPtr&) {
    if (!request) throw lang::TypeError("Parameter request must be non-null.", 2007);
    // Must come before the reset below, so that no event of the old load can write its counters
    // into the new load's state.
    unload();
    mInfo->reset(request->url());
    auto urlLoader = URLLoader::make();
    urlLoader->setDataFormat(URLLoaderDataFormat::BINARY);
    // Status and errors reach the loader's listeners as they came.
    auto forward = [](Loader& l, const lang::Value& e) {
        l.mInfo->dispatchEvent(e.asNative<events::Event>());
    };
    for (const char* type : {"httpResponseStatus", "ioError", "securityError"})
        urlLoader->addEventListener(type, listener(forward));
    // The counters are stored before the event goes out, so a listener reading the LoaderInfo sees
    // the numbers the event carries.
    urlLoader->addEventListener("progress", listener([](Loader& l, const lang::Value& e) {
                                    auto progress = e.asNative<events::ProgressEvent>();
                                    l.mInfo->mBytesLoaded = progress->bytesLoaded();
                                    l.mInfo->mBytesTotal = progress->bytesTotal();
                                    l.mInfo->dispatchEvent(progress);
                                }));
    urlLoader->addEventListener("complete", listener([](Loader& l, const lang::Value& e) {
                                    auto source =
                                        dynamic_cast<URLLoader*>(e.asNative<events::Event>()->target());
                                    // Forgotten before decoding, because decode() runs listeners
                                    // that may start another load. Resetting afterwards would drop
                                    // the new URLLoader, and close() could no longer reach it.
                                    l.mURLLoader.reset();
                                    if (source && source->data().isByteArray())
                                        l.decode(source->data().asByteArray()->data());
                                }));
    // Held weakly: the URLLoader's listeners hold this loader, so a strong member would close a
    // cycle and neither would be freed.
    mURLLoader = urlLoader;
    urlLoader->load(request);
}

void Loader::loadBytes(const utils::ByteArray& bytes, const LoaderContextPtr&) {
    unload();
    mInfo->reset("");
    // The caller may change or free `bytes` before the timer fires. The copy is shared so that
    // copying the callback does not copy the picture.
    auto copy = std::make_shared<std::vector<uint8_t>>(bytes.data());
    Runtime& runtime = Runtime::current();
    mRuntime = &runtime;
    mRuntimeLife = runtime.lifeToken();
    auto keep = weak_from_this().lock();
    std::weak_ptr<void> life = lifeToken();
    mTimer = runtime.setTimeout(
        [keep, life, self = this, copy] {
            if (life.expired()) return;
            // Cleared before decode(), whose listeners may call loadBytes() again and set a new
            // timer number that must survive.
            self->mTimer = 0;
            self->decode(*copy);
        },
        0);
}

void Loader::close() {
    // The runtime is a raw pointer and may be gone before the loader, so its life token is tested
    // first. Zero means no timer is pending.
    if (mTimer && !mRuntimeLife.expired()) mRuntime->clearTimer(mTimer);
    mTimer = 0;
    if (auto urlLoader = mURLLoader.lock()) urlLoader->close();
    mURLLoader.reset();
}

void Loader::unload() {
    close();
    // The address is copied into the by-value parameter before reset() assigns it, so it survives
    // while the content, counters and size are cleared.
    mInfo->reset(mInfo->url());
}

void Loader::decode(const std::vector<uint8_t>& bytes) {
    // Bytes given to loadBytes() cause no "progress", so the counters get their final value here,
    // even if decoding fails.
    mInfo->mBytesLoaded = mInfo->mBytesTotal = static_cast<double>(bytes.size());
    display::BitmapDataPtr data = display::ImageCodec::decode(bytes.data(), bytes.size());
    // The content stays null and the size 0 on this path, as the reset at the start of the load
    // left them.
    if (!data) {
        std::string where = mInfo->url().empty() ? "" : " URL: " + LoadAddress::forDisplay(mInfo->url());
        mInfo->dispatchEvent(std::make_shared<events::IOErrorEvent>(
            events::IOErrorEvent::IO_ERROR, false, false,
            "Picture error: the data is not a PNG, JPEG or GIF picture, or it is damaged." + where,
            kUnknownType));
        return;
    }
    // Read before `data` is moved into the Bitmap. The fields are filled before "complete" is
    // sent, so its listeners find them ready.
    mInfo->mWidth = data->width();
    mInfo->mHeight = data->height();
    mInfo->mContent = std::make_shared<display::Bitmap>(std::move(data));
    mInfo->dispatchEvent(std::make_shared<events::Event>(events::Event::COMPLETE));
}

} // namespace platform::net
