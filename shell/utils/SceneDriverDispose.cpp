#include "shell/utils/SceneDriverDispose.h"

#include "platform/lang/Error.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Image.h"
#include "scene/textures/Texture.h"

namespace shell::utils {

using scene::display::DisplayObject;
using scene::display::DisplayObjectContainer;

void SceneDriverDispose::disposeTexture(DisplayObject& object) {
    // The image is the one display object that holds a texture.
    if (auto* image = dynamic_cast<scene::display::Image*>(&object); image && image->texture())
        image->texture()->dispose();
}

void SceneDriverDispose::disposeTexturesBelow(DisplayObject& object) {
    disposeTexture(object);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        int count = container->numChildren();
        for (int i = 0; i < count; ++i)
            if (auto child = container->getChildAt(i)) disposeTexturesBelow(*child);
    }
}

void SceneDriverDispose::disposeAll(DisplayObject* disp) {
    if (!disp)
        throw platform::lang::TypeError("Cannot access a property or method of a null object reference.",
                                        1009);
    auto* container = dynamic_cast<DisplayObjectContainer*>(disp);
    if (!container) {
        disposeTexture(*disp);
        disp->dispose();
        return;
    }
    // Counted once: a disposal that changes the list does not change the walk.
    int count = container->numChildren();
    for (int i = 0; i < count; ++i) {
        auto child = container->getChildAt(i);
        if (!child) continue;
        // A container's own disposal reaches every object below it, so only the
        // textures need the walk.
        disposeTexturesBelow(*child);
        child->dispose();
    }
}

} // namespace shell::utils
