/*
 * The method names URLRequest accepts, spelled as it stores them.
 */
#pragma once

namespace platform::net {

struct URLRequestMethod {
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
};

} // namespace platform::net
