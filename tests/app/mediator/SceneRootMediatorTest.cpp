// The screen mediator after the real start-up: the header in its container, the
// laboratory as the navigator's one screen.
#include "app/mediator/SceneRootMediator.h"
#include "account/mediator/HeaderMediator.h"
#include "app/support/AppSession.h"
#include "laboratory/view/BodyView.h"
#include "platform/geom/Rectangle.h"
#include "popups/view/HeaderView.h"
#include "ui/controls/ScreenNavigator.h"
#include "ui/motion/transitions/ScreenSlidingStackTransitionManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using app::SceneRootMediator;

namespace {

// Starts the whole application for each test and looks at what the screen mediator has built by
// the time the root has its layers. SetUp runs frames until then and fetches the mediator from the
// facade, so the test bodies read its fields directly. The lines the session has traced since its
// construction tell how often the screen was entered.
class SceneRootMediatorTest : public testing::Test, public apptest::AppSession {
  protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, which would otherwise read through
        // a null mediator.
        ASSERT_TRUE(startToLaboratory());
        // The qualifier is needed because the member of the same name hides the inherited
        // template.
        mediator = AppSession::mediator<SceneRootMediator>(SceneRootMediator::NAME);
        ASSERT_TRUE(mediator);
    }
    // Counts whole trace lines since the session began, start-up included: 1 after start-up, 2
    // after one more notification.
    long entered() const {
        return std::count(traces.begin(), traces.end(), SceneRootMediator::ENTERED_TRACE);
    }

    std::shared_ptr<SceneRootMediator> mediator;
};

} // namespace

TEST_F(SceneRootMediatorTest, TheHeaderAndTheLaboratoryStandInTheRootsContainers) {
    EXPECT_EQ(mediator->view(), root());
    auto header = AppSession::mediator<account::mediator::HeaderMediator>("HeaderMediator");
    ASSERT_TRUE(header);
    EXPECT_EQ(mediator->headerMediator, header);
    ASSERT_EQ(root()->headerViewContainer->numChildren(), 1);
    EXPECT_EQ(root()->headerViewContainer->getChildAt(0), header->view());

    const auto& navigator = mediator->screenNavigator;
    EXPECT_EQ(navigator->parent(), root()->contentContainer.get());
    EXPECT_EQ(navigator->getScreenIDs(), std::vector<std::string>{"COME_BODY_SCREEN"});
    EXPECT_EQ(navigator->activeScreenID(), "COME_BODY_SCREEN");
    ASSERT_TRUE(mediator->bodyView);
    EXPECT_EQ(navigator->activeScreen(), mediator->bodyView);
    EXPECT_EQ(mediator->scree.asNative<laboratory::view::BodyView>(), mediator->bodyView);
    EXPECT_TRUE(mediator->bodyMediator);
    EXPECT_TRUE(navigator->clipContent());
    ASSERT_TRUE(navigator->clipRect());
    EXPECT_TRUE(navigator->clipRect()->equals(platform::geom::Rectangle(0, 0, 2048, 1536)));
    EXPECT_EQ(mediator->screenSlidingStackTransitionManager->duration, 0.4);
    EXPECT_EQ(entered(), 1);

    // The navigator takes the laboratory's size, and the laboratory follows a
    // resize: the clip then covers the new stage, so a taller window shows the
    // whole toolbox.
    runtime->stage()->nativeWindow()->setBounds({0, 0, 1136, 640});
    // The resize reaches the application in a frame, so the new height can be read only after one
    // has run.
    frames(1);
    // The width stays 2048 and the height follows the window's shape: 2048 * 640 / 1136 is 1153.8,
    // held without its fraction.
    ASSERT_EQ(shell::AppStr::H, 1153);
    EXPECT_TRUE(navigator->clipRect()->equals(platform::geom::Rectangle(0, 0, 2048, 1153)))
        << navigator->clipRect()->height;
}

TEST_F(SceneRootMediatorTest, ASecondComeBodyScreenMakesNothingNewAndTracesAgain) {
    // Kept from start-up, to compare by identity once the notification has been handled.
    const auto view = mediator->bodyView;
    const auto bodyMediator = AppSession::facade()->retrieveMediator("BodyMediator");
    AppSession::facade()->sendNotification(SceneRootMediator::COME_BODY_SCREEN);
    frames(30);
    EXPECT_EQ(mediator->bodyView, view);
    EXPECT_EQ(AppSession::facade()->retrieveMediator("BodyMediator"), bodyMediator);
    EXPECT_EQ(mediator->screenNavigator->getScreenIDs().size(), 1u);
    EXPECT_EQ(mediator->screenNavigator->activeScreen(), view);
    EXPECT_EQ(view->parent(), mediator->screenNavigator.get());
    EXPECT_EQ(entered(), 2);
}
