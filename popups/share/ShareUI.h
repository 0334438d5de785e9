#pragma once

#include "platform/display/MovieClip.h"

#include <memory>

namespace popups::share {

// The look of the share-platform picker: three round platform buttons in a
// row, centred on the clip's origin. Each is a clip of its own (`tencent`,
// `sina`, `wechat`) holding its picture.
class ShareUI : public platform::display::MovieClip {
  public:
    ShareUI();

    std::shared_ptr<platform::display::MovieClip> tencent;
    std::shared_ptr<platform::display::MovieClip> sina;
    std::shared_ptr<platform::display::MovieClip> wechat;
};

} // namespace popups::share
