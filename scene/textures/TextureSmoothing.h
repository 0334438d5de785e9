/*
 * Names the sampling modes as string constants and checks whether a given string is one of them.
 */
#pragma once

#include <string_view>

namespace scene::textures {

// The names of the sampling modes.
class TextureSmoothing {
  public:
    // A holder of constants only; no instance can be made.
    TextureSmoothing() = delete;

    static constexpr std::string_view NONE = "none";
    static constexpr std::string_view BILINEAR = "bilinear";
    static constexpr std::string_view TRILINEAR = "trilinear";

    // Case-sensitive.
    static bool isValid(std::string_view smoothing) {
        // The whole string has to match, so "Bilinear" and an empty string are both rejected.
        return smoothing == NONE || smoothing == BILINEAR || smoothing == TRILINEAR;
    }
};

} // namespace scene::textures
