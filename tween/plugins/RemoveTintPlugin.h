#pragma once

#include "tween/plugins/TintPlugin.h"

namespace tween::plugins {

// "removeTint": the tint plugin under its own key; a true value tweens the
// colour channels back to no tint.
class RemoveTintPlugin : public TintPlugin {
  public:
    static constexpr int API = 2;
    RemoveTintPlugin() { _propName = "removeTint"; }
};

} // namespace tween::plugins
