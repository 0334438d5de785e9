#pragma once

namespace tween::data {

class FullTweenVars;

} // namespace tween::data
