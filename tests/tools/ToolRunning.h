#pragma once

#include "tools/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tooltest {

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lab-tools-XXXXXX").string();
        if (mkdtemp(pattern.data())) mPath = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
    }
    const std::filesystem::path& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return (mPath / name).string(); }

  private:
    std::filesystem::path mPath;
};

// Runs one of the built asset tools with these arguments.
inline int runTool(const std::string& tool, std::vector<std::string> args) {
    args.insert(args.begin(), std::string(LAB_TOOLS_DIR) + "/" + tool);
    return tools::support::ChildProcess::run(args).exitCode;
}

// Runs a tool with its standard output captured.
inline tools::support::ChildProcess::Result runToolCapturing(const std::string& tool,
                                                             std::vector<std::string> args) {
    args.insert(args.begin(), std::string(LAB_TOOLS_DIR) + "/" + tool);
    return tools::support::ChildProcess::run(args, true);
}

inline std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace tooltest
