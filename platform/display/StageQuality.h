#pragma once

namespace platform::display {

// The runtime's rendering quality names. For CPU drawing only "low" differs: it
// draws vector edges without antialiasing.
struct StageQuality {
    static constexpr const char* LOW = "low";
    static constexpr const char* MEDIUM = "medium";
    static constexpr const char* HIGH = "high";
    static constexpr const char* BEST = "best";
};

} // namespace platform::display
