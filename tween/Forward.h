#pragma once

#include "tween/core/Forward.h"

#include <memory>
#include <vector>

namespace tween {

class BasicTween;
class FullTween;
class TweenEngine;

using BasicTweenPtr = std::shared_ptr<BasicTween>;
using FullTweenPtr = std::shared_ptr<FullTween>;
using TweenList = std::vector<BasicTweenPtr>;
// A target's list of tweens, shared between the registry and the tweens.
using SiblingList = std::shared_ptr<TweenList>;

namespace easing {
class Ease;
using EasePtr = std::shared_ptr<Ease>;
} // namespace easing

namespace plugins {
class TweenPlugin;
using TweenPluginPtr = std::shared_ptr<TweenPlugin>;
} // namespace plugins

namespace events {
class TweenEvent;
}

} // namespace tween
