#pragma once

namespace scene::display {
class DisplayObject;
}

namespace shell::utils {

// Frees the GPU resources of a display subtree together with the textures its
// images show.
class SceneDriverDispose {
  public:
    // A leaf: its texture, then the leaf. A container: everything below it, each
    // object and texture once, while the container itself and every attachment
    // stay as they are. TypeError 1009 for null.
    static void disposeAll(scene::display::DisplayObject* disp);

  private:
    static void disposeTexture(scene::display::DisplayObject& object);
    static void disposeTexturesBelow(scene::display::DisplayObject& object);
};

} // namespace shell::utils
