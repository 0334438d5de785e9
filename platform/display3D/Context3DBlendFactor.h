/*
 * String constants for the source and destination factors that weight the two colours in a blend.
 * For colours already multiplied by their alpha, the usual pair is ONE for the source and
 * ONE_MINUS_SOURCE_ALPHA for the destination.
 */
#pragma once

namespace platform::display3d {

// The blend factor names of setBlendFactors.
struct Context3DBlendFactor {
    static constexpr const char* ZERO = "zero";
    static constexpr const char* ONE = "one";
    static constexpr const char* SOURCE_COLOR = "sourceColor";
    static constexpr const char* ONE_MINUS_SOURCE_COLOR = "oneMinusSourceColor";
    static constexpr const char* SOURCE_ALPHA = "sourceAlpha";
    static constexpr const char* ONE_MINUS_SOURCE_ALPHA = "oneMinusSourceAlpha";
    static constexpr const char* DESTINATION_ALPHA = "destinationAlpha";
    static constexpr const char* ONE_MINUS_DESTINATION_ALPHA = "oneMinusDestinationAlpha";
    static constexpr const char* DESTINATION_COLOR = "destinationColor";
    static constexpr const char* ONE_MINUS_DESTINATION_COLOR = "oneMinusDestinationColor";
};

} // namespace platform::display3d
