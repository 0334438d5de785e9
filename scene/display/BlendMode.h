#pragma once

#include <array>
#include <string>
#include <string_view>

namespace scene::display {

// Names of the ways an object's pixels combine with what is drawn below it, and
// their GPU blend factors: one table for colours stored with premultiplied alpha,
// one for straight alpha. Class-level only.
class BlendMode {
  public:
    BlendMode() = delete;

    // Drawn with the mode already in force for the parent; has no factors.
    static constexpr std::string_view AUTO = "auto";
    static constexpr std::string_view NONE = "none";
    static constexpr std::string_view NORMAL = "normal";
    static constexpr std::string_view ADD = "add";
    static constexpr std::string_view MULTIPLY = "multiply";
    static constexpr std::string_view SCREEN = "screen";
    static constexpr std::string_view ERASE = "erase";
    static constexpr std::string_view BELOW = "below";

    // Source factor first, then destination factor; the names are the GPU
    // context's blend factor names.
    using Factors = std::array<std::string, 2>;

    // The stored pair itself; throws ArgumentError "Invalid blend mode" for a name
    // without an entry ("auto" included).
    static const Factors& getBlendFactors(std::string_view mode, bool premultipliedAlpha = true);

    // Adds or replaces `name` in the chosen table, and adds it to the other table
    // only when that one has no entry of the name yet. (`register` is a C++ keyword.)
    static void registerMode(std::string_view name, std::string_view sourceFactor,
                             std::string_view destFactor, bool premultipliedAlpha = true);
};

} // namespace scene::display
