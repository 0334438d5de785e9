#include "util/UtilClasses.h"
#include "platform/PlatformClasses.h"

#include "platform/lang/ClassRegistry.h"
#include "util/comp/TURLLoader.h"
#include "util/event/TEvent.h"

namespace util {

void registerUtilClasses() {
    // The layers this one stands on first (its line of the layer table).
    platform::registerPlatformClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<comp::TURLLoader>();
    registry.enter<event::TEvent>();
}

} // namespace util
