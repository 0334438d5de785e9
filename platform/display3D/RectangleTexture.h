#pragma once

#include "platform/display3D/TextureBase.h"

namespace platform::display3d {

// A texture of any size, without mip levels.
class RectangleTexture : public TextureBase {
  public:
    using TextureBase::TextureBase;

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void uploadFromBitmapData(const display::BitmapData& source);
};

} // namespace platform::display3d
