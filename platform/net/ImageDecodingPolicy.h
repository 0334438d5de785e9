#pragma once

namespace platform::net {

// When a Loader decodes a picture. Pictures are always decoded as they load
// here; both names are accepted so that code choosing one runs unchanged.
struct ImageDecodingPolicy {
    static constexpr const char* ON_DEMAND = "onDemand";
    static constexpr const char* ON_LOAD = "onLoad";
};

} // namespace platform::net
