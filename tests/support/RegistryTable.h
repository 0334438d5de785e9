#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testsupport {

// Walks every class in the registry (the lists of the running test program's
// layer and those below): each class with a factory is made by name, every
// readable member is read, and an instance travels through AMF under an alias
// and comes back as the same class with the same read-write members. A member
// may refuse with an error; nothing may crash.
//
// Live handles are made and read but not sent through AMF: a stream is open
// I/O state that no file ever holds, and its setters rightly refuse a closed one.
//
// Every class is given its alias before any travels, as a program registers its
// aliases at start-up: an object whose class has no alias comes back as a plain
// Object, which a typed member (a text field's format) rightly refuses.
inline bool travelsThroughAmf(const std::string& name) {
    return name != "platform.filesystem::FileStream";
}

// `only`, when given, limits the walk to the classes it accepts by name (a layer
// whose lower layers still have classes that fail the walk checks its own).
inline void checkRegistryTable(const std::function<bool(const std::string&)>& only = nullptr) {
    using namespace platform::lang;
    auto& registry = ClassRegistry::instance();
    for (const ClassInfo* info : registry.classes())
        if (info->factory() && registry.aliasOf(*info).empty())
            registry.registerClassAlias(info->name(), *info);
    int made = 0;
    for (const ClassInfo* info : registry.classes()) {
        if (only && !only(info->name())) continue;
        SCOPED_TRACE(info->name());
        EXPECT_EQ(registry.find(info->name()), info);
        if (!info->factory()) continue;
        NativePtr object = getDefinitionByName(info->name()).factory()();
        ASSERT_TRUE(object);
        EXPECT_EQ(&object->classInfo(), info);
        ++made;
        for (const ClassInfo::Property* property : info->allProperties()) {
            SCOPED_TRACE(property->name);
            try {
                (void)property->get(*object);
            } catch (const std::exception&) {
            }
        }

        if (!travelsThroughAmf(info->name())) continue;
        platform::utils::ByteArray bytes;
        try {
            bytes.writeObject(Value(object));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cannot be written: " << e.what();
            continue;
        }
        bytes.setPosition(0);
        Value back;
        try {
            back = bytes.readObject();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cannot be read back: " << e.what();
            continue;
        }
        ASSERT_TRUE(back.isNative());
        EXPECT_EQ(&back.asNative()->classInfo(), info);
        for (const ClassInfo::Property* property : info->allProperties()) {
            if (!property->set || property->transient) continue;
            SCOPED_TRACE(property->name);
            Value before, after;
            try {
                before = property->get(*object);
                after = property->get(*back.asNative());
            } catch (const std::exception&) {
                continue;
            }
            if (before.isNative() || before.isObject() || before.isArray() || before.isFunction() ||
                before.isByteArray())
                continue;
            EXPECT_TRUE(before.strictEquals(after) ||
                        (before.isNumber() && before.toNumber() != before.toNumber()))
                << before.toString() << " came back as " << after.toString();
        }
    }
    EXPECT_GT(made, 0);
}

} // namespace testsupport
