#pragma once

namespace scene::display {
class DisplayObject;
}

namespace shell::utils {

// Whether two display objects overlap on the stage.
class SceneDriverHitTestObject {
  public:
    // Each object is measured on its own stage (or, off stage, in its topmost
    // ancestor's space). Rectangles that only touch along an edge or at a corner
    // do not overlap, and neither does an empty one. TypeError 1009 for null.
    static bool hitTestObject(const scene::display::DisplayObject* a, const scene::display::DisplayObject* b);
};

} // namespace shell::utils
