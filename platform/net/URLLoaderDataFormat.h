#pragma once

namespace platform::net {

// How a URLLoader presents what it received in `data`.
struct URLLoaderDataFormat {
    // A String (UTF-8).
    static constexpr const char* TEXT = "text";
    // A ByteArray.
    static constexpr const char* BINARY = "binary";
    // URLVariables decoded from a URL-encoded reply.
    static constexpr const char* VARIABLES = "variables";
};

} // namespace platform::net
