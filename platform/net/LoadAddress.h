#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// Where the address of a load leads: the web (http and https), a local file
// (the bundle through "app:///" or a relative address such as "assets/a.png",
// the storage folder through "app-storage:///", any file through "file:///"
// or an absolute path; see File::fromAddress), or nowhere a loader may go
// (every other scheme, and a file address naming another host).
struct LoadAddress {
    enum class Kind { Web, Local, Refused };

    Kind kind = Kind::Refused;
    // The web address, or the native path of the local file.
    std::string target;

    static LoadAddress resolve(std::string_view url);

    // The address as error texts show it: without a user name, password, query
    // or fragment, since a form sent by GET carries its fields in the query.
    static std::string forDisplay(std::string_view url);
};

} // namespace platform::net
