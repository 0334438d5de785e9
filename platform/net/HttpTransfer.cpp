/*
 * Runs one HTTP request on a libcurl multi handle and reports its course through Transfer. The
 * constructor builds the address, headers and body and adds the easy handle; libcurl then calls
 * onData() and onHeader(), which only collect. step() passes on what has gathered: the status
 * once, then progress, then end() when mResult is set. The easy handle points to mHeaders, mBody,
 * mError and this object, so release() detaches it before clearing them.
 */
#include "platform/net/HttpTransfer.h"

#include "platform/lang/Value.h"
#include "platform/net/LoadAddress.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestHeader.h"
#include "platform/net/URLRequestMethod.h"
#include "platform/net/URLVariables.h"
#include "platform/utils/ByteArray.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace platform::net {

namespace {
// The text form of a request's data: a form's encoding, bytes as they are, any
// other value as its text.
std::vector<char> bodyOf(const lang::Value& data) {
    if (data.isNullish()) return {};
    if (data.isByteArray()) {
        const auto& bytes = data.asByteArray()->data();
        return {bytes.begin(), bytes.end()};
    }
    std::string text =
        data.asNative<URLVariables>() ? data.asNative<URLVariables>()->toString() : data.toString();
    return {text.begin(), text.end()};
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void wipe(void* data, size_t size) {
    // explicit_bzero, because a compiler may drop a plain memset of memory that is about to be
    // freed.
    if (data && size) explicit_bzero(data, size);
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
} // namespace

// mDisplayUrl is made from the address as passed in, before a GET's fields are added to mUrl, so
// it does not hold them.
HttpTransfer::HttpTransfer(URLLoader& owner, CURLM* multi, const URLRequest& request, std::string url)
    : Transfer(owner), mMulti(multi), mUrl(std::move(url)), mDisplayUrl(LoadAddress::forDisplay(mUrl)),
      mFollowRedirects(request.followRedirects()) {
    bool post = request.method() == URLRequestMethod::POST;
    mBody = bodyOf(request.data());
    if (!post) {
        // A GET carries its fields in the query; bytes have no place there.
        if (!mBody.empty() && !request.data().isByteArray()) {
            // The fields go before any fragment, and a '?' inside the fragment does not count as a
            // query: "a?x=1#top" with "y=2" becomes "a?x=1&y=2#top", and "a#b?c" becomes
            // "a?y=2#b?c".
            size_t hash = std::min(mUrl.find('#'), mUrl.size());
            mUrl.insert(hash, (mUrl.find('?') < hash ? "&" : "?") + std::string(mBody.begin(), mBody.end()));
        }
        wipe(mBody.data(), mBody.size());
        mBody.clear();
    }

    // A Content-Type among the request's own headers, in any letter case, keeps the default one
    // from being added to a POST.
    bool typed = false;
    for (auto& h : request.requestHeaders()) {
        typed = typed || sameName(h->name(), "Content-Type");
        // "Name;" is libcurl's way of sending a header with an empty value.
        mHeaders =
            curl_slist_append(mHeaders, (h->name() + (h->value().empty() ? ";" : ": " + h->value())).c_str());
    }
    if (post && !typed)
        mHeaders = curl_slist_append(mHeaders, ("Content-Type: " + request.contentType()).c_str());
    // Without this a larger POST waits for a "100 Continue" that simple servers never send.
    mHeaders = curl_slist_append(mHeaders, "Expect:");

    mEasy = curl_easy_init();
    if (!mEasy) return;
    curl_easy_setopt(mEasy, CURLOPT_URL, mUrl.c_str());
    // The first address and every redirect are held to http and https. A redirect elsewhere ends
    // in CURLE_UNSUPPORTED_PROTOCOL, which end() reports as a security failure.
    curl_easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(mEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(mEasy, CURLOPT_FOLLOWLOCATION, mFollowRedirects ? 1L : 0L);
    curl_easy_setopt(mEasy, CURLOPT_MAXREDIRS, 10L);
    // To libcurl a zero here means its default connect timeout, while a zero in the next option
    // means no limit at all.
    curl_easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout()));
    curl_easy_setopt(mEasy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout()));
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment serves the web, never this machine itself.
    curl_easy_setopt(mEasy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(mEasy, CURLOPT_USERAGENT, "physicslab");
    curl_easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaders);
    curl_easy_setopt(mEasy, CURLOPT_ERRORBUFFER, mError);
    curl_easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &HttpTransfer::onData);
    curl_easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(mEasy, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(mEasy, CURLOPT_HEADERDATA, this);
    // Lets code that gets only the easy handle back from the multi handle find this transfer.
    curl_easy_setopt(mEasy, CURLOPT_PRIVATE, this);
    if (post) {
        static const char kEmpty[] = "";
        // libcurl does not copy the body, so mBody must stay unchanged until release(). An empty
        // body still needs a non-null pointer, since with null libcurl would ask its read callback
        // for the data.
        curl_easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mBody.size()));
        curl_easy_setopt(mEasy, CURLOPT_POSTFIELDS, mBody.empty() ? kEmpty : mBody.data());
    }
    // On failure mEasy goes back to null, which the first step() reports as a transfer that could
    // not be started.
    if (curl_multi_add_handle(mMulti, mEasy) != CURLM_OK) {
        curl_easy_cleanup(mEasy);
        mEasy = nullptr;
    }
}

HttpTransfer::~HttpTransfer() {
    release();
}

void HttpTransfer::release() {
    if (mEasy) {
        // The handle must leave the multi handle before it is cleaned up, and both must happen
        // before the headers and body it points to are freed. A second release() finds everything
        // null or empty and does nothing.
        curl_multi_remove_handle(mMulti, mEasy);
        curl_easy_cleanup(mEasy);
        mEasy = nullptr;
    }
    // Header lines, the address (a GET's query) and the body may all hold a password.
    for (curl_slist* h = mHeaders; h; h = h->next)
        wipe(h->data, std::strlen(h->data));
    curl_slist_free_all(mHeaders);
    mHeaders = nullptr;
    wipe(mBody.data(), mBody.size());
    // Swapping with an empty vector gives the storage back, which clear() would not.
    std::vector<char>().swap(mBody);
    wipe(mUrl.data(), mUrl.size());
    std::string().swap(mUrl);
    std::vector<uint8_t>().swap(mReceived);
}

size_t HttpTransfer::onData(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    // Checked before the bytes are stored, so mReceived never grows past kMaxBytes; a reply of
    // exactly that size is accepted.
    if (t.mReceived.size() + n > kMaxBytes) {
        // libcurl will only report a write error, so this flag lets failureText() give the real
        // reason.
        t.mTooLarge = true;
        return 0; // anything but n stops the transfer
    }
    t.mReceived.insert(t.mReceived.end(), data, data + n);
    return n;
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    // The line comes with its line end and no terminating null. "Content-Type: text/plain\r\n" is
    // stored as "Content-Type" and "text/plain"; lines without a colon, such as the blank one that
    // ends the headers, are skipped.
    std::string_view line = trim(std::string_view(data, n));
    if (line.starts_with("HTTP/")) {
        // A new reply (after a redirect or a "100 Continue"): only the last one counts.
        t.mResponseHeaders.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        t.mResponseHeaders.emplace_back(std::string(line.substr(0, colon)),
                                        std::string(trim(line.substr(colon + 1))));
    }
    return n;
}

int32_t HttpTransfer::status() const {
    // Stays 0 until a reply has arrived, which step() takes as no status yet.
    long code = 0;
    if (mEasy) curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int32_t>(code);
}

double HttpTransfer::expectedBytes() const {
    // libcurl gives -1 when the length is unknown; that and an empty body are both reported as 0.
    curl_off_t length = -1;
    if (mEasy) curl_easy_getinfo(mEasy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length > 0 ? static_cast<double>(length) : 0.0;
}

void HttpTransfer::step() {
    if (!mEasy) {
        fail(Failure::IO, "Stream error: the transfer could not be started. URL: " + mDisplayUrl);
        return;
    }
    int32_t code = status();
    // The headers are complete once the body starts or the transfer ends.
    if (!mStatusSent && code > 0 && (!mReceived.empty() || mResult)) {
        // Set before the report, so the status goes out once. When reportStatus() or
        // reportProgress() returns false, the step ends there without using another member.
        mStatusSent = true;
        char* effective = nullptr;
        curl_easy_getinfo(mEasy, CURLINFO_EFFECTIVE_URL, &effective);
        if (!reportStatus(code, mResponseHeaders, effective ? effective : "")) return;
    }
    bool redirected = code >= 300 && code < 400;
    // Replies that end() will turn into failures, a status of 400 or more or a redirect not
    // followed, report no progress. Otherwise it is reported only when bytes have come in since
    // the last step.
    if (code < 400 && !(redirected && !mFollowRedirects) && mReceived.size() > mReported) {
        mReported = mReceived.size();
        if (!reportProgress(static_cast<double>(mReported), expectedBytes())) return;
    }
    // Comes last, so the status and the final bytes are reported before the transfer ends.
    if (mResult) end();
}

void HttpTransfer::end() {
    CURLcode result = *mResult;
    int32_t code = status();
    // To libcurl a reply with an error status is still a successful transfer, so the status is
    // checked here before the data is handed over. With redirects followed, a 3xx that still
    // arrives, such as 304, goes on to complete().
    if (result == CURLE_OK && !mFollowRedirects && code >= 300 && code < 400)
        fail(Failure::IO, "Stream error: the server answered with a redirect (HTTP status " +
                              std::to_string(code) +
                              "), which this request does not follow. URL: " + mDisplayUrl);
    else if (result == CURLE_OK && code >= 400)
        fail(Failure::IO, "Stream error: the server answered with HTTP status " + std::to_string(code) +
                              ". URL: " + mDisplayUrl);
    else if (result == CURLE_OK)
        complete(std::move(mReceived));
    else if (result == CURLE_UNSUPPORTED_PROTOCOL)
        fail(Failure::Security,
             "Security error: a redirect led to an address that is neither http nor https. URL: " +
                 mDisplayUrl);
    else
        fail(Failure::IO, failureText(result));
}

std::string HttpTransfer::failureText(CURLcode result) const {
    // The most exact reason wins: the size limit first, then libcurl's message for this transfer,
    // then its general text for the code.
    std::string reason;
    if (mTooLarge)
        reason = "the reply is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    else if (mError[0])
        reason = mError;
    else
        reason = curl_easy_strerror(result);
    if (result == CURLE_OPERATION_TIMEDOUT) reason = "timed out (" + reason + ")";
    return "Stream error: " + reason + ". URL: " + mDisplayUrl;
}

} // namespace platform::net
