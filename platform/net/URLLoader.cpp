/*
 * Turns a URLRequest into a running transfer and turns that transfer's reports into events. load()
 * resolves the address, builds the matching transfer and hands it to the TransferQueue of the
 * current runtime. The queue's pump then drives it, and its results come back through the private
 * transfer… methods, which update the byte counts and `data` before they dispatch. The loader
 * holds only weak links to the transfer and the queue: the queue keeps the transfer alive, and
 * close() is what cuts the tie early.
 */
#include "platform/net/URLLoader.h"

#include "platform/Runtime.h"
#include "platform/events/Event.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/net/FailedTransfer.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/LoadAddress.h"
#include "platform/net/LocalTransfer.h"
#include "platform/net/TransferQueue.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestHeader.h"
#include "platform/net/URLVariables.h"
#include "platform/utils/ByteArray.h"

namespace platform::net {

namespace {
// Error numbers carried by the "ioError" and "securityError" events that transferFailed() sends.
constexpr int32_t kStreamError = 2032;
constexpr int32_t kSecurityError = 2048;

// Throws for the first bad header, a null entry included. load() calls it before touching any
// state, so a rejected request changes nothing.
void checkHeaders(const URLRequest& request) {
    for (auto& h : request.requestHeaders())
        if (!h || !h->isValid())
            throw lang::ArgumentError("Invalid request header: \"" + (h ? h->name() : std::string("null")) +
                                      "\" (a header needs a token name and a value without line breaks).");
    // The content type is wrapped in a temporary header to apply the same value rule; its fixed
    // name is a valid token, so only the value can fail.
    if (!URLRequestHeader("Content-Type", request.contentType()).isValid())
        throw lang::ArgumentError("Invalid content type: it must not hold line breaks.");
}
} // namespace

URLLoader::URLLoader(const URLRequestPtr& request) : mDataFormat(URLLoaderDataFormat::TEXT) {
    if (request) load(request);
}

// The transfer was built around a reference to this loader, so it is cancelled before the members
// go.
URLLoader::~URLLoader() {
    close();
}

// Starts the load only once make_shared has returned, so the loader already has a shared owner
// when the transfer is created.
URLLoaderPtr URLLoader::make(const URLRequestPtr& request) {
    auto loader = std::make_shared<URLLoader>();
    if (request) loader->load(request);
    return loader;
}

lang::ClassInfo& URLLoader::staticClassInfo() {
    static lang::ClassInfo info("platform.net::URLLoader", &events::EventDispatcher::staticClassInfo());
    return info;
}

void URLLoader::registerClass() {
    auto& info = staticClassInfo();
    using L = URLLoader;
    info.property<L>("dataFormat", &L::dataFormat, &L::setDataFormat)
        .property<L>("data", &L::data, &L::setData)
        .property<L>("bytesLoaded", &L::bytesLoaded)
        .property<L>("bytesTotal", &L::bytesTotal);
    info.addMethod("load", [](lang::NativeObject& o, std::span<const lang::Value> args) {
        // A call by name without arguments passes null on, and load() answers it with its
        // TypeError.
        static_cast<L&>(o).load(args.empty() ? nullptr : args[0].asNative<URLRequest>());
        return lang::Value();
    });
    info.addMethod("close", [](lang::NativeObject& o, std::span<const lang::Value>) {
        static_cast<L&>(o).close();
        return lang::Value();
    });
    info.setFactory([] { return std::make_shared<L>(); });
}

// Matching is case-sensitive, and a refused format leaves the old one in place. transferComplete()
// relies on this check: it treats whatever is neither binary nor variables as text.
void URLLoader::setDataFormat(std::string format) {
    if (format != URLLoaderDataFormat::TEXT && format != URLLoaderDataFormat::BINARY &&
        format != URLLoaderDataFormat::VARIABLES)
        throw lang::ArgumentError("Unknown data format: \"" + format + "\" (use text, binary or variables).");
    mDataFormat = std::move(format);
}

// A transfer that has ended may still be held by the queue for a while, so the weak link alone
// does not prove that a load is running.
bool URLLoader::loading() const {
    auto t = mTransfer.lock();
    return t && !t->ended();
}

void URLLoader::load(const URLRequestPtr& request) {
    if (!request) throw lang::TypeError("Parameter request must be non-null.", 2007);
    LoadAddress address = LoadAddress::resolve(request->url());
    if (address.kind == LoadAddress::Kind::Web) checkHeaders(*request);
    // Comes after the checks above: when the request is null or a header is malformed, the earlier
    // load keeps running.
    close();
    mBytesLoaded = mBytesTotal = 0;

    auto queue = TransferQueue::of(Runtime::current());
    std::shared_ptr<Transfer> transfer;
    switch (address.kind) {
    case LoadAddress::Kind::Web:
        transfer = std::make_shared<HttpTransfer>(*this, queue->multi(), *request, std::move(address.target));
        break;
    case LoadAddress::Kind::Local:
        transfer = std::make_shared<LocalTransfer>(*this, std::move(address.target),
                                                   LoadAddress::forDisplay(request->url()));
        break;
    // A refused address still gets a transfer, one that fails, so the caller hears of it through
    // an event from the loop and not through an exception here.
    case LoadAddress::Kind::Refused:
        transfer = std::make_shared<FailedTransfer>(
            *this, Transfer::Failure::Security,
            "Security error: only http, https, bundle and file addresses can be loaded. URL: " +
                LoadAddress::forDisplay(request->url()));
        break;
    }
    // Must be stored before add(), which moves the pointer away and leaves `transfer` null.
    mTransfer = transfer;
    mQueue = queue;
    queue->add(std::move(transfer));
}

// The local pointer keeps the transfer alive while the queue drops it. The link is cleared first,
// so loading() is already false during the cancelling. The direct cancel() also covers a queue
// that has ended with its runtime.
void URLLoader::close() {
    auto transfer = mTransfer.lock();
    mTransfer.reset();
    if (!transfer) return;
    if (auto queue = mQueue.lock()) queue->remove(transfer.get());
    transfer->cancel();
}

void URLLoader::transferStatus(int32_t status, std::vector<std::pair<std::string, std::string>> headers,
                               std::string responseURL) {
    auto event = std::make_shared<events::HTTPStatusEvent>(events::HTTPStatusEvent::HTTP_RESPONSE_STATUS,
                                                           false, false, status);
    event->setResponseHeaders(std::move(headers));
    event->setResponseURL(std::move(responseURL));
    dispatchEvent(event);
}

// The counts are stored before the event goes out, so a listener reads the same numbers from the
// loader as from the event.
void URLLoader::transferProgress(double loaded, double total) {
    mBytesLoaded = loaded;
    mBytesTotal = total;
    dispatchEvent(std::make_shared<events::ProgressEvent>(events::ProgressEvent::PROGRESS, false, false,
                                                          loaded, total));
}

// Clears the link only if it still points to the transfer that ended. If a new load has replaced
// it meanwhile, the late report of the old one must not detach the new one.
void URLLoader::transferEnded(const Transfer& transfer) {
    if (mTransfer.lock().get() == &transfer) mTransfer.reset();
}

void URLLoader::transferComplete(std::vector<uint8_t> body) {
    mBytesLoaded = static_cast<double>(body.size());
    // Raises a total that was unknown or too small: with a total of 0 and a body of 500 bytes,
    // both counts end at 500.
    if (mBytesTotal < mBytesLoaded) mBytesTotal = mBytesLoaded;
    if (mDataFormat == URLLoaderDataFormat::BINARY) {
        mData = lang::Value(std::make_shared<utils::ByteArray>(std::move(body)));
    } else {
        // A UTF-8 byte-order mark is not part of the text.
        size_t skip = body.size() >= 3 && body[0] == 0xEF && body[1] == 0xBB && body[2] == 0xBF ? 3 : 0;
        std::string text(body.begin() + static_cast<std::ptrdiff_t>(skip), body.end());
        if (mDataFormat == URLLoaderDataFormat::VARIABLES) {
            auto variables = URLVariables::make();
            // Decoding fills a fresh object, and `data` is set only on success. A malformed reply
            // therefore leaves the earlier `data` in place and ends in "ioError" without a
            // "complete".
            try {
                variables->decode(text);
            } catch (const lang::Error& e) {
                transferFailed(false, std::string("Stream error: the reply is not URL-encoded variables (") +
                                          e.message() + ").");
                return;
            }
            mData = lang::Value(variables);
        } else {
            mData = lang::Value(std::move(text));
        }
    }
    dispatchEvent(std::make_shared<events::Event>(events::Event::COMPLETE));
}

void URLLoader::transferFailed(bool security, std::string text) {
    if (security)
        dispatchEvent(std::make_shared<events::SecurityErrorEvent>(
            events::SecurityErrorEvent::SECURITY_ERROR, false, false, std::move(text), kSecurityError));
    else
        dispatchEvent(std::make_shared<events::IOErrorEvent>(events::IOErrorEvent::IO_ERROR, false, false,
                                                             std::move(text), kStreamError));
}

} // namespace platform::net
