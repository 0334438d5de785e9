// Any bytes as the user file: decoding gives a value or one of the runtime's
// errors, never a crash; every user record in it stores without its key and
// reads back as a record.
#include "model/ModelClasses.h"
#include "model/data/UserData.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (model::registerModelClasses(), true);
    (void)registered;
    platform::utils::ByteArray bytes(std::vector<uint8_t>(data, data + size));
    platform::lang::Value value;
    try {
        value = bytes.readObject();
    } catch (const platform::lang::Error&) {
        return 0;
    }
    if (!value.isObject()) return 0;
    for (const auto& [name, member] : value.asObject()->members()) {
        auto record = member.asNative<model::data::UserData>();
        if (!record) continue;
        platform::utils::ByteArray stored;
        stored.writeObject(platform::lang::Value(record->storedCopy()));
        stored.setPosition(0);
        auto back = stored.readObject().asNative<model::data::UserData>();
        if (!back || back->userkey() != std::string() || back->userid() != record->userid()) __builtin_trap();
    }
    return 0;
}
