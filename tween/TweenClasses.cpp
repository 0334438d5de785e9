#include "tween/TweenClasses.h"
#include "scene/SceneClasses.h"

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
    static bool registered = false;
    if (registered) return;
    registered = true;

    // The layers below first: a program enters its top layer and has them all.
    scene::registerSceneClasses();

    plugins::TweenPlugin::registerClass();
    plugins::FramePlugin::registerClass();
    data::FullTweenVars::registerClass();
    motionPaths::MotionPath::registerClass();
    motionPaths::PathFollower::registerClass();

    auto& registry = platform::lang::ClassRegistry::instance();
    for (const platform::lang::ClassInfo* info : {
             &core::Animation::staticClassInfo(),
             &core::SimpleTimeline::staticClassInfo(),
             &BasicTween::staticClassInfo(),
             &FullTween::staticClassInfo(),
             &easing::Ease::staticClassInfo(),
             &events::TweenEvent::staticClassInfo(),
             &plugins::TweenPlugin::staticClassInfo(),
             &plugins::FramePlugin::staticClassInfo(),
             &data::FullTweenVars::staticClassInfo(),
             &motionPaths::MotionPath::staticClassInfo(),
             &motionPaths::PathFollower::staticClassInfo(),
         })
        registry.add(*info);
}

} // namespace tween
