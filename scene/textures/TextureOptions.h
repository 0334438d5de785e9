#pragma once

#include "platform/lang/Forward.h"

#include <string>

namespace scene::textures {

// The settings of one texture to be made (by Texture::fromData and the asset
// manager).
class TextureOptions {
  public:
    // The arguments are stored as they are, a scale of zero or less included.
    explicit TextureOptions(double scale = 1.0, bool mipMapping = false, std::string format = "bgra",
                            bool repeat = false);

    TextureOptions clone() const;

    double scale() const { return mScale; }
    // Zero, negative or NaN stores the current driver's content scale factor.
    void setScale(double value);
    const std::string& format() const { return mFormat; }
    void setFormat(std::string value) { mFormat = std::move(value); }
    // For ATF data: use the mip levels stored in the data.
    bool mipMapping() const { return mMipMapping; }
    void setMipMapping(bool value) { mMipMapping = value; }
    bool optimizeForRenderToTexture() const { return mOptimizeForRenderToTexture; }
    void setOptimizeForRenderToTexture(bool value) { mOptimizeForRenderToTexture = value; }
    bool repeat() const { return mRepeat; }
    void setRepeat(bool value) { mRepeat = value; }
    // For ATF data: upload in the background and call this when done.
    const platform::lang::FunctionPtr& onReady() const { return mOnReady; }
    void setOnReady(platform::lang::FunctionPtr value) { mOnReady = std::move(value); }

  private:
    double mScale;
    std::string mFormat;
    bool mMipMapping;
    bool mOptimizeForRenderToTexture = false;
    platform::lang::FunctionPtr mOnReady;
    bool mRepeat;
};

} // namespace scene::textures
