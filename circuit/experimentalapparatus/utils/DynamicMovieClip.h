#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/MovieClip.h"

#include <memory>
#include <optional>

namespace circuit::experimentalapparatus::utils {

// A movie clip that carries data of its own: a wire end carries its terminal
// and what became of its last drop.
class DynamicMovieClip : public scene::display::MovieClip {
  public:
    explicit DynamicMovieClip(const std::vector<scene::textures::TexturePtr>& textures, double fps = 12)
        : MovieClip(textures, fps) {}

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // Whether the end is bound to the terminal of an apparatus.
    bool bound() const;

    // A wire end is taken where its clip is drawn (the oval its picture
    // fills), or within `kGripRadius` of its post (its pivot), also where a
    // bound end is not drawn at all; elsewhere in its picture's box the
    // apparatus under it takes the press.
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;
    // Wide enough to take an end off a post by the post's cap, narrow enough
    // to leave the body of the smallest apparatus (a diode's posts stand 104
    // apart) to the finger that moves it.
    static constexpr double kGripRadius = 20;
    // The square around that circle, in `space`: kept clear of what a touch
    // finds first, it leaves every press within the circle to the end.
    platform::geom::Rectangle gripBox(const scene::display::DisplayObject* space) const;

    // The wire end's terminal; owned by the wire, so null once the wire is gone.
    std::weak_ptr<electricity::Terminal> bindinger;
    // Whether the last drop bound the end; absent until the first drop.
    std::optional<bool> isNearToBinding;
    // Set once the end has been dropped.
    bool firstDrag = false;
};

} // namespace circuit::experimentalapparatus::utils
