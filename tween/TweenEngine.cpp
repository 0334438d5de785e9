/*
 * Resets the engine in one call: timeline roots first, then the tween classes' statics.
 */
#include "tween/TweenEngine.h"

#include "tween/BasicTween.h"
#include "tween/FullTween.h"

namespace tween {

void TweenEngine::reset() {
    core::Animation::_resetRoots();
    BasicTween::_resetStatics();
    FullTween::_resetStatics();
}

} // namespace tween
