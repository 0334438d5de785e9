/*
 * Follows aliases as they are added to a class and then taken over by another, checking both
 * directions of the lookup. Reading accepts any alias a class still holds, while writing uses just
 * the latest one.
 */
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"

#include <gtest/gtest.h>

using namespace platform::lang;

TEST(ClassAlias, AnAliasNamesOneClassAndAClassIsWrittenUnderItsLatestAlias) {
    // Static, because the process-wide registry hands back pointers to these objects after the
    // test has ended.
    static ClassInfo first("test.registry::First", nullptr);
    static ClassInfo second("test.registry::Second", nullptr);
    auto& registry = ClassRegistry::instance();

    registry.registerClassAlias("test.alias.shared", first);
    registry.registerClassAlias("test.alias.first", first);
    EXPECT_EQ(registry.aliasOf(first), "test.alias.first");
    EXPECT_EQ(registry.findByAlias("test.alias.shared"), &first); // earlier aliases still read

    // Taking an alias from another class stops that class being written under it.
    registry.registerClassAlias("test.alias.second", second);
    registry.registerClassAlias("test.alias.first", second);
    EXPECT_EQ(registry.findByAlias("test.alias.first"), &second);
    EXPECT_EQ(registry.aliasOf(second), "test.alias.first");
    // The older "test.alias.shared" does not step in as the written alias once the latest one is
    // lost.
    EXPECT_EQ(registry.aliasOf(first), "");

    // A dot before the class name finds the class declared with "::".
    EXPECT_EQ(&getDefinitionByName("test.registry.First"), &first);
    EXPECT_THROW(getDefinitionByName("test.registry::Missing"), UnregisteredClassError);
}
