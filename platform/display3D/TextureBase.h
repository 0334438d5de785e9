#pragma once

#include "platform/display3D/GpuTypes.h"
#include "platform/events/EventDispatcher.h"

#include <memory>

namespace platform::display {
class BitmapData;
}

namespace platform::display3d {

class Context3D;

// A texture of one context: the common part of Texture and RectangleTexture.
class TextureBase : public events::EventDispatcher {
  public:
    TextureBase(std::weak_ptr<Context3D> context, TextureId id, const TextureDesc& desc);
    ~TextureBase() override;

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    TextureId id() const { return mId; }
    const TextureDesc& desc() const { return mDesc; }
    int width() const { return mDesc.width; }
    int height() const { return mDesc.height; }
    TextureFormat format() const { return mDesc.format; }
    bool isCompressed() const {
        return mDesc.format == TextureFormat::Compressed || mDesc.format == TextureFormat::CompressedAlpha;
    }
    bool disposed() const { return !mId; }
    // The context that made this texture, if it is alive and not lost; throws otherwise.
    Context3D& context() const;
    bool belongsTo(const Context3D& context) const;

    void dispose();

  protected:
    // Uploads the top-left width x height pixels of `source` as `level`.
    void uploadPixels(const display::BitmapData& source, int level, int width, int height);

  private:
    std::weak_ptr<Context3D> mContext;
    TextureId mId;
    TextureDesc mDesc;
};

} // namespace platform::display3d
