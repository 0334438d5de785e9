#pragma once

#include "platform/lang/Value.h"
#include "shell/base/BaseSprite.h"

#include <memory>

namespace scene::display {
class Image;
}

namespace popups::view {

// The turning wait indicator that prompts show while a request runs. It turns
// 0.1 radian per rendered frame while it is on the stage, and only then: off
// the stage it has no frame handler at all and stands at rotation 0.
class Loading : public shell::base::BaseSprite {
  public:
    static constexpr double STEP = 0.1;

    Loading();

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The turning picture: its top-left corner stays at the origin, it turns
    // about its own centre.
    const std::shared_ptr<scene::display::Image>& image() const { return mImage; }

  private:
    void start(const platform::lang::Value& event);
    void stop(const platform::lang::Value& event);
    void turn(const platform::lang::Value& event);

    std::shared_ptr<scene::display::Image> mImage;
    platform::lang::FunctionPtr mTurn;
};

} // namespace popups::view
