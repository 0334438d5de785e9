#pragma once

#include "platform/lang/Function.h"
#include "scene/events/Forward.h"
#include "scene/textures/Texture.h"

#include <functional>

namespace scene::textures {

// The texture that owns one GPU texture (a power-of-two Texture that may have
// mip levels, or a RectangleTexture of any size): the root of every texture
// chain. It uploads bitmaps (computing mip levels on the CPU) and ATF data,
// clears itself to one colour, and after a lost context makes a new GPU texture
// and runs its restore action.
class ConcreteTexture : public Texture {
  public:
    using RestoreAction = std::function<void()>;

    // A scale of zero or less becomes 1.
    ConcreteTexture(std::shared_ptr<platform::display3d::TextureBase> base, std::string format, int width,
                    int height, bool mipMapping, bool premultipliedAlpha,
                    bool optimizedForRenderTexture = false, double scale = 1, bool repeat = false);
    ~ConcreteTexture() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static void registerClass();

    void uploadBitmap(const platform::display::Bitmap& bitmap);
    // A bitmap of another size is cut or padded with transparent black to the
    // texture's size first. Mipmapped textures get every level down to 1 x 1.
    void uploadBitmapData(const platform::display::BitmapData& data);
    // ATF data from `offset`. `async` is a Function (called when the data is on
    // the GPU, with this texture when it takes one argument), true (background
    // upload, nobody called) or null. Error "This texture type does not support
    // ATF data" on a rectangle texture.
    void uploadAtfData(const platform::utils::ByteArray& data, int offset = 0,
                       const platform::lang::Value& async = platform::lang::Value::null());
    // A new GPU texture of the same kind, size, format and hint on the current
    // context; the old one belonged to a lost context and is left alone.
    void createBase();
    // Fills the whole texture with one colour (0xRRGGBB) and alpha, keeping the
    // render target that was set before. MissingContextError without a context.
    void clear(uint32_t color = 0, double alpha = 0.0);

    bool optimizedForRenderTexture() const { return mOptimizedForRenderTexture; }
    // The action that refills the texture after a lost context. Installing one
    // listens for "context3DCreate" on the current driver, only where lost
    // contexts are handled; elsewhere the action is dropped and reads empty.
    const RestoreAction& onRestore() const { return mOnRestore; }
    void setOnRestore(RestoreAction action);
    // Something (pixels, ATF data or a clear) was written into the current GPU texture.
    bool dataUploaded() const { return mDataUploaded; }
    // Every texel of every level is known to have full alpha: it came from a
    // bitmap of the texture's own size without a single transparent pixel.
    // Quads of such a texture may be drawn without blending, which looks the
    // same and lets a software rasteriser skip whatever lies beneath them.
    bool opaque() const { return mOpaque; }

    void dispose() override;
    const std::shared_ptr<platform::display3d::TextureBase>& base() const override { return mBase; }
    ConcreteTexture* root() const override { return const_cast<ConcreteTexture*>(this); }
    const std::string& format() const override { return mFormat; }
    double width() const override { return mWidth / mScale; }
    double height() const override { return mHeight / mScale; }
    double nativeWidth() const override { return mWidth; }
    double nativeHeight() const override { return mHeight; }
    double scale() const override { return mScale; }
    bool mipMapping() const override { return mMipMapping; }
    bool premultipliedAlpha() const override { return mPremultipliedAlpha; }
    bool repeat() const override { return mRepeat; }

  private:
    void onContextCreated();
    void stopListening();

    std::shared_ptr<platform::display3d::TextureBase> mBase;
    std::string mFormat;
    int mWidth;
    int mHeight;
    bool mMipMapping;
    bool mPremultipliedAlpha;
    bool mOptimizedForRenderTexture;
    double mScale;
    bool mRepeat;
    RestoreAction mOnRestore;
    bool mDataUploaded = false;
    bool mOpaque = false;
    // The driver whose "context3DCreate" we listen to, while we do.
    std::weak_ptr<events::EventDispatcher> mRestoreDriver;
    platform::lang::FunctionPtr mContextListener;
    platform::lang::FunctionPtr mReadyListener;
};

} // namespace scene::textures
