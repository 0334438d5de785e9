/*
 * Each accessor builds its ease on first call and then returns that same instance, which is
 * separate from the one held by the ease class's own ease().
 */
#include "tween/easing/Back.h"

namespace tween::easing {

const std::shared_ptr<BackOut>& Back::easeOut() {
    static const auto instance = std::make_shared<BackOut>();
    return instance;
}

const std::shared_ptr<BackIn>& Back::easeIn() {
    static const auto instance = std::make_shared<BackIn>();
    return instance;
}

const std::shared_ptr<BackInOut>& Back::easeInOut() {
    static const auto instance = std::make_shared<BackInOut>();
    return instance;
}

} // namespace tween::easing
