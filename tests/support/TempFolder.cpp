/*
 * Makes a uniquely named folder for a test, deletes it on destruction, and offers static file
 * helpers that work on whole paths, not on names relative to the folder.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

TempFolder::TempFolder(std::string base) {
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset.
        base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = base + "/physicslab-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs the string's mutable buffer.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    mPath = std::filesystem::canonical(pattern).string();
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::operator/(std::string_view relative) const {
    return mPath + "/" + std::string(relative);
}

void TempFolder::write(const std::string& path, std::string_view content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string TempFolder::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace test
