#pragma once

#include "platform/net/Forward.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// Opens the request's address in the desktop's web browser, through xdg-open
// (started without a shell). Only http and https addresses with a host and
// without blanks or control characters are opened; anything else throws
// SecurityError. A GET request's data joins the query; a POST with data throws
// IllegalOperationError, since the browser cannot be handed a body. `window` is
// accepted and ignored: the desktop chooses where the page opens.
void navigateToURL(const URLRequestPtr& request, std::string_view window = "");

// Starts the browser for navigateToURL with the argument vector
// {"xdg-open", address}; returns whether it started. Tests replace it.
using BrowserLauncher = std::function<bool(const std::vector<std::string>& argv)>;
// Installs `launcher` (null: the real one) and returns the one it replaces.
BrowserLauncher setBrowserLauncher(BrowserLauncher launcher);

} // namespace platform::net
