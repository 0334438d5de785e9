/*
 * Tests a list of tokens that can be read and written as one blank-separated text. The spy counts
 * "change" events, so each test checks both the contents and whether a call dispatched anything.
 */
#include "ui/core/TokenList.h"

#include "scene/events/Event.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

namespace {

using ui::core::TokenList;

class TokenListTest : public testing::Test {
  protected:
    void SetUp() override { list->addEventListener(scene::events::Event::CHANGE, spy.listener("change")); }
    size_t changes() const { return spy.calls().size(); }

    std::shared_ptr<TokenList> list = std::make_shared<TokenList>();
    test::ListenerSpy spy;
};

TEST_F(TokenListTest, ValueIsSplitAtEverySingleBlank) {
    struct Case {
        const char* text;
        int32_t length;
        size_t changes;
    };
    // The counts add up over one list. Setting "a b" again adds none, the double blank yields an
    // empty token between "a" and "b", and "" replaces them with one empty token.
    const Case cases[] = {{"a b", 2, 1}, {"a b", 2, 1}, {"a  b", 3, 2}, {"", 1, 3}};
    for (const Case& c : cases) {
        list->setValue(c.text);
        EXPECT_EQ(list->length(), c.length) << '"' << c.text << '"';
        EXPECT_EQ(changes(), c.changes) << '"' << c.text << '"';
        EXPECT_EQ(list->value(), c.text);
    }
    EXPECT_EQ(*list->item(0), "");
}

TEST_F(TokenListTest, EmptyTextOnAnEmptyListChangesNothing) {
    list->setValue("");
    // Unlike "" set over existing tokens, this leaves no empty token behind.
    EXPECT_EQ(list->length(), 0);
    EXPECT_EQ(changes(), 0u);
}

TEST_F(TokenListTest, AddRemoveAndToggleDispatchOnlyWhenTheyChangeTheList) {
    list->add("a");
    list->add("a");
    list->remove("absent");
    EXPECT_EQ(changes(), 1u);
    list->toggle("b");
    // The first toggle adds "b" and the second removes it, which makes three changes with the one
    // from add.
    list->toggle("b");
    EXPECT_EQ(changes(), 3u);
    EXPECT_EQ(list->value(), "a");
    // An index on either side of the range gives null.
    EXPECT_EQ(list->item(-1), nullptr);
    EXPECT_EQ(list->item(list->length()), nullptr);
    EXPECT_TRUE(list->contains("a"));
}

} // namespace
