/*
 * Checks that DisplayUtil::cloneObject gives a structure independent of its source, and that
 * cloning a native event leaves the class registry's aliases as they were.
 */
#include "util/DisplayUtil.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Object.h"
#include "platform/events/Event.h"

#include <gtest/gtest.h>

using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;
using util::DisplayUtil;

TEST(DisplayUtilClone, CopyOfNestedStructureIsSeparate) {
    auto source = Object::make({{"list", Array::make({1, 2})}, {"inner", Object::make({{"k", "v"}})}});
    Value copy = DisplayUtil::cloneObject(Value(source));
    auto list = copy.asObject()->get("list").asArray();
    // The copy is changed and the source is read afterwards; a shallow clone would show length 3
    // and "changed" there.
    list->push(3);
    copy.asObject()->get("inner").asObject()->set("k", "changed");
    EXPECT_EQ(source->get("list").asArray()->length(), 2u);
    EXPECT_EQ(source->get("inner").asObject()->get("k").toString(), "v");
    EXPECT_EQ(list->join(), "1,2,3");
}

TEST(DisplayUtilClone, RegistersNoClassAlias) {
    auto event = std::make_shared<platform::events::Event>("x");
    const auto& info = event->classInfo();
    // The alias is read before cloning and used as the expected value, so the test holds whether
    // or not one was already set.
    std::string before = platform::lang::ClassRegistry::instance().aliasOf(info);
    DisplayUtil::cloneObject(Value(event));
    EXPECT_EQ(platform::lang::ClassRegistry::instance().aliasOf(info), before);
    EXPECT_EQ(platform::lang::ClassRegistry::instance().findByAlias("platform.events"), nullptr);
}
