// Any bytes as the bundle's packed catalogue: unpacking gives XML or one of the
// runtime's errors, never a crash or an unbounded allocation.
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::utils::ByteArray bytes(std::vector<uint8_t>(data, data + size));
    try {
        auto xml = model::proxy::PhysicsDataProxy::unpackCatalogue(bytes);
        if (!xml) __builtin_trap();
        xml->copy();
    } catch (const platform::lang::Error&) {
    }
    return 0;
}
