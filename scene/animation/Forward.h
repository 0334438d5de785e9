/*
 * Declares the animation classes and shared-pointer aliases, so headers can name them without
 * including their full definitions.
 */
#pragma once

#include <memory>

namespace scene::animation {

class DelayedCall;
class IAnimatable;
class Juggler;
class Transitions;
class Tween;

using DelayedCallPtr = std::shared_ptr<DelayedCall>;
using IAnimatablePtr = std::shared_ptr<IAnimatable>;
using JugglerPtr = std::shared_ptr<Juggler>;
using TweenPtr = std::shared_ptr<Tween>;

} // namespace scene::animation
