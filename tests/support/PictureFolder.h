#pragma once

#include <filesystem>
#include <string>

namespace test {

// Where a test leaves a picture it draws for a person to look at: a folder
// beside the bundle under the build folder, made when missing. Never the
// folder the test runs from, which may be the source tree: a program started
// there would write over committed files.
inline std::filesystem::path pictureFolder(const std::string& name = "screenshots") {
    const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace test
