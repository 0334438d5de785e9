// The layer contract: modal items open on the top layer, and the bottom layer
// is untouchable exactly while any of them stands.
#include "../PopupsTestKit.h"

#include "popups/command/AlertViewCommand.h"
#include "popups/view/PopupViewAbstract.h"
#include "scene/display/Sprite.h"

#include <gmock/gmock.h>

using popups::command::AlertViewCommand;
using popups::view::PopupViewAbstract;

namespace {

using LayersTest = popupstest::PopupsFixture;

// The list of popups is narrower than the list of children: an alert's overlay is a child of the
// top layer but does not appear among the popups.
TEST_F(LayersTest, GetPopupViewAbstractArrayListsOnlyPopupsBottomToTop) {
    EXPECT_TRUE(top->getPopupViewAbstractArray().empty());
    AlertViewCommand::show(nullptr, "t", "b");
    EXPECT_TRUE(top->getPopupViewAbstractArray().empty()) << "the overlay is no popup";

    auto first = PopupViewAbstract::create<PopupViewAbstract>();
    auto second = PopupViewAbstract::create<PopupViewAbstract>();
    first->addToDisplayList();
    second->addToDisplayList();
    EXPECT_THAT(top->getPopupViewAbstractArray(), testing::ElementsAre(first, second));
    // Three children are the alert's overlay and the two popups.
    EXPECT_EQ(top->numChildren(), 3);
}

// Each step: what is done, then whether the bench takes touches.
TEST_F(LayersTest, TheBenchStaysBlockedUntilTheLastModalItemCloses) {
    auto popup = PopupViewAbstract::create<PopupViewAbstract>();
    auto other = PopupViewAbstract::create<PopupViewAbstract>();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool touchable;
    };
    // The rows share one stage and the same two popups, so each starts from the state the row
    // above left, and their order matters. Opening a popup that is already open must not count
    // twice: after "popup opened again moves up" a single close of each popup is enough to free
    // the bench. Likewise, hiding an absent alert must not free it while a popup still stands.
    const Step steps[] = {
        {"nothing open", [] {}, true},
        {"popup opens", [&] { popup->addToDisplayList(); }, false},
        {"alert over it", [] { AlertViewCommand::show(nullptr, "t", "b"); }, false},
        {"popup closes under the alert", [&] { popup->removeFromDisplayList(); }, false},
        {"alert hides", [] { AlertViewCommand::hide(); }, true},
        {"two popups", [&] { popup->addToDisplayList(), other->addToDisplayList(); }, false},
        {"popup opened again moves up", [&] { popup->addToDisplayList(); }, false},
        {"one of two closes", [&] { other->removeFromDisplayList(); }, false},
        {"hide with no alert", [] { AlertViewCommand::hide(); }, false},
        {"last closes", [&] { popup->removeFromDisplayList(); }, true},
        {"closing a closed popup", [&] { popup->removeFromDisplayList(); }, true},
    };
    // The expectation does not stop the loop, so a failing step is reported by its name and the
    // later steps still run.
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(under->touchable(), step.touchable) << step.what;
    }
}

} // namespace
