/*
 * Checks how pop-ups are placed on a root container, with an overlay under each modal one, and how
 * they are taken off again. The tests add quads or sprites through a manager bound to the scene's
 * stage, then compare child order, positions and registration. Removal is tried through the
 * manager and through the display tree, since both must end in the same state. The last tests
 * cover the link with focus managers and the static facade, which share state across tests and
 * therefore have to be reset.
 */
#include "ui/core/DefaultPopUpManager.h"

#include "platform/lang/Error.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "ui/UiTestKit.h"
#include "ui/core/FocusManager.h"
#include "ui/core/PopUpManager.h"

#include <gtest/gtest.h>

namespace {

using scene::display::Quad;
using scene::display::Sprite;
using ui::core::DefaultPopUpManager;
using ui::core::PopUpManager;

std::shared_ptr<Quad> quad(double w, double h) {
    return std::make_shared<Quad>(w, h);
}

class PopUps : public testing::Test {
  protected:
    scene::display::Stage& stage() { return scene.stage(); }
    // `shared_from_this` shares ownership with the scene's existing pointer; a new shared_ptr made
    // from the reference would delete the stage a second time.
    std::shared_ptr<scene::display::Stage> stagePtr() {
        return std::static_pointer_cast<scene::display::Stage>(stage().shared_from_this());
    }
    // Both dimensions are set before the event goes out, so a listener never sees a new width with
    // an old height.
    void resize(int w, int h) {
        stage().setStageWidth(w);
        stage().setStageHeight(h);
        stage().dispatchEventWith(scene::events::Event::RESIZE);
    }

    // Must stay declared before `manager`, whose initialiser calls `stagePtr()` and so needs the
    // scene to exist.
    ui_test::UiScene scene;
    std::shared_ptr<DefaultPopUpManager> manager = DefaultPopUpManager::make(stagePtr());
};

TEST_F(PopUps, AModalPopUpLiesAboveAnInvisibleStageSizedOverlayAndStaysCentred) {
    auto below = quad(10, 10);
    stage().addChild(below);
    auto popUp = quad(100, 50);
    // With the default arguments a pop-up is modal and centred: (400 - 100) / 2 = 150 and (300 -
    // 50) / 2 = 125.
    manager->addPopUp(popUp);
    auto overlay = manager->overlayOf(popUp.get());
    ASSERT_NE(overlay, nullptr);
    EXPECT_DOUBLE_EQ(overlay->width(), 400);
    EXPECT_DOUBLE_EQ(overlay->height(), 300);
    EXPECT_EQ(overlay->alpha(), 0);
    EXPECT_EQ(stage().getChildIndex(overlay.get()) + 1, stage().getChildIndex(popUp.get()));
    EXPECT_EQ(popUp->x(), 150);
    EXPECT_EQ(popUp->y(), 125);
    // Touches land on the overlay, not on what lies below.
    EXPECT_EQ(stage().hitTest({5, 5}, true), overlay.get());

    // The pop-up is centred again on resize: (925 - 100) / 2 = 412.5 gives 413 and (201 - 50) / 2
    // = 75.5 gives 76.
    resize(925, 201);
    EXPECT_DOUBLE_EQ(overlay->width(), 925);
    EXPECT_DOUBLE_EQ(overlay->height(), 201);
    EXPECT_EQ(popUp->x(), 413) << "412.5 goes up";
    EXPECT_EQ(popUp->y(), 76);

    auto big = quad(1000, 400);
    manager->addPopUp(big, false);
    EXPECT_EQ(manager->overlayOf(big.get()), nullptr);
    // (925 - 1000) / 2 = -37.5 gives -37, so halves go up for negative numbers too; rounding away
    // from zero would give -38. A pop-up wider than the stage may start left of it.
    EXPECT_EQ(big->x(), -37);
}

TEST_F(PopUps, TheOverlayIsDisposedHoweverThePopUpLeaves) {
    // The three ways are removal through the manager, removal of the pop-up from its parent, and
    // removal of the root that holds it from the stage.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        auto holder = std::make_shared<Sprite>();
        // A root may be set before it is on the stage; it has to be there by the time a pop-up is
        // added.
        manager->setRoot(holder);
        stage().addChild(holder);
        auto popUp = quad(20, 20);
        manager->addPopUp(popUp);
        auto overlay = manager->overlayOf(popUp.get());
        if (way == 0) manager->removePopUp(popUp);
        if (way == 1) popUp->removeFromParent();
        if (way == 2) holder->removeFromParent();
        EXPECT_FALSE(manager->isPopUp(popUp.get()));
        EXPECT_EQ(manager->overlayOf(popUp.get()), nullptr);
        EXPECT_EQ(overlay->parent(), nullptr);
        EXPECT_EQ(manager->numPopUps(), 0u);
    }
    // No longer listening: a resize reaches nothing.
    auto left = quad(20, 20);
    EXPECT_THROW(manager->removePopUp(left), platform::lang::ArgumentError);
}

TEST_F(PopUps, OnlyThePopUpsAboveTheTopmostModalOneAreTopLevel) {
    auto a = quad(1, 1), b = quad(1, 1), c = quad(1, 1), d = quad(1, 1);
    manager->addPopUp(a, true);
    manager->addPopUp(b, false);
    manager->addPopUp(c, false);
    for (auto* p : {a.get(), b.get(), c.get()})
        EXPECT_TRUE(manager->isTopLevelPopUp(p));
    // `a` is modal and counts as top level itself, as do the two above it. Once the modal `d` lies
    // on top, the earlier ones drop out.
    manager->addPopUp(d, true);
    EXPECT_FALSE(manager->isTopLevelPopUp(a.get()));
    EXPECT_FALSE(manager->isTopLevelPopUp(c.get()));
    EXPECT_TRUE(manager->isTopLevelPopUp(d.get()));
    auto stranger = quad(1, 1);
    EXPECT_FALSE(manager->isTopLevelPopUp(stranger.get()));
}

TEST_F(PopUps, ANewRootTakesEveryPopUpAndOverlayInOrder) {
    auto a = quad(1, 1), b = quad(1, 1);
    manager->addPopUp(a, true);
    manager->addPopUp(b, false);
    auto overlay = manager->overlayOf(a.get());
    auto holder = std::make_shared<Sprite>();
    stage().addChild(holder);
    // The pop-ups are moved while they are open. Leaving the old parent must not count as closing
    // them, or they would lose their registration and `a` its overlay.
    manager->setRoot(holder);
    ASSERT_EQ(holder->numChildren(), 3);
    EXPECT_EQ(holder->getChildAt(0), overlay);
    EXPECT_EQ(holder->getChildAt(1), a);
    EXPECT_EQ(holder->getChildAt(2), b);
    EXPECT_TRUE(manager->isPopUp(a.get()));
    EXPECT_TRUE(manager->isPopUp(b.get()));
}

TEST_F(PopUps, ARootOffTheStageIsRefusedBeforeAnythingChanges) {
    auto loose = std::make_shared<Sprite>();
    // Setting the root is accepted; the refusal comes from adding or centring, and the failed add
    // leaves neither a registration nor an overlay behind.
    manager->setRoot(loose);
    auto popUp = quad(5, 5);
    EXPECT_THROW(manager->addPopUp(popUp), platform::lang::ArgumentError);
    EXPECT_FALSE(manager->isPopUp(popUp.get()));
    EXPECT_EQ(loose->numChildren(), 0);
    EXPECT_THROW(manager->centerPopUp(popUp), platform::lang::ArgumentError);
    manager->setRoot(nullptr);
    EXPECT_THROW(manager->addPopUp(popUp, false, false), platform::lang::ArgumentError);
}

TEST_F(PopUps, AModalContainerGetsAFocusManagerWhileFocusManagementIsOn) {
    using ui::core::FocusManager;
    FocusManager::setEnabledForStage(stage(), true);
    auto modal = std::make_shared<Sprite>(), plain = std::make_shared<Sprite>();
    // A pop-up that is not modal adds no focus manager, so the stack stays at the stage's own one.
    manager->addPopUp(plain, false);
    EXPECT_EQ(FocusManager::stackOf(&stage()).size(), 1u);
    manager->addPopUp(modal);
    ASSERT_EQ(FocusManager::stackOf(&stage()).size(), 2u);
    EXPECT_EQ(FocusManager::stackOf(&stage())[1]->root(), modal.get());
    manager->removePopUp(modal);
    EXPECT_EQ(FocusManager::stackOf(&stage()).size(), 1u);
    EXPECT_TRUE(FocusManager::stackOf(&stage())[0]->isEnabled());

    // Closed after focus management was switched off: nothing left to remove.
    manager->addPopUp(modal);
    // Switching off while the modal pop-up is open takes its focus manager away early, so closing
    // it must cope with one that is already gone.
    FocusManager::setEnabledForStage(stage(), false);
    EXPECT_NO_THROW(manager->removePopUp(modal));
    FocusManager::disableAll();
}

TEST_F(PopUps, TheFacadeKeepsOneManagerPerDriverOnItsStage) {
    int made = 0;
    // The factory is static and captures the local `made` by reference, so it is reset below
    // before this test returns.
    PopUpManager::popUpManagerFactory = [&] {
        ++made;
        return DefaultPopUpManager::make();
    };
    auto first = PopUpManager::forSceneDriver(scene.recording.driver.get());
    EXPECT_EQ(PopUpManager::forSceneDriver(scene.recording.driver.get()), first);
    EXPECT_EQ(made, 1);
    // The factory makes a manager without a root; the facade gives it the driver's stage.
    EXPECT_EQ(first->root().get(), &stage());
    EXPECT_THROW(PopUpManager::forSceneDriver(nullptr), platform::lang::ArgumentError);
    PopUpManager::popUpManagerFactory = nullptr;

    auto popUp = quad(10, 10);
    PopUpManager::addPopUp(popUp, false, false);
    EXPECT_TRUE(PopUpManager::isPopUp(popUp.get()));
    PopUpManager::removePopUp(popUp);
    EXPECT_FALSE(PopUpManager::isPopUp(popUp.get()));
}

} // namespace
