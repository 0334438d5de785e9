#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/net/Forward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

// What to load and how: the address, the method, a body and header lines, and
// how long the transfer may take.
//
// `data` is the body of a POST or the query of a GET: URLVariables (sent as an
// x-www-form-urlencoded UTF-8 form), a ByteArray (sent as it is) or anything else
// (sent as its text).
class URLRequest : public lang::NativeObject {
  public:
    explicit URLRequest(std::string url = "");
    static URLRequestPtr make(std::string url = "") { return std::make_shared<URLRequest>(std::move(url)); }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& url() const { return mUrl; }
    void setUrl(std::string v) { mUrl = std::move(v); }
    const std::string& method() const { return mMethod; }
    // "GET" or "POST" (any case); throws ArgumentError for anything else.
    void setMethod(std::string v);
    const lang::Value& data() const { return mData; }
    void setData(lang::Value v) { mData = std::move(v); }
    // The body's type unless a "Content-Type" header says otherwise.
    const std::string& contentType() const { return mContentType; }
    void setContentType(std::string v) { mContentType = std::move(v); }
    const std::vector<URLRequestHeaderPtr>& requestHeaders() const { return mRequestHeaders; }
    std::vector<URLRequestHeaderPtr>& requestHeaders() { return mRequestHeaders; }
    void setRequestHeaders(std::vector<URLRequestHeaderPtr> v) { mRequestHeaders = std::move(v); }

    // Milliseconds allowed to reach the server, and for the whole transfer. Both
    // start from the defaults below; a value of 0 or less restores the default,
    // so no transfer ever waits for ever.
    int32_t connectTimeout() const { return mConnectTimeout; }
    void setConnectTimeout(int32_t ms);
    int32_t timeout() const { return mTimeout; }
    void setTimeout(int32_t ms);
    static int32_t defaultConnectTimeout();
    static void setDefaultConnectTimeout(int32_t ms);
    static int32_t defaultTimeout();
    static void setDefaultTimeout(int32_t ms);

    // Whether a 3xx answer is followed (http and https only). A request that
    // carries credentials turns this off: a redirect then fails the transfer,
    // so the form never reaches an address its sender did not choose.
    bool followRedirects() const { return mFollowRedirects; }
    void setFollowRedirects(bool v) { mFollowRedirects = v; }

  private:
    std::string mUrl;
    std::string mMethod;
    lang::Value mData;
    std::string mContentType;
    std::vector<URLRequestHeaderPtr> mRequestHeaders;
    int32_t mConnectTimeout;
    int32_t mTimeout;
    bool mFollowRedirects = true;
};

} // namespace platform::net
