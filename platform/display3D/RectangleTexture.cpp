/*
 * Uploads a bitmap through the base class's uploadPixels, passing the texture's own width and
 * height, and supplies the runtime class information derived from TextureBase.
 */
#include "platform/display3D/RectangleTexture.h"

#include "platform/lang/ClassInfo.h"

namespace platform::display3d {

lang::ClassInfo& RectangleTexture::staticClassInfo() {
    static lang::ClassInfo info("platform.display3D.textures::RectangleTexture",
                                &TextureBase::staticClassInfo());
    return info;
}

void RectangleTexture::uploadFromBitmapData(const display::BitmapData& source) {
    uploadPixels(source, 0, width(), height());
}

} // namespace platform::display3d
