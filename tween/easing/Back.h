#pragma once

#include "tween/easing/BackIn.h"
#include "tween/easing/BackInOut.h"
#include "tween/easing/BackOut.h"

namespace tween::easing {

// Ready-made back eases with the default overshoot.
class Back {
  public:
    Back() = delete;
    static const std::shared_ptr<BackOut>& easeOut();
    static const std::shared_ptr<BackIn>& easeIn();
    static const std::shared_ptr<BackInOut>& easeInOut();
};

} // namespace tween::easing
