/*
 * Checks the default texts and ids of the scene errors, how execute matches an argument list to
 * what the listener declares, and how formatString replaces numbered placeholders. A ListenerSpy
 * records each call with its arguments, so the tests can see what really arrived.
 */
#include "scene/errors/AbstractClassError.h"
#include "scene/errors/AbstractMethodError.h"
#include "scene/errors/MissingContextError.h"
#include "scene/utils/Execute.h"
#include "scene/utils/FormatString.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

using platform::lang::Value;
using scene::utils::execute;
using scene::utils::formatString;
using test::ListenerSpy;

TEST(ErrorTypes, CarryDefaultMessages) {
    scene::errors::AbstractClassError abstractClass;
    EXPECT_EQ(abstractClass.message(), "Cannot instantiate abstract class");
    EXPECT_EQ(abstractClass.errorID(), 0);
    EXPECT_EQ(scene::errors::AbstractMethodError().message(), "Method needs to be implemented in subclass");
    EXPECT_EQ(scene::errors::MissingContextError().message(), "SceneDriver context is missing");
    scene::errors::MissingContextError custom("x", 5);
    EXPECT_EQ(custom.message(), "x");
    EXPECT_EQ(custom.errorID(), 5);
    EXPECT_EQ(custom.toString(), "MissingContextError: x");
}

TEST(Execute, FitsArgumentsToTheDeclaredCount) {
    ListenerSpy spy;
    auto two = spy.listener("two", 2);
    // Missing arguments are filled with null, so a listener that declares two gets two nulls here.
    execute(two);
    // The third argument is dropped, leaving 1 and 2.
    execute(two, 1, 2, 3);
    // A null function is skipped without an error, hence two recorded calls and not three.
    execute(nullptr, 1);
    ASSERT_EQ(spy.calls().size(), 2u);
    EXPECT_TRUE(spy.calls()[0].args[0].isNull());
    EXPECT_TRUE(spy.calls()[0].args[1].isNull());
    ASSERT_EQ(spy.calls()[1].args.size(), 2u);
    EXPECT_EQ(spy.calls()[1].args[1].toNumber(), 2);
}

// Each index is replaced throughout the text before the next one, so inserted text is searched
// again: "{0}{1}" with "{1}" and "z" becomes "{1}{1}" and then "zz". A placeholder without an
// argument stays as it is.
TEST(FormatString, FillsPlaceholdersIndexByIndex) {
    const struct {
        const char* format;
        std::vector<Value> args;
        const char* expected;
    } cases[] = {
        {"{0}-{1}-{0}", {"a", "b"}, "a-b-a"},
        {"{1}", {"a"}, "{1}"},
        {"x", {1, 2}, "x"},
        {"{0}{1}", {"{1}", "z"}, "zz"},
        {"{10}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten"},
        {"{0} and {0}", {Value::null()}, "null and null"},
        {"{0}", {true}, "true"},
    };
    for (auto& c : cases)
        EXPECT_EQ(formatString(c.format, std::span<const Value>(c.args)), c.expected) << c.format;
}
