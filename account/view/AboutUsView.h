#pragma once

#include "shell/base/BaseSprite.h"

namespace account::view {

// The settings popup's about page: the language's product logo above a
// scrolling text, laid out once for the height the popup gives it.
class AboutUsView : public shell::base::BaseSprite {
  public:
    explicit AboutUsView(double h);
};

} // namespace account::view
