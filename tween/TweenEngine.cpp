#include "tween/TweenEngine.h"

#include "tween/BasicTween.h"

namespace tween {

void TweenEngine::reset() {
    core::Animation::_resetRoots();
    BasicTween::_resetStatics();
}

} // namespace tween
