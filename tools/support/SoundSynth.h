#pragma once

#include "tools/support/SoundRecipe.h"

#include <cstdint>
#include <vector>

namespace tools::support {

// Renders a sound recipe to mono 16-bit samples. The noise comes from a fixed
// seed, so a recipe always gives the same samples.
class SoundSynth {
  public:
    static std::vector<int16_t> render(const SoundRecipe& recipe);
};

} // namespace tools::support
