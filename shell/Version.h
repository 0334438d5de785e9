#pragma once

#include <optional>
#include <string>

namespace shell {

// The build's version text, read once from the embedded version data.
class Version {
  public:
    Version() = delete;

    // The whole of "version_dat" as UTF-8 text. A missing asset file is an error
    // naming it, and the next call tries again.
    static const std::string& getVersion();

  private:
    static inline std::optional<std::string> v;
};

} // namespace shell
