#pragma once

#include <string>

namespace platform::system {

// What the host is: its operating system, the runtime's version and kind, the
// screen's density and the language of the interface.
class Capabilities {
  public:
    // "Linux " and the kernel release, e.g. "Linux 6.1.0-18-amd64".
    static std::string os();
    // Begins with the platform key "LNX".
    static std::string version();
    static std::string playerType() { return "Desktop"; }
    // True in debug builds.
    static bool isDebugger();
    // Dots per inch of the main display. SDL's figure is unreliable on Linux, so a
    // missing or implausible one gives kFallbackDPI.
    static double screenDPI();
    // "zh-CN" or "en", after the language setting.
    static std::string language();

    static constexpr double kFallbackDPI = 96;
    // Exposed for tests: the rule that screenDPI applies to SDL's answer.
    static double plausibleDPI(bool known, double dpi);
};

} // namespace platform::system
