#include "app/StartupChecks.h"

#include <SDL2/SDL_video.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

std::optional<std::string> StartupChecks::unwritableFolder(const std::string& folder, bool make) {
    std::error_code error;
    if (make) fs::create_directories(folder, error);
    if (error) return error.message();
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return std::string(std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return std::string(std::strerror(ENOTDIR));
    // Permissions alone do not tell (a read-only mount, a full quota, root's
    // rights): making a file does.
    std::string probe = folder + "/.physicslab-probe-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::string(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::optional<std::string> StartupChecks::storage(const std::string& folder) {
    if (auto reason = unwritableFolder(folder, true))
        return "cannot keep files in the storage folder " + folder + ": " + *reason +
               " (choose another with --storage DIR or PHYSICSLAB_STORAGE)";
    return std::nullopt;
}

std::optional<std::string> StartupChecks::screenshot(const std::string& path) {
    std::error_code error;
    const fs::path target = fs::absolute(path, error).lexically_normal();
    if (error) return "--screenshot " + path + ": " + error.message();
    if (fs::is_directory(target, error)) return "--screenshot " + path + " is a folder, not a file name";
    // A FIFO or device in its place would take the picture somewhere else, or block.
    if (fs::exists(target, error) && !fs::is_regular_file(target, error))
        return "--screenshot " + path + " is not a regular file";
    const std::string folder = target.parent_path().string();
    if (auto reason = unwritableFolder(folder, false))
        return "--screenshot " + path + ": cannot write in " + folder + ": " + *reason;
    return std::nullopt;
}

std::optional<std::string> StartupChecks::display(bool headless) {
    if (headless) return std::nullopt;
    // Without a display SDL falls back to drivers that draw into memory: the
    // program would run on, invisible, until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string_view name = driver ? driver : "";
    if (!name.empty() && name != "offscreen" && name != "dummy" && name != "evdev") return std::nullopt;
    return std::string("no display to show the window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                       "run with --headless to work without a window");
}

} // namespace app
