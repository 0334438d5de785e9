/*
 * Checks that a tab bar keeps its tabs, its selection and its change events in step with a
 * collection that is replaced or edited. A typical test commits a known state, changes the data or
 * a property, and validates before it looks at the tabs, because most changes wait for that
 * commit. The moment of the change event matters as much as its count: some come at once, some at
 * validation, and some changes report nothing. The tests share one bar, the collection behind it
 * and a spy on the change event.
 */
#include "ui/controls/TabBar.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "ui/controls/ButtonTestKit.h"

#include <gtest/gtest.h>

namespace {

using platform::lang::Array;
using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;
using ui::controls::TabBar;
using ui::controls::ToggleButton;
using ui::data::ListCollection;

std::shared_ptr<ListCollection> items(int count) {
    auto array = Array::make();
    for (int i = 0; i < count; ++i)
        array->push(Value(Object::make({{"label", Value("tab " + std::to_string(i))}})));
    return std::make_shared<ListCollection>(Value(array));
}

class TabBarTest : public testing::Test {
  protected:
    void SetUp() override {
        bar->setTabFactory(tabFactory());
        bar->addEventListener("change", spy.listener("change"));
    }
    static platform::lang::FunctionPtr tabFactory() {
        return Function::make(0, [](auto) {
            auto tab = std::make_shared<ToggleButton>();
            tab->setLabelFactory(ui_test::FixedTextRenderer::factory());
            return Value(tab);
        });
    }
    // The selection of every tab as "1"/"0", after a validation.
    std::string selections() {
        // The commit happens here, so calling this can itself dispatch a pending change event;
        // count events before or after it accordingly.
        bar->validate();
        std::string text;
        for (const auto& tab : bar->activeTabs())
            text += tab->isSelected() ? "1" : "0";
        return text;
    }
    // A bar of `count` items with `selected` committed and no event recorded.
    void start(int count, int selected) {
        // A new collection selects its first tab when it is committed, so the wanted index is set
        // only after a first validation and committed by a second. Clearing the spy drops the
        // recorded events but keeps its listener, so the test counts from zero.
        data = items(count);
        bar->setDataProvider(data);
        bar->validate();
        bar->setSelectedIndex(selected);
        bar->validate();
        spy.clear();
    }

    std::shared_ptr<TabBar> bar = std::make_shared<TabBar>();
    std::shared_ptr<ListCollection> data;
    test::ListenerSpy spy;
};

TEST_F(TabBarTest, ANewCollectionSelectsTheFirstTabSilently) {
    EXPECT_EQ(bar->selectedIndex(), -1);
    EXPECT_TRUE(bar->selectedItem().isNull());
    bar->validate();
    bar->setDataProvider(items(3));
    EXPECT_EQ(selections(), "100");
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_TRUE(spy.tags().empty());
    EXPECT_EQ(bar->numChildren(), 3);
}

TEST_F(TabBarTest, ReplacingTheCollectionReportsAChangeNowForTheSameIndexAndLaterForAnother) {
    start(3, 0);
    bar->setDataProvider(items(2));
    // Index 0 stays selected but now means another item, so no later commit is needed to notice
    // the change.
    EXPECT_EQ(spy.count("change"), 1u); // at once: same index, another item
    start(3, 2);
    // Index 2 does not exist among two items. The selection falls back to 0, and the event comes
    // with the validation inside selections().
    bar->setDataProvider(items(2));
    EXPECT_TRUE(spy.tags().empty());
    EXPECT_EQ(selections(), "10");
    EXPECT_EQ(spy.count("change"), 1u);
    start(3, 2);
    // With a single item the index also goes from 2 to 0, but no event is expected.
    bar->setDataProvider(items(1));
    EXPECT_EQ(selections(), "1");
    EXPECT_TRUE(spy.tags().empty());
    bar->setDataProvider(nullptr);
    EXPECT_EQ(selections(), "");
    EXPECT_EQ(bar->selectedIndex(), -1);
    EXPECT_EQ(bar->numChildren(), 0);
    EXPECT_TRUE(spy.tags().empty());
}

// Five items with index 2 selected (4 where said); one collection event, then a validation.
TEST_F(TabBarTest, CollectionEventsKeepTheSelectedItemSelected) {
    struct Case {
        const char* name;
        int selected;
        std::function<void(ListCollection&)> change;
        int index;
        size_t changes;
    };
    const Value extra = Value(Object::make({{"label", Value("new")}}));
    const Case cases[] = {
        {"add at 0", 2, [&](ListCollection& c) { c.addItemAt(extra, 0); }, 3, 1},
        {"add at 2", 2, [&](ListCollection& c) { c.addItemAt(extra, 2); }, 3, 1},
        {"add at 3", 2, [&](ListCollection& c) { c.addItemAt(extra, 3); }, 2, 0},
        {"remove 1", 2, [](ListCollection& c) { c.removeItemAt(1); }, 1, 1},
        {"remove the selected", 2, [](ListCollection& c) { c.removeItemAt(2); }, 2, 0},
        {"remove the selected last", 4, [](ListCollection& c) { c.removeItemAt(4); }, 3, 1},
        {"reset", 2,
         [](ListCollection& c) {
             c.setData(Value(Array::make({Value("a"), Value("b")})));
         },
         0, 1},
        {"replace", 2, [&](ListCollection& c) { c.setItemAt(extra, 2); }, 2, 0},
        {"update", 2, [](ListCollection& c) { c.updateItemAt(2); }, 2, 0},
        {"two removals before", 4,
         [](ListCollection& c) {
             c.removeItemAt(0);
             c.removeItemAt(0);
         },
         // The group's own clamp already lands on the item, so, as when a
         // removal leaves one item, the commit has nothing left to report.
         2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(5, c.selected);
        const Value item = bar->selectedItem();
        c.change(*data);
        // The collection has already changed here, but the bar must stay silent until it is
        // validated.
        EXPECT_TRUE(spy.tags().empty());
        bar->validate();
        EXPECT_EQ(bar->selectedIndex(), c.index);
        EXPECT_EQ(spy.count("change"), c.changes);
        EXPECT_TRUE(bar->activeTabs()[static_cast<size_t>(c.index)]->isSelected());
        // The item is compared just in the cases where it survives. "remove 1" is matched in full
        // because the names of the cases that remove the selected item also begin with "remove".
        if (std::string(c.name).rfind("add", 0) == 0 || std::string(c.name).rfind("two", 0) == 0 ||
            std::string(c.name) == "remove 1") {
            EXPECT_TRUE(bar->selectedItem().strictEquals(item));
        }
    }
}

TEST_F(TabBarTest, APendingIndexPastTheEndIsClampedAtCommit) {
    start(5, 4);
    bar->setSelectedIndex(9);
    // Index 9 is still pending when the collection shrinks to four items, so the limit has to be
    // taken from the count at commit, which gives 3.
    data->removeItemAt(0);
    bar->validate();
    EXPECT_EQ(bar->selectedIndex(), 3);
    EXPECT_TRUE(bar->activeTabs()[3]->isSelected());
}

TEST_F(TabBarTest, RecyclesFirstLastAndMiddleTabsAndRemakesThemForANewFactoryOrName) {
    start(5, 0);
    // A copy, so that the old tabs can still be compared and inspected after the bar has let some
    // of them go.
    std::vector<std::shared_ptr<ToggleButton>> five = bar->activeTabs();
    data->setData(Value(Array::make({Value("a"), Value("b"), Value("c")})));
    bar->validate();
    const auto& three = bar->activeTabs();
    EXPECT_EQ(three[0], five[0]);
    EXPECT_EQ(three[1], five[1]);
    // The first and last tabs keep their roles when the count drops from five to three: the old
    // last tab moves to the end and the surplus comes out of the middle.
    EXPECT_EQ(three[2], five[4]);
    EXPECT_EQ(five[2]->parent(), nullptr);
    EXPECT_EQ(five[3]->parent(), nullptr);
    EXPECT_EQ(*three[2]->label(), "c");

    const auto before = bar->activeTabs();
    // A new initializer runs again over the existing tabs, whereas the new style name further down
    // makes the bar replace them.
    bar->setTabInitializer(Function::fromLambda(
        [](Value tab, Value item) { tab.asNative<ToggleButton>()->setLabel(std::string("init")); }));
    bar->validate();
    EXPECT_EQ(bar->activeTabs(), before);
    EXPECT_EQ(*bar->activeTabs()[1]->label(), "init");

    bar->setCustomTabName("custom");
    bar->validate();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(bar->activeTabs()[i], before[i]);
        EXPECT_EQ(before[i]->parent(), nullptr);
        EXPECT_TRUE(bar->activeTabs()[i]->styleNameList()->contains("custom"));
    }
}

TEST_F(TabBarTest, OneItemGetsTheFirstTabFactoryAndItsStyleName) {
    int firstMade = 0;
    bar->setFirstTabFactory(Function::make(0, [&](auto) {
        ++firstMade;
        return tabFactory()->call();
    }));
    bar->setCustomFirstTabName("first");
    bar->setDataProvider(items(1));
    bar->validate();
    ASSERT_EQ(bar->activeTabs().size(), 1u);
    // A lone tab is made as the first tab, with that factory and that style name, and the factory
    // runs just once for it.
    EXPECT_EQ(firstMade, 1);
    EXPECT_TRUE(bar->activeTabs()[0]->styleNameList()->contains("first"));
    EXPECT_TRUE(bar->activeTabs()[0]->isToggle());
}

TEST_F(TabBarTest, TheDefaultInitializerFollowsTheLabelRulesAndKeepsMissingIcons) {
    auto icon = ui_test::box(4, 4);
    data = std::make_shared<ListCollection>(
        Value(Array::make({Value::null(), Value("plain"), Value(Object::make({{"label", Value::null()}})),
                           Value(Object::make({{"label", Value(7)}, {"defaultIcon", Value(icon)}}))})));
    bar->setDataProvider(data);
    bar->validate();
    const auto& tabs = bar->activeTabs();
    // A null item gives an empty label and a plain string gives its own text. An object whose
    // label is null gives no label at all, which differs from an empty one, and the number 7
    // becomes text.
    EXPECT_EQ(*tabs[0]->label(), "");
    EXPECT_EQ(*tabs[1]->label(), "plain");
    EXPECT_FALSE(tabs[2]->label().has_value());
    EXPECT_EQ(*tabs[3]->label(), "7");
    EXPECT_EQ(tabs[3]->defaultIcon(), icon);
    // The new item names no icon, so the recycled tab keeps the one it had.
    data->setItemAt(Value("no icon"), 3);
    bar->validate();
    EXPECT_EQ(tabs[3]->defaultIcon(), icon);

    // A field of the wrong type is the runtime's type error, never dropped.
    data->setItemAt(Value(Object::make({{"defaultIcon", Value("not a picture")}})), 0);
    EXPECT_THROW(bar->validate(), platform::lang::TypeError);
}

TEST_F(TabBarTest, TabPropertiesAndTheEnabledStateReachEveryTabNewOnesIncluded) {
    start(2, 0);
    bar->tabProperties()->setProperty("gap", Value(6));
    bar->setIsEnabled(false);
    // Added after the property and the disabled state were set, so this tab shows that new tabs
    // receive both as well.
    data->addItem(Value("c"));
    bar->validate();
    for (const auto& tab : bar->activeTabs()) {
        EXPECT_EQ(tab->gap(), 6);
        EXPECT_FALSE(tab->isEnabled());
    }
    bar->setIsEnabled(true);
    bar->validate();
    for (const auto& tab : bar->activeTabs())
        EXPECT_TRUE(tab->isEnabled());
    // Setting an unknown name is accepted here; the error comes when validation applies it to the
    // tabs.
    bar->tabProperties()->setProperty("noSuchMember", Value(1));
    EXPECT_THROW(bar->validate(), platform::lang::ReferenceError);
}

TEST_F(TabBarTest, CodeSelectionWaitsForValidationAndWinsOverATap) {
    ui_test::ButtonScene kit;
    data = items(3);
    bar->setDataProvider(data);
    // Three tabs share 300 units, so the taps at 150 and 250 land on the second and the third.
    bar->setWidth(300);
    kit.stage().addChild(bar);
    bar->validate();
    spy.clear();
    auto tap = [&](double x) {
        kit.touch(1, "began", x, 5);
        kit.touch(1, "ended", x, 5);
    };
    tap(150);
    EXPECT_EQ(bar->selectedIndex(), 1);
    EXPECT_EQ(spy.count("change"), 1u);
    tap(150);
    EXPECT_EQ(spy.count("change"), 1u);

    bar->setSelectedIndex(1);
    // Selecting the index that is already selected leaves nothing to commit.
    EXPECT_FALSE(bar->isInvalid("selected"));
    bar->setSelectedIndex(0);
    // The commit of index 0 overrides this tap, so the two actions together produce a single
    // event.
    tap(250); // pending: the bar says nothing
    EXPECT_EQ(spy.count("change"), 1u);
    bar->validate();
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(selections(), "100");
    EXPECT_EQ(spy.count("change"), 2u);

    // An item that is not in the collection clears the selection, and that counts as a change. A
    // later tap can select again.
    bar->setSelectedItem(Value("not an item"));
    EXPECT_EQ(selections(), "000");
    EXPECT_EQ(spy.count("change"), 3u);
    tap(250);
    EXPECT_EQ(selections(), "001");
}

TEST_F(TabBarTest, DisposingLetsGoOfTheCollection) {
    start(2, 0);
    bar->dispose();
    EXPECT_EQ(bar->dataProvider(), nullptr);
    // The fixture still holds the collection, which outlives the bar's interest in it, so a
    // listener left behind would be visible here.
    EXPECT_FALSE(data->hasEventListener("addItem"));
}

} // namespace
