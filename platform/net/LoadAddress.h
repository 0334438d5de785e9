#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// Where the address of a load leads: the web (http and https), a local file
// (the bundle through "app:///" or a relative address such as "assets/a.png",
// the storage folder through "app-storage:///", any file through "file:///"),
// or nowhere a loader may go (every other scheme).
struct LoadAddress {
    enum class Kind { Web, Local, Refused };

    Kind kind = Kind::Refused;
    // The web address, or the native path of the local file.
    std::string target;

    static LoadAddress resolve(std::string_view url);

    // The address as error texts show it: without a user name, password, query
    // or fragment, since a form sent by GET carries its fields in the query.
    static std::string forDisplay(std::string_view url);

    // FIXME: the bundle folder moves to the filesystem's File once it lands.
    static std::string bundleDirectory();
    static void setBundleDirectory(std::string nativePath);
};

} // namespace platform::net
