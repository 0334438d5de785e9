/*
 * String constants for the depth tests a draw can use, each naming the relation the incoming depth
 * must have to the stored depth for the pixel to pass.
 */
#pragma once

namespace platform::display3d {

// Depth comparison modes of setDepthTest.
struct Context3DCompareMode {
    static constexpr const char* ALWAYS = "always";
    static constexpr const char* EQUAL = "equal";
    static constexpr const char* GREATER = "greater";
    static constexpr const char* GREATER_EQUAL = "greaterEqual";
    static constexpr const char* LESS = "less";
    static constexpr const char* LESS_EQUAL = "lessEqual";
    static constexpr const char* NEVER = "never";
    static constexpr const char* NOT_EQUAL = "notEqual";
};

} // namespace platform::display3d
