#pragma once

namespace platform::display3d {

// Texture formats: "bgra" (32 bits a pixel), "bgraPacked4444" (16 bits),
// "compressed" (DXT1 blocks, no alpha) and "compressedAlpha" (DXT5 blocks).
struct Context3DTextureFormat {
    static constexpr const char* BGRA = "bgra";
    static constexpr const char* BGRA_PACKED = "bgraPacked4444";
    static constexpr const char* COMPRESSED = "compressed";
    static constexpr const char* COMPRESSED_ALPHA = "compressedAlpha";
};

} // namespace platform::display3d
