/*
 * Enters the tween engine's classes in the process-wide class registry, after the platform layer
 * has registered its own. Plugins, settings data and motion paths come first, then the animation
 * classes, easing and events.
 */
#include "tween/TweenClasses.h"
#include "platform/PlatformClasses.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "tween/BasicTween.h"
#include "tween/FullTween.h"
#include "tween/core/SimpleTimeline.h"
#include "tween/data/FullTweenVars.h"
#include "tween/easing/Ease.h"
#include "tween/events/TweenEvent.h"
#include "tween/motionPaths/MotionPath.h"
#include "tween/plugins/FramePlugin.h"
#include "tween/plugins/TweenPlugin.h"

namespace tween {

void registerTweenClasses() {
    // The layers this one stands on first (its line of the layer table).
    platform::registerPlatformClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    // FramePlugin follows TweenPlugin and the tween classes follow Animation; keep a new class
    // after the more general one it builds on.
    registry.enter<plugins::TweenPlugin>();
    registry.enter<plugins::FramePlugin>();
    registry.enter<data::FullTweenVars>();
    registry.enter<motionPaths::MotionPath>();
    registry.enter<motionPaths::PathFollower>();

    registry.enter<core::Animation>();
    registry.enter<core::SimpleTimeline>();
    registry.enter<BasicTween>();
    registry.enter<FullTween>();
    registry.enter<easing::Ease>();
    registry.enter<events::TweenEvent>();
}

} // namespace tween
