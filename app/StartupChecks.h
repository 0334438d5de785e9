#pragma once

#include <optional>
#include <string>

namespace app {

// What the program checks before it opens a window or runs a frame, so that a
// setting that cannot work is reported at once, with its reason, instead of
// after every frame or never. Each check returns the message, or nothing.
class StartupChecks {
  public:
    // The storage folder is made when missing and must take new files.
    static std::optional<std::string> storage(const std::string& folder);
    // The screenshot's folder must exist and take new files; what the path names, if
    // anything, must be a regular file.
    static std::optional<std::string> screenshot(const std::string& path);
    // Call with the window open: without --headless it must be on a real display,
    // never on a driver that draws nowhere.
    static std::optional<std::string> display(bool headless);

  private:
    // Why files cannot be made in `folder` (made first when `make`), or nothing.
    static std::optional<std::string> unwritableFolder(const std::string& folder, bool make);
};

} // namespace app
