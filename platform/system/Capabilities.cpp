/*
 * Describes the host from uname, SDL's display query, a build flag and the current Settings,
 * keeping no state of its own.
 */
#include "platform/system/Capabilities.h"

#include "platform/system/Settings.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <sys/utsname.h>

namespace platform::system {

std::string Capabilities::os() {
    struct utsname u {};
    if (uname(&u) != 0) return "Linux";
    return std::string("Linux ") + u.release;
}

std::string Capabilities::version() {
    return "LNX 1,0,0,0";
}

bool Capabilities::isDebugger() {
#ifdef LAB_DEBUG
    return true;
#else
    return false;
#endif
}

double Capabilities::plausibleDPI(bool known, double dpi) {
    // Both bounds are accepted: 30 stays 30, while 29.9 gives the fallback of 96.
    if (!known || !std::isfinite(dpi) || dpi < 30 || dpi > 1200) return kFallbackDPI;
    return dpi;
}

double Capabilities::screenDPI() {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    // Display 0 is queried only once SDL's video runs; before that, known is false.
    bool known = SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0;
    return plausibleDPI(known, hdpi);
}

std::string Capabilities::language() {
    return Settings::current().lang == "en_US" ? "en" : "zh-CN";
}

} // namespace platform::system
