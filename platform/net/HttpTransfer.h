#pragma once

#include "platform/net/Transfer.h"

#include <curl/curl.h>

#include <optional>

namespace platform::net {

// A web transfer on one libcurl easy handle in the queue's multi handle. libcurl's
// callbacks only collect bytes and header lines; the loader hears of them in
// step(), outside libcurl.
//
// Only http and https are spoken, redirects included: a redirect elsewhere
// (file:, ftp:, ...) ends in "securityError". A request that follows no
// redirects ends in "ioError" on a 3xx answer.
class HttpTransfer : public Transfer {
  public:
    // The request's method, body, headers and time-outs are copied in; `url` is
    // the web address (LoadAddress::Web).
    HttpTransfer(URLLoader& owner, CURLM* multi, const URLRequest& request, std::string url);
    ~HttpTransfer() override;

    // libcurl finished the transfer with `result`.
    void finished(CURLcode result) { mResult = result; }

  private:
    void step() override;
    void release() override;
    void end();
    int32_t status() const;
    double expectedBytes() const;
    std::string failureText(CURLcode result) const;

    static size_t onData(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    CURLM* mMulti;
    CURL* mEasy = nullptr;
    curl_slist* mHeaders = nullptr;
    // The address and the body stay here until the transfer ends; libcurl reads them.
    std::string mUrl;
    std::vector<char> mBody;
    std::string mDisplayUrl;

    std::vector<uint8_t> mReceived;
    std::vector<Header> mResponseHeaders;
    bool mStatusSent = false;
    size_t mReported = 0;
    bool mTooLarge = false;
    bool mFollowRedirects;
    std::optional<CURLcode> mResult;
    char mError[CURL_ERROR_SIZE] = {};
};

} // namespace platform::net
