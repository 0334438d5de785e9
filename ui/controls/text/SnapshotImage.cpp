/*
 * Makes, replaces or refills the texture behind a snapshot image. A non-null `texture` tells
 * replacing from refilling.
 */
#include "ui/controls/text/SnapshotImage.h"

#include "platform/display/BitmapData.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Image.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"

namespace ui::controls::text {

std::shared_ptr<scene::display::Image> showSnapshot(scene::display::DisplayObjectContainer& parent,
                                                    std::shared_ptr<scene::display::Image> image,
                                                    const platform::display::BitmapData& pixels,
                                                    bool newTexture, double scale, std::weak_ptr<void> life,
                                                    std::function<void()> onRestore) {
    scene::textures::TexturePtr texture;
    if (!image || newTexture) {
        // The texture keeps its bitmap for a lost context: it gets its own copy.
        texture = scene::textures::Texture::fromBitmapData(pixels.clone(), false, false, scale, "bgra");
        // The texture may outlive the owner of `onRestore`, so the weak token is tested before the
        // call.
        texture->root()->setOnRestore([life = std::move(life), onRestore = std::move(onRestore)] {
            if (!life.expired()) onRestore();
        });
    }
    if (!image) {
        image = std::make_shared<scene::display::Image>(texture);
        parent.addChild(image);
    } else if (texture) {
        // The image does not free the old texture here by itself, so it is disposed of before its
        // pointer is replaced.
        image->texture()->dispose();
        image->setTexture(texture);
        // The new texture may have other dimensions than the old one.
        image->readjustSize();
    } else {
        // Refilling needs pixels of the texture's own size; the caller checks that through
        // `newTexture`.
        image->texture()->root()->uploadBitmapData(pixels);
    }
    return image;
}

} // namespace ui::controls::text
