/*
 * Looks for the runtime in a fixed list of places chosen by the system's name, and builds the
 * updater's path from the folder found. An empty string means not found throughout.
 */
#include "model/torvik/HostRuntimeUtil.h"

#include "platform/filesystem/File.h"
#include "platform/system/Capabilities.h"

#include <filesystem>
#include <string_view>

namespace model::torvik {

namespace {

// True only for a directory, not for a plain file. The error_code overload keeps a failing check
// from throwing; it simply counts as absent.
bool exists(std::string_view path) {
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::path(path), ignored);
}

} // namespace

std::string HostRuntimeUtil::getRuntimeDir() {
    const std::string os = platform::system::Capabilities::os();
    if (os.find("Mac") != std::string::npos)
        return exists("/Library/Frameworks/Host Runtime.framework/Versions/1.0") ? "/Library/Frameworks" : "";
    if (os.find("Windows") != std::string::npos) {
        const std::string candidates[] = {"C:\\Program Files (x86)\\Common Files",
                                          "C:\\Program Files\\Common Files",
                                          platform::filesystem::File::applicationDirectory()->nativePath()};
        // The first match wins, so a shared installation is preferred to one beside the program,
        // which comes last.
        for (const auto& folder : candidates)
            if (exists(folder + "\\Host Runtime\\Versions\\1.0")) return folder;
    }
    return "";
}

std::string HostRuntimeUtil::getUpdateFile() {
    std::string dir = getRuntimeDir();
    if (dir.empty()) return "";
    return dir + "\\Host Runtime\\Versions\\1.0\\Resources\\Host Runtime Updater.exe";
}

} // namespace model::torvik
