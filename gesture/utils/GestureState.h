#pragma once

#include <string_view>

namespace gesture::utils {

// The states written to a gesture event. Only "possible", "recognized", "began"
// and "ended" are ever written; the others exist for descriptions that name them.
class GestureState {
  public:
    GestureState() = delete;

    static constexpr std::string_view POSSIBLE = "possible";
    static constexpr std::string_view RECOGNIZED = "recognized";
    static constexpr std::string_view FAILED = "failed";
    static constexpr std::string_view BEGAN = "began";
    static constexpr std::string_view CHANGED = "changed";
    static constexpr std::string_view ENDED = "ended";
    static constexpr std::string_view CANCELLED = "cancelled";
};

} // namespace gesture::utils
