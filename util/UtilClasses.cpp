#include "util/UtilClasses.h"
#include "scene/SceneClasses.h"

#include "platform/lang/ClassRegistry.h"
#include "util/comp/TURLLoader.h"
#include "util/event/TEvent.h"

namespace util {

void registerUtilClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    // The layers below first: a program enters its top layer and has them all.
    scene::registerSceneClasses();

    comp::TURLLoader::registerClass();
    event::TEvent::registerClass();
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(comp::TURLLoader::staticClassInfo());
    registry.add(event::TEvent::staticClassInfo());
}

} // namespace util
