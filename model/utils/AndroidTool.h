#pragma once

#include <optional>
#include <string>

namespace model::utils {

// The device's network connection as an Android toolkit reports it. Linux has
// no such toolkit, so it reports no connection; the prompt service asks it only
// on Android.
class AndroidTool {
  public:
    static AndroidTool& getInstance();
    bool isConnected() const { return false; }
    // The connection type's name while connected; nothing otherwise.
    std::optional<std::string> getNetType() const { return std::nullopt; }

  private:
    AndroidTool() = default;
};

} // namespace model::utils
