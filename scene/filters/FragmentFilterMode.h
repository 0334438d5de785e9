#pragma once

#include <string_view>

namespace scene::filters {

// Where a filter draws the unfiltered object beside its own output.
class FragmentFilterMode {
  public:
    FragmentFilterMode() = delete;

    // The object is drawn over the filter's output.
    static constexpr std::string_view BELOW = "below";
    // The object is not drawn at all.
    static constexpr std::string_view REPLACE = "replace";
    // The object is drawn under the filter's output.
    static constexpr std::string_view ABOVE = "above";
};

} // namespace scene::filters
