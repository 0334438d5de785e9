#pragma once

#include "scene/display/Image.h"

namespace shell::base {

// An image drawn over everything else on the bench (the wires bound to its
// apparatus), where it stands in the tree otherwise: a control that a wire's
// clip must not hide.
class RaisedImage : public scene::display::Image {
  public:
    explicit RaisedImage(scene::textures::TexturePtr texture) : Image(std::move(texture)) {}

    void render(scene::core::RenderSupport& support, double parentAlpha) override;

    // Drawn in its place instead while false: the bench lowers it where an
    // apparatus in front of its own covers it.
    void setRaised(bool value) { mRaised = value; }
    bool raised() const { return mRaised; }

  private:
    bool mRaised = true;
};

} // namespace shell::base
