#pragma once

namespace tween::events {

class TweenEvent;

} // namespace tween::events
