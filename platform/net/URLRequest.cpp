/*
 * Holds the settings of a request and keeps the method and the time limits within what is
 * accepted. The process-wide default limits are copied into each request when it is constructed,
 * and the setters fall back on them. The by-name table exposes the same accessors, with the header
 * list converted to and from an Array.
 */
#include "platform/net/URLRequest.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/net/URLRequestHeader.h"
#include "platform/net/URLRequestMethod.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

namespace {
// Long enough for a slow server, short enough that a dead one is noticed.
int32_t gDefaultConnectTimeout = 15'000;
// Uploads of pictures over a slow line still fit.
int32_t gDefaultTimeout = 120'000;
} // namespace

// Takes the defaults as they are now; changing them later does not alter a request that already
// exists.
URLRequest::URLRequest(std::string url)
    : mUrl(std::move(url)), mMethod(URLRequestMethod::GET), mData(nullptr),
      mContentType("application/x-www-form-urlencoded"), mConnectTimeout(gDefaultConnectTimeout),
      mTimeout(gDefaultTimeout) {}

lang::ClassInfo& URLRequest::staticClassInfo() {
    static lang::ClassInfo info("platform.net::URLRequest", &lang::NativeObject::staticClassInfo());
    return info;
}

void URLRequest::registerClass() {
    auto& info = staticClassInfo();
    using R = URLRequest;
    info.property<R>("url", &R::url, &R::setUrl)
        .property<R>("method", &R::method, &R::setMethod)
        .property<R>("data", &R::data, &R::setData)
        .property<R>("contentType", &R::contentType, &R::setContentType)
        .property<R>("connectTimeout", &R::connectTimeout, &R::setConnectTimeout)
        .property<R>("timeout", &R::timeout, &R::setTimeout)
        .property<R>("followRedirects", &R::followRedirects, &R::setFollowRedirects);
    // By name the headers read and write as an Array of URLRequestHeader.
    info.addProperty(
        "requestHeaders",
        [](const lang::NativeObject& o) {
            // Builds a new Array on each read, so pushing to it does not add a header to the
            // request; the Array has to be assigned back.
            auto out = lang::Array::make();
            for (auto& h : static_cast<const R&>(o).requestHeaders())
                out->push(lang::Value(h));
            return lang::Value(out);
        },
        [](lang::NativeObject& o, const lang::Value& v) {
            // Replaces the whole list. Elements that are not a URLRequestHeader are skipped, and a
            // value that is not an Array leaves the request without headers.
            std::vector<URLRequestHeaderPtr> headers;
            if (v.isArray())
                for (uint32_t i = 0; i < v.asArray()->length(); ++i)
                    if (auto h = v.asArray()->get(i).asNative<URLRequestHeader>())
                        headers.push_back(std::move(h));
            static_cast<R&>(o).setRequestHeaders(std::move(headers));
        });
    info.setFactory([] { return std::make_shared<R>(); });
}

void URLRequest::setMethod(std::string v) {
    // Stored in upper case, so "post" becomes "POST" and other code can compare with the constants
    // directly. The unsigned parameter matters: toupper() is undefined for negative values.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::toupper(c); });
    if (v != URLRequestMethod::GET && v != URLRequestMethod::POST)
        throw lang::ArgumentError("Unsupported request method: " + v + " (use GET or POST).");
    mMethod = std::move(v);
}

void URLRequest::setConnectTimeout(int32_t ms) {
    // With the initial default, 5000 stays 5000, while 0 or -1 gives 15000.
    mConnectTimeout = ms > 0 ? ms : gDefaultConnectTimeout;
}
void URLRequest::setTimeout(int32_t ms) {
    mTimeout = ms > 0 ? ms : gDefaultTimeout;
}

int32_t URLRequest::defaultConnectTimeout() {
    return gDefaultConnectTimeout;
}
void URLRequest::setDefaultConnectTimeout(int32_t ms) {
    // A value of 0 or less is ignored, so the fallback used by the setters stays positive.
    if (ms > 0) gDefaultConnectTimeout = ms;
}
int32_t URLRequest::defaultTimeout() {
    return gDefaultTimeout;
}
void URLRequest::setDefaultTimeout(int32_t ms) {
    if (ms > 0) gDefaultTimeout = ms;
}

} // namespace platform::net
