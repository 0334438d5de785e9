/*
 * Checks which control holds the focus on a stage and how touches, Tab keys and removals move it.
 * Focus managers form a stack per stage with its top one enabled; the tests push and remove
 * managers, or send touches and native key focus events, and read the result as a control's name.
 * The stack and the current focus are static state, so the fixture switches focus management on
 * before each test and disables everything afterwards. Tab helpers really move the focus, so each
 * step starts where the last one ended.
 */
#include "ui/core/FocusManager.h"

#include "platform/display/Stage.h"
#include "platform/events/FocusEvent.h"
#include "platform/lang/Error.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Sprite.h"
#include "ui/controls/Button.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/controls/ScrollContainer.h"
#include "ui/core/DefaultFocusManager.h"
#include "ui/core/IFocusExtras.h"

#include <gtest/gtest.h>

namespace {

using scene::events::TouchPhase;
using ui::controls::Button;
using ui::core::DefaultFocusManager;
using ui::core::FocusManager;
using ui_test::box;

std::shared_ptr<Button> button(const std::string& name, double x = 0, double y = 0) {
    auto b = std::make_shared<Button>();
    b->setName(name);
    // The 40 by 20 skin gives the button an area that the touches in these tests can hit.
    b->setDefaultSkin(box(40, 20));
    b->setX(x);
    b->setY(y);
    return b;
}

// A container with extras (raw children, as a panel's header and footer are)
// before and after its content in tab order.
class ExtrasGroup : public ui::controls::ScrollContainer, public ui::core::IFocusExtras {
  public:
    // Returns the public vector itself, so a test fills it directly. Being listed here does not
    // make a control a child; it must also be added with `addRawChild`.
    const std::vector<scene::display::DisplayObjectPtr>& focusExtrasBefore() const override { return before; }
    const std::vector<scene::display::DisplayObjectPtr>& focusExtrasAfter() const override { return after; }
    std::vector<scene::display::DisplayObjectPtr> before, after;
};

class Focus : public testing::Test {
  protected:
    void SetUp() override { FocusManager::setEnabledForStage(stage(), true); }
    void TearDown() override { FocusManager::disableAll(); }
    scene::display::Stage& stage() { return kit.stage(); }
    // The result is null when the stage has no manager or one of another class.
    std::shared_ptr<DefaultFocusManager> top() {
        return std::dynamic_pointer_cast<DefaultFocusManager>(
            FocusManager::getFocusManagerForStage(&stage()));
    }
    platform::display::Stage& native() { return *kit.scene.recording.driver->nativeStage(); }
    // A Tab key focus change through the native stage; false when prevented.
    bool tab(bool shift = false, uint32_t keyCode = 9) {
        // The event is cancelable, so `dispatchEvent` returns false once a listener prevents the
        // default. Key code 9 is Tab.
        auto event = std::make_shared<platform::events::FocusEvent>("keyFocusChange", true, true, nullptr,
                                                                    shift, keyCode);
        return native().dispatchEvent(event);
    }
    std::string focused() {
        auto f = FocusManager::focus();
        return f ? f->name() : "none";
    }
    // The names focused by `count` Tabs.
    std::vector<std::string> tabs(int count, bool shift = false) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            tab(shift);
            names.push_back(focused());
        }
        return names;
    }

    ui_test::ButtonScene kit;
};

TEST_F(Focus, TheStackEnablesOnlyItsTopAndSharesOneNativeTarget) {
    // `SetUp` has already enabled the stage, and a second call must not push another manager.
    FocusManager::setEnabledForStage(stage(), true);
    ASSERT_EQ(FocusManager::stackOf(&stage()).size(), 1u);
    auto a = top();
    ASSERT_TRUE(a->isEnabled());
    auto target = a->nativeFocusTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->referenceCount, 1);
    EXPECT_TRUE(target->tabEnabled());
    EXPECT_FALSE(target->mouseEnabled());
    EXPECT_EQ(target->alpha(), 0);
    EXPECT_NE(target->parent(), nullptr);

    auto holder = std::make_shared<scene::display::Sprite>();
    stage().addChild(holder);
    auto b = FocusManager::pushFocusManager(holder);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(target->referenceCount, 1) << "b took it before a let it go";
    EXPECT_EQ(std::dynamic_pointer_cast<DefaultFocusManager>(b)->nativeFocusTarget(), target);
    FocusManager::removeFocusManager(b);
    EXPECT_TRUE(a->isEnabled());
    // Removing a manager that has already left the stack does nothing; in particular it does not
    // take `a` with it.
    FocusManager::removeFocusManager(b);
    EXPECT_EQ(FocusManager::stackOf(&stage()).size(), 1u);

    EXPECT_THROW(FocusManager::pushFocusManager(std::make_shared<scene::display::Sprite>()),
                 platform::lang::ArgumentError);
    // With the last manager gone, the shared native target leaves the native stage, and both
    // setting focus and pushing a manager throw.
    FocusManager::setEnabledForStage(stage(), false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(target->parent(), nullptr);
    EXPECT_THROW(FocusManager::setFocus(nullptr), platform::lang::Error);
    EXPECT_THROW(FocusManager::pushFocusManager(holder), platform::lang::Error);
}

TEST_F(Focus, ADisabledManagerKeepsTheFocusForLater) {
    auto one = button("one");
    stage().addChild(one);
    auto manager = top();
    manager->setIsEnabled(false);
    // While disabled the manager remembers the control but reports no focus; enabling it applies
    // the remembered one.
    manager->setFocus(one);
    EXPECT_EQ(manager->focus(), nullptr);
    manager->setIsEnabled(true);
    EXPECT_EQ(manager->focus(), one);
    EXPECT_EQ(native().focus(), manager->nativeFocusTarget()) << "the native stage holds focus meanwhile";
}

TEST_F(Focus, ATouchFocusesTheOutermostValidControlAndElsewhereClearsIt) {
    auto outer = button("outer", 10, 10);
    auto inner = button("inner", 0, 0);
    outer->addChild(inner);
    auto lone = button("lone", 100, 10);
    stage().addChild(outer);
    stage().addChild(lone);
    outer->validate();
    lone->validate();
    // The point (15, 15) lies in both `outer`, which starts at (10, 10), and its child `inner`.
    // The outer one wins.
    kit.touch(1, TouchPhase::BEGAN, 15, 15);
    EXPECT_EQ(focused(), "outer");
    kit.touch(1, TouchPhase::ENDED, 15, 15);
    kit.touch(2, TouchPhase::BEGAN, 300, 200);
    EXPECT_EQ(focused(), "none");
    lone->setIsEnabled(false);
    // The touch lies inside `lone`, which spans x 100 to 140. Focus was empty before, so any
    // change would show.
    kit.touch(3, TouchPhase::BEGAN, 110, 15);
    EXPECT_EQ(focused(), "none") << "a disabled control is never focused by a touch";
}

TEST_F(Focus, RemovingTheFocusedControlPassesFocusToItsOwner) {
    auto owner = button("owner");
    auto holder = std::make_shared<scene::display::Sprite>();
    auto child = button("child");
    holder->addChild(child);
    stage().addChild(owner);
    stage().addChild(holder);
    child->setFocusOwner(owner);
    FocusManager::setFocus(child);
    EXPECT_EQ(focused(), "child");
    // The child leaves the stage along with its holder, not by a call on the child itself, and the
    // focus still passes on.
    holder->removeFromParent();
    EXPECT_EQ(focused(), "owner");
    EXPECT_EQ(child->focusManager(), nullptr);
}

TEST_F(Focus, TabWalksTheTreeAndWrapsBothWays) {
    auto group = std::make_shared<ExtrasGroup>();
    auto header = button("header");
    auto footer = button("footer");
    // Header and footer are put both in the extras lists, which set their place in the tab order,
    // and among the raw children, which puts them on the stage.
    group->before.push_back(header);
    group->after.push_back(footer);
    group->addRawChild(header);
    group->addRawChild(footer);
    auto outer = button("outer");
    outer->addChild(button("hidden")); // a focusable control is one stop
    auto disabled = button("disabled");
    disabled->setIsEnabled(false);
    group->addChild(button("a"));
    group->addChild(outer);
    group->addChild(disabled);
    stage().addChild(button("first"));
    stage().addChild(group);
    stage().addChild(button("last"));

    EXPECT_TRUE(tab(false, 65)) << "another key changes nothing";
    EXPECT_EQ(focused(), "none");
    EXPECT_FALSE(tab()) << "the default is prevented when focus moves";
    EXPECT_EQ(focused(), "first");
    // Starting from "first", the walk skips "hidden" inside a focusable button and the disabled
    // one, and wraps after "last".
    EXPECT_EQ(tabs(6), (std::vector<std::string>{"header", "a", "outer", "footer", "last", "first"}));
    // Going back from "first" wraps to "last", and then takes the extras after the content before
    // the content itself.
    EXPECT_EQ(tabs(3, true), (std::vector<std::string>{"last", "footer", "outer"}));
}

TEST_F(Focus, NeighboursAndOwnersComeBeforeTheWalk) {
    auto a = button("a"), b = button("b"), c = button("c");
    for (auto& x : {a, b, c})
        stage().addChild(x);
    a->setNextTabFocus(c);
    c->setPreviousTabFocus(a);
    FocusManager::setFocus(a);
    // From `a` the explicit neighbour `c` is taken and `b` is skipped. `c` has no next neighbour
    // and is last in the tree, so the walk wraps to `a`.
    EXPECT_EQ(tabs(2), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(tabs(1, true), std::vector<std::string>{"c"});
    // The owner goes before the explicit neighbour: Shift+Tab from `c` now reaches `b`, although
    // its previous focus is still `a`.
    c->setFocusOwner(b);
    EXPECT_EQ(tabs(1, true), std::vector<std::string>{"b"});
}

TEST_F(Focus, TabReachesAScrollContainersContentAndLeavesIt) {
    auto scroller = std::make_shared<ui::controls::ScrollContainer>();
    stage().addChild(button("before"));
    stage().addChild(scroller);
    scroller->addChild(button("row1"));
    scroller->addChild(button("row2"));
    stage().addChild(button("after"));
    // The scroll container is no stop of its own; the walk goes straight to its rows and on to
    // "after".
    EXPECT_EQ(tabs(5), (std::vector<std::string>{"before", "row1", "row2", "after", "before"}));
    EXPECT_EQ(tabs(2, true), (std::vector<std::string>{"after", "row2"}));
}

TEST_F(Focus, TabWithNothingFocusableEmptiesTheFocusAndLeavesTheDefault) {
    // With nowhere to go the event is not prevented, so the dispatch returns true.
    EXPECT_TRUE(tab());
    EXPECT_EQ(focused(), "none");
}

TEST_F(Focus, AModalPopUpsManagerKeepsTabInsideIt) {
    auto outside = button("outside");
    stage().addChild(outside);
    auto popUp = std::make_shared<scene::display::Sprite>();
    popUp->addChild(button("p1"));
    popUp->addChild(button("p2"));
    // The pop-up must be on the stage before the push, which refuses a container that is not.
    stage().addChild(popUp);
    auto manager = FocusManager::pushFocusManager(popUp);
    EXPECT_EQ(tabs(3), (std::vector<std::string>{"p1", "p2", "p1"}));
    FocusManager::removeFocusManager(manager);
}

TEST_F(Focus, AManagerWhoseStageNoDriverShowsIsRefused) {
    auto lonely = std::make_shared<scene::display::Stage>(100, 100);
    // Making the manager succeeds; the missing driver is noticed on enabling, which must leave it
    // disabled. A container on no stage is refused earlier, by `make`.
    auto manager = DefaultFocusManager::make(lonely);
    EXPECT_THROW(manager->setIsEnabled(true), platform::lang::Error);
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_THROW(DefaultFocusManager::make(std::make_shared<scene::display::Sprite>()),
                 platform::lang::ArgumentError);
}

} // namespace
