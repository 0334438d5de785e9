/*
 * Gathers an object's member names, or a native object's dynamic ones, into a NameSet; other
 * values give an empty set.
 */
#include "tween/core/NameSet.h"

#include "platform/lang/Array.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"

namespace tween::core {

NameSet NameSet::keysOf(const platform::lang::Value& value) {
    NameSet set;
    if (value.isObject()) {
        for (auto& [name, v] : value.asObject()->members())
            set.add(name);
    } else if (value.isNative()) {
        // Declared native properties are not included.
        if (auto* dyn = value.asNative()->dynamicMembers())
            for (auto& [name, v] : dyn->members())
                set.add(name);
    }
    return set;
}

} // namespace tween::core
