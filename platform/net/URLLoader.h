#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/net/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

class Transfer;
class TransferQueue;

// Loads an address into `data`: the web over HTTP and HTTPS, the bundle
// ("app:///…", or a relative address such as "assets/a.png"), the storage folder
// and plain files ("file:///…").
//
// Events, all from the loop and never from inside load(): "httpResponseStatus"
// (status and reply headers; for a file, 200 with its length and a type guessed
// from its first bytes), "progress" as bytes arrive, then "complete" with `data`
// set; or "ioError" (no connection, a time-out, an HTTP status of 400 or more, a
// missing file) or "securityError" (an address or a redirect the loader may not
// follow), each with a text that says what went wrong.
//
// The loader keeps nothing of the request once the transfer has started, and the
// transfer wipes the body it sent when it ends: a request may carry a password.
class URLLoader : public events::EventDispatcher {
  public:
    // Starts loading `request` at once when it is given.
    //
    // NOTE: a loader still being constructed cannot be shared yet, so the
    // transfer started here holds it only from the next turn of the loop: keep
    // it until then. make() and load() have no such gap.
    explicit URLLoader(const URLRequestPtr& request = nullptr);
    ~URLLoader() override;
    static URLLoaderPtr make(const URLRequestPtr& request = nullptr);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // "text" (the default), "binary" or "variables"; throws ArgumentError for
    // anything else. Read when the data arrives.
    const std::string& dataFormat() const { return mDataFormat; }
    void setDataFormat(std::string format);
    // What the last completed load received: a String, a ByteArray or URLVariables.
    const lang::Value& data() const { return mData; }
    void setData(lang::Value v) { mData = std::move(v); }
    double bytesLoaded() const { return mBytesLoaded; }
    // 0 while the size is not known.
    double bytesTotal() const { return mBytesTotal; }

    // Closes any load in progress, then starts this one. Throws TypeError for a
    // null request and ArgumentError for a malformed header line.
    void load(const URLRequestPtr& request);
    // Cancels the load in progress; no more of its events arrive.
    void close();
    bool loading() const;

  private:
    friend class Transfer;

    // Called by the running transfer, from the loop.
    void transferStatus(int32_t status, std::vector<std::pair<std::string, std::string>> headers,
                        std::string responseURL);
    void transferProgress(double loaded, double total);
    void transferEnded(const Transfer& transfer);
    void transferComplete(std::vector<uint8_t> body);
    void transferFailed(bool security, std::string text);

    std::string mDataFormat;
    lang::Value mData;
    double mBytesLoaded = 0;
    double mBytesTotal = 0;
    std::weak_ptr<Transfer> mTransfer;
    std::weak_ptr<TransferQueue> mQueue;
};

} // namespace platform::net
