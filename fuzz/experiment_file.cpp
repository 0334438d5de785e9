// Any bytes as an experiment file: decoding gives a record, nothing, or one of
// the runtime's errors, never a crash; a record read once saves and reads back
// to the same bytes.
#include "model/ModelClasses.h"
#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (model::registerModelClasses(), true);
    (void)registered;
    platform::utils::ByteArray bytes(std::vector<uint8_t>(data, data + size));
    std::shared_ptr<model::data::ExperimentData> record;
    try {
        record = model::proxy::PhysicsDataProxy::decodeExperiment(bytes);
    } catch (const platform::lang::Error&) {
        return 0;
    }
    if (!record) return 0;
    platform::utils::ByteArray once;
    once.writeObject(platform::lang::Value(record));
    auto again = model::proxy::PhysicsDataProxy::decodeExperiment(once);
    if (!again) __builtin_trap();
    platform::utils::ByteArray twice;
    twice.writeObject(platform::lang::Value(again));
    if (once.data() != twice.data()) __builtin_trap();
    return 0;
}
