/*
 * Spells the alignment names once, for TextFormat's align setter to check against and TextLayout
 * to compare when it places lines.
 */
#pragma once

namespace platform::text {

// The runtime's paragraph alignment names.
struct TextFormatAlign {
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";
    static constexpr const char* START = "start";
    static constexpr const char* END = "end";
};

} // namespace platform::text
