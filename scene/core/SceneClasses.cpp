/*
 * Makes the scene graph's classes known to the runtime by name, in two passes behind a once-only
 * guard. The first pass has classes fill their own static class info with members. The second
 * enters those infos in the shared class registry, and the texture classes follow through a
 * function of their own. A class that is missing from the second list is not entered in the
 * registry here, even if its members were filled.
 */
#include "scene/core/SceneClasses.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "scene/animation/DelayedCall.h"
#include "scene/animation/Tween.h"
#include "scene/core/SceneDriver.h"
#include "scene/core/StatsDisplay.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/events/EnterFrameEvent.h"
#include "scene/events/Event.h"
#include "scene/events/EventDispatcher.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/ResizeEvent.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/filters/FragmentFilter.h"
#include "scene/text/TextField.h"
#include "scene/textures/TextureClasses.h"

namespace scene::core {

void registerSceneClasses() {
    // The flag is raised before the work starts, so a call that comes from inside one of the
    // registrations returns at once instead of running both passes again.
    static bool registered = false;
    if (registered) return;
    registered = true;

    // Each call works on the class's static info. SceneDriver::registerClass, for one, adds its
    // properties to staticClassInfo().
    events::Event::registerClass();
    events::EnterFrameEvent::registerClass();
    events::KeyboardEvent::registerClass();
    events::ResizeEvent::registerClass();
    events::TouchEvent::registerClass();
    events::Touch::registerClass();
    events::EventDispatcher::registerClass();
    display::DisplayObject::registerClass();
    display::DisplayObjectContainer::registerClass();
    display::Stage::registerClass();
    display::Quad::registerClass();
    display::Image::registerClass();
    display::MovieClip::registerClass();
    display::QuadBatch::registerClass();
    display::Sprite::registerClass();
    text::TextField::registerClass();
    animation::Tween::registerClass();
    animation::DelayedCall::registerClass();
    core::SceneDriver::registerClass();

    auto& registry = platform::lang::ClassRegistry::instance();
    // This list is not the same as the calls above: StatsDisplay and FragmentFilter are entered in
    // the registry without a registerClass() call here. A new class with by-name members needs a
    // line in both places.
    for (const platform::lang::ClassInfo* info : {
             &events::Event::staticClassInfo(),
             &events::EnterFrameEvent::staticClassInfo(),
             &events::KeyboardEvent::staticClassInfo(),
             &events::ResizeEvent::staticClassInfo(),
             &events::TouchEvent::staticClassInfo(),
             &events::Touch::staticClassInfo(),
             &events::EventDispatcher::staticClassInfo(),
             &display::DisplayObject::staticClassInfo(),
             &display::DisplayObjectContainer::staticClassInfo(),
             &display::Stage::staticClassInfo(),
             &display::Quad::staticClassInfo(),
             &display::Image::staticClassInfo(),
             &display::MovieClip::staticClassInfo(),
             &display::QuadBatch::staticClassInfo(),
             &display::Sprite::staticClassInfo(),
             &text::TextField::staticClassInfo(),
             &StatsDisplay::staticClassInfo(),
             &filters::FragmentFilter::staticClassInfo(),
             &animation::Tween::staticClassInfo(),
             &animation::DelayedCall::staticClassInfo(),
             &core::SceneDriver::staticClassInfo(),
         })
        registry.add(*info);
    // Stays behind the same guard, so the texture classes are also registered through here just
    // once.
    textures::registerTextureClasses();
}

} // namespace scene::core
