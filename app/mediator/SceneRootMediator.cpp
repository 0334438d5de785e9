/*
 * Builds the screen inside the scene root and brings up the laboratory. On registration it puts
 * the header in its container, sets up the screen navigator, adds that to the content container
 * and sends COME_BODY_SCREEN, the one notification it listens to. The handler makes the laboratory
 * view the first time, with the root's solver and a mediator of its own, and afterwards just shows
 * it again. The root must therefore hold its containers and its solver before this mediator is
 * registered.
 */
#include "app/mediator/SceneRootMediator.h"

#include "account/mediator/HeaderMediator.h"
#include "app/SceneRoot.h"
#include "laboratory/mediator/BodyMediator.h"
#include "laboratory/view/BodyView.h"
#include "platform/Trace.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "platform/lang/Verify.h"
#include "popups/view/HeaderView.h"
#include "shell/AppStr.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/INotification.h"
#include "ui/controls/ScreenNavigator.h"
#include "ui/controls/ScreenNavigatorItem.h"
#include "ui/motion/transitions/ScreenSlidingStackTransitionManager.h"

namespace app {

using platform::lang::Value;

// The transition manager is built on the navigator, so screenNavigator must be declared before it
// in the class: members are initialised in declaration order, not in the order of this list.
SceneRootMediator::SceneRootMediator(Value viewComponent)
    : Mediator(NAME, std::move(viewComponent)),
      screenNavigator(std::make_shared<ui::controls::ScreenNavigator>()),
      screenSlidingStackTransitionManager(
          ui::motion::transitions::ScreenSlidingStackTransitionManager::make(screenNavigator)) {}

SceneRootMediator::~SceneRootMediator() = default;

platform::lang::ClassInfo& SceneRootMediator::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.mediator::SceneRootMediator",
                                          &Mediator::staticClassInfo());
    return info;
}

std::shared_ptr<SceneRoot> SceneRootMediator::view() const {
    return viewComponent.asNative<SceneRoot>();
}

std::vector<std::string> SceneRootMediator::listNotificationInterests() {
    return {COME_BODY_SCREEN};
}

void SceneRootMediator::onRegister() {
    auto root = view();
    if (root && root->headerViewContainer) {
        auto header = std::make_shared<popups::view::HeaderView>();
        facade->registerMediator(std::make_shared<account::mediator::HeaderMediator>(Value(header)));
        // Read back by name, so the field holds what the facade has under it; the header goes on
        // screen through that mediator's view.
        headerMediator = std::dynamic_pointer_cast<account::mediator::HeaderMediator>(
            facade->retrieveMediator(account::mediator::HeaderMediator::NAME));
        if (headerMediator)
            if (auto headerView = headerMediator->view()) root->headerViewContainer->addChild(headerView);
    }
    screenNavigator->setClipContent(true);
    // The height start-up knows; later resizes leave it.
    const platform::geom::Rectangle clip(0, 0, shell::AppStr::WW, shell::AppStr::H);
    screenNavigator->setClipRect(&clip);
    screenNavigator->setAutoSizeMode("content");
    if (root) root->contentContainer->addChild(screenNavigator);
    screenSlidingStackTransitionManager->duration = 0.4;
    // Last, since the handler shows the screen in the navigator set up above.
    sendNotification(COME_BODY_SCREEN);
}

void SceneRootMediator::handleNotification(const shell::mvc::INotificationPtr& notification) {
    if (notification->getName() != COME_BODY_SCREEN) return;
    // Holds until the screen is added: a repeated notification keeps the same view, solver and
    // mediator and goes straight to showScreen.
    if (!screenNavigator->hasScreen(COME_BODY_SCREEN)) {
        bodyView = std::make_shared<laboratory::view::BodyView>();
        // The apparatus the bench places re-solve through the root's solver,
        // which the root makes before start-up shows this screen.
        auto root = view();
        VERIFY(root && root->QVR_elec());
        bodyView->setSolver(root->QVR_elec());
        // The navigator item and the mediator are both given this Value, so they work on the same
        // view.
        scree = Value(bodyView);
        screenNavigator->addScreen(
            COME_BODY_SCREEN, ui::controls::ScreenNavigatorItem::make(scree, platform::lang::Object::make()));
        facade->registerMediator(std::make_shared<laboratory::mediator::BodyMediator>(scree));
        bodyMediator = std::dynamic_pointer_cast<laboratory::mediator::BodyMediator>(
            facade->retrieveMediator(laboratory::mediator::BodyMediator::NAME));
    }
    screenNavigator->showScreen(COME_BODY_SCREEN);
    platform::trace(ENTERED_TRACE);
}

} // namespace app
