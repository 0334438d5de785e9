/*
 * Holds the settings for one texture to be made; the constructor stores a scale unchanged, while
 * the setter replaces an unusable one with the driver's.
 */
#include "scene/textures/TextureOptions.h"

#include "platform/lang/Function.h"
#include "scene/core/CurrentDriver.h"

namespace scene::textures {

TextureOptions::TextureOptions(double scale, bool mipMapping, std::string format, bool repeat)
    : mScale(scale), mFormat(std::move(format)), mMipMapping(mipMapping), mRepeat(repeat) {}

TextureOptions TextureOptions::clone() const {
    // Built with the constructor rather than setScale(), so that a stored scale of zero or less
    // survives the copy. The remaining two settings have no constructor argument and follow
    // separately.
    TextureOptions copy(mScale, mMipMapping, mFormat, mRepeat);
    copy.mOptimizeForRenderToTexture = mOptimizeForRenderToTexture;
    copy.mOnReady = mOnReady;
    return copy;
}

void TextureOptions::setScale(double value) {
    mScale = value > 0 ? value : core::CurrentDriver::contentScaleFactor();
}

} // namespace scene::textures
