/*
 * Lets headers name the easing classes without including their definitions.
 */
#pragma once

namespace tween::easing {

class Back;
class BackIn;
class BackInOut;
class BackOut;
class Ease;

} // namespace tween::easing
