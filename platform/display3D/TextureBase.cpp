/*
 * Ties a GPU texture id to the context that made it and does the bitmap upload its subclasses
 * share. The context is held weakly, so a texture does not keep it alive, and a null id marks a
 * disposed texture.
 */
#include "platform/display3D/TextureBase.h"

#include "platform/FrameChanges.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PixelFormat.h"
#include "platform/display3D/Context3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

namespace platform::display3d {

TextureBase::TextureBase(std::weak_ptr<Context3D> context, TextureId id, const TextureDesc& desc)
    : mContext(std::move(context)), mId(id), mDesc(desc) {}

TextureBase::~TextureBase() {
    // NOTE: not dispose(): the context may be unbinding us right now, and a
    // texture that is being destroyed is no longer bound anywhere.
    if (auto c = mContext.lock(); c && !c->disposed() && mId) c->backend().deleteTexture(mId);
}

lang::ClassInfo& TextureBase::staticClassInfo() {
    static lang::ClassInfo info("platform.display3D::TextureBase",
                                &events::EventDispatcher::staticClassInfo());
    return info;
}

// The reference carries no ownership, as the local shared_ptr ends on return; something else must
// keep the context alive while the caller uses it.
Context3D& TextureBase::context() const {
    auto c = mContext.lock();
    if (!c) throw lang::Error("Texture: the context that made this texture is gone");
    if (!mId) throw lang::Error("Texture: the texture is disposed");
    c->checkAlive();
    return *c;
}

// False after dispose(), since the id is null then, even for the context that made the texture.
bool TextureBase::belongsTo(const Context3D& context) const {
    return mId && mContext.lock().get() == &context;
}

void TextureBase::dispose() {
    if (!mId) return;
    if (auto c = mContext.lock(); c && !c->disposed()) {
        // Unbinding comes before deletion, so the context lets go of the texture while its id
        // still exists.
        c->unbind(this);
        c->backend().deleteTexture(mId);
    }
    // The null id makes a second dispose() return at once and keeps the destructor from deleting
    // the texture again.
    mId = TextureId{};
}

void TextureBase::uploadPixels(const display::BitmapData& source, int level, int width, int height) {
    Context3D& c = context();
    if (source.disposed()) throw lang::ArgumentError("Texture: the bitmap is disposed");
    if (source.width() < width || source.height() < height)
        throw lang::ArgumentError("Texture: a " + std::to_string(source.width()) + " x " +
                                  std::to_string(source.height()) + " bitmap is smaller than the " +
                                  std::to_string(width) + " x " + std::to_string(height) +
                                  " pixels of level " + std::to_string(level));
    // Bitmaps hold straight colour; textures made from them hold premultiplied colour.
    std::vector<uint8_t>& bgra = c.scratch();
    // The buffer belongs to the context and is reused, so its contents hold only until the next
    // user of scratch().
    bgra.resize(static_cast<size_t>(width) * height * 4);
    const uint32_t* pixels = source.data();
    uint8_t* out = bgra.data();
    for (int y = 0; y < height; ++y) {
        // Rows step by the bitmap's width, not the level's: with a bitmap 10 wide and a level 4
        // wide, row 1 starts at pixel 10.
        const uint32_t* row = pixels + static_cast<size_t>(y) * source.width();
        for (int x = 0; x < width; ++x, out += 4) {
            const uint32_t p = display::PixelFormat::premultiply(row[x]);
            // Lowest byte first: 0x80402010 is stored as 10 20 40 80, which is blue, green, red,
            // alpha.
            out[0] = static_cast<uint8_t>(p);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p >> 16);
            out[3] = static_cast<uint8_t>(p >> 24);
        }
    }
    c.backend().uploadTexture(mId, level, width, height, bgra.data());
    FrameChanges::mark();
}

} // namespace platform::display3d
