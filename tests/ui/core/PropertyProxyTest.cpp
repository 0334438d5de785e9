/*
 * Tests a bag of named values that tells its callbacks about writes and deletions. The callbacks
 * are spies whose recorded arguments are the bag and the changed name, and namesOf reduces them to
 * a list of names to compare. The later tests cover nested bags, filling from an object, callbacks
 * changed during a firing, and copying the values onto a display object.
 */
#include "ui/core/PropertyProxy.h"

#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "scene/display/Quad.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::lang::Value;
using testing::ElementsAre;
using ui::core::PropertyProxy;

// The names the callbacks were told, in order.
std::vector<std::string> namesOf(const test::ListenerSpy& spy) {
    // Argument 0 is the bag and argument 1 the name; at() throws if a call came with fewer.
    std::vector<std::string> names;
    for (const auto& call : spy.calls())
        names.push_back(call.args.at(1).toString());
    return names;
}

TEST(PropertyProxy, NamesKeepTheOrderOfTheirFirstWriteAndEveryWriteIsReported) {
    test::ListenerSpy spy;
    auto bag = std::make_shared<PropertyProxy>(spy.listener("cb", 2));
    bag->setProperty("b", 1);
    bag->setProperty("a", 2);
    // Writes the value "b" already has: it is still reported, but "b" keeps its first place among
    // the names.
    bag->setProperty("b", 1);
    EXPECT_THAT(bag->names(), ElementsAre("b", "a"));
    EXPECT_THAT(namesOf(spy), ElementsAre("b", "a", "b"));
    EXPECT_EQ(spy.calls()[0].args[0].asNative().get(), bag.get());
    EXPECT_EQ(bag->toString(), "[object PropertyProxy b a]");
    EXPECT_EQ(PropertyProxy().toString(), "[object PropertyProxy]");
    EXPECT_TRUE(bag->getProperty("missing").isUndefined());
}

TEST(PropertyProxy, DeletionKeepsTheOrderOfTheRestAndAlwaysSucceeds) {
    test::ListenerSpy spy;
    auto bag = std::make_shared<PropertyProxy>();
    for (const char* name : {"x", "y", "z"})
        bag->setProperty(name, name);
    // Added after the three writes, so the spy sees just the deletions.
    bag->addOnChangeCallback(spy.listener("cb", 2));
    EXPECT_TRUE(bag->deleteProperty("x"));
    // Deleting a name that was not there still returns true and is still reported.
    EXPECT_TRUE(bag->deleteProperty("never"));
    EXPECT_THAT(bag->names(), ElementsAre("y", "z"));
    EXPECT_FALSE(bag->hasProperty("x"));
    EXPECT_THAT(namesOf(spy), ElementsAre("x", "never"));
}

TEST(PropertyProxy, NestedBagIsMadeOnceAndReportsUnderItsOwnName) {
    test::ListenerSpy spy;
    auto bag = std::make_shared<PropertyProxy>(spy.listener("cb", 2));
    Value nested = bag->subProxy("format");
    EXPECT_EQ(bag->subProxy("format").asNative(), nested.asNative());
    nested.asNative<PropertyProxy>()->setProperty("size", 12);
    // The nested write of "size" reaches the outer callback as "format", and asking for the same
    // bag again adds no report.
    EXPECT_THAT(namesOf(spy), ElementsAre("format", "format"));
}

TEST(PropertyProxy, FromObjectWritesEveryNameThroughTheCallback) {
    test::ListenerSpy spy;
    auto source = std::make_shared<platform::lang::Object>();
    source->set("a", 1);
    source->set("b", 2);
    source->set("c", 3);
    auto bag = PropertyProxy::fromObject(Value(source), spy.listener("cb", 2));
    // Three calls for three names: the callback is in place before the values are copied.
    EXPECT_EQ(spy.calls().size(), 3u);
    EXPECT_EQ(bag->getProperty("c").toInt32(), 3);
}

TEST(PropertyProxy, CallbacksChangedDuringAFiringWaitForTheNextOne) {
    auto bag = std::make_shared<PropertyProxy>();
    std::vector<std::string> log;
    // Declared ahead of the lambdas because the first one captures both by reference; they must be
    // assigned before setProperty fires.
    platform::lang::FunctionPtr second, late;
    late = platform::lang::Function::fromLambda([&](Value, Value) { log.push_back("late"); });
    auto first = platform::lang::Function::fromLambda([&](Value, Value) {
        log.push_back("first");
        bag->removeOnChangeCallback(second);
        bag->addOnChangeCallback(late);
    });
    second = platform::lang::Function::fromLambda([&](Value, Value) { log.push_back("second"); });
    bag->addOnChangeCallback(first);
    bag->addOnChangeCallback(second);
    bag->setProperty("n", 1);
    // Within the running firing, the removed callback is already skipped and the added one is not
    // yet called.
    EXPECT_THAT(log, ElementsAre("first"));
}

TEST(PropertyProxy, AppliesItsValuesThroughTheTargetsClassTable) {
    PropertyProxy bag;
    bag.setProperty("alpha", 0.5);
    bag.setProperty("x", 7);
    scene::display::Quad quad(10, 10);
    bag.applyTo(quad);
    // The values arrive as the quad's own properties, as if its setters had been called by name.
    EXPECT_EQ(quad.alpha(), 0.5);
    EXPECT_EQ(quad.x(), 7);
    bag.setProperty("noSuchMember", 1);
    try {
        bag.applyTo(quad);
        FAIL();
    } catch (const platform::lang::ReferenceError& e) {
        // The message must name both the unknown member and the class that lacks it.
        EXPECT_THAT(e.message(), testing::HasSubstr("noSuchMember"));
        EXPECT_THAT(e.message(), testing::HasSubstr("Quad"));
    }
}

} // namespace
