/*
 * Opens a request's address in the desktop browser through xdg-open. Request data is first merged
 * into the query, then the finished address is checked, and only then is the command given to the
 * replaceable launcher or, when none is set, to ProcessLauncher.
 */
#include "platform/net/navigateToURL.h"

#include "platform/lang/Error.h"
#include "platform/lang/Value.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestMethod.h"
#include "platform/net/URLVariables.h"
#include "platform/system/ProcessLauncher.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

namespace {
BrowserLauncher& launcher() {
    static BrowserLauncher current;
    return current;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool hasPrefix(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

bool isWebAddress(std::string_view url) {
    size_t rest = hasPrefix(url, "http://") ? 7 : hasPrefix(url, "https://") ? 8 : 0;
    if (rest == 0 || rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}
} // namespace

// Returns the launcher it replaces, so a caller can put it back afterwards.
BrowserLauncher setBrowserLauncher(BrowserLauncher next) {
    BrowserLauncher previous = std::move(launcher());
    launcher() = std::move(next);
    return previous;
}

void navigateToURL(const URLRequestPtr& request, std::string_view) {
    if (!request) throw lang::TypeError("Parameter request must be non-null.", 2007);
    std::string url = request->url();
    const lang::Value& data = request->data();
    if (!data.isNullish()) {
        if (request->method() == URLRequestMethod::POST)
            throw lang::IllegalOperationError("navigateToURL cannot hand a POST body to the browser.");
        auto variables = data.asNative<URLVariables>();
        std::string query = variables ? variables->toString() : data.toString();
        if (!query.empty()) {
            size_t hash = std::min(url.find('#'), url.size());
            url.insert(hash, (url.find('?') < hash ? "&" : "?") + query);
        }
    }
    if (!isWebAddress(url))
        throw lang::SecurityError("Only http and https addresses can be opened in the browser.");
    std::vector<std::string> argv{"xdg-open", url};
    bool started = launcher() ? launcher()(argv) : system::ProcessLauncher::spawnDetached(argv);
    if (!started) throw lang::IOError("The web browser could not be started (xdg-open is missing).");
}

} // namespace platform::net
