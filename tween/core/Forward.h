/*
 * Names the core types and their shared-pointer aliases for headers that need no full definitions.
 */
#pragma once

#include <memory>

namespace tween::core {

class Animation;
class SimpleTimeline;
class PropTween;
class PropertyRef;

using AnimationPtr = std::shared_ptr<Animation>;
using SimpleTimelinePtr = std::shared_ptr<SimpleTimeline>;
using PropTweenPtr = std::shared_ptr<PropTween>;

} // namespace tween::core
