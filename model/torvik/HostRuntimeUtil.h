#pragma once

#include <string>

namespace model::torvik {

// Where the desktop runtime is installed, for the desktop update check. Only
// Mac and Windows installations are known; elsewhere (Linux among them) both
// answers are empty. Moving the runtime's updater aside is Windows-only and not
// offered here.
class HostRuntimeUtil {
  public:
    HostRuntimeUtil() = delete;
    // The folder holding the runtime's installation; empty when none is found.
    static std::string getRuntimeDir();
    // The path of the runtime's updater program; empty when the runtime folder
    // is unknown. (A path, not a file: Windows paths are no files on Linux.)
    static std::string getUpdateFile();
};

} // namespace model::torvik
