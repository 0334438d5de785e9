// The popup mediator in the started application: the header's settings
// button, tapped as SDL mouse events, opens the settings popup over the
// bench, its close button takes it down, and the next tap shows the same one.
#include "account/mediator/HeaderMediator.h"
#include "account/mediator/PopupViewMediator.h"
#include "account/view/SettingPopup.h"
#include "app/SceneRoot.h"
#include "app/support/AppSession.h"
#include "popups/view/HeaderView.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "shell/OS.h"
#include "shell/base/BaseButton.h"

#include <gtest/gtest.h>

using account::mediator::PopupViewMediator;
using popups::view::PopupViewAbstract;
using shell::OS;

namespace {

// Each test begins in the running laboratory, with the system set before the start and released
// after the test.
class HeaderSettingsButton : public testing::Test, public apptest::AppSession {
  protected:
    HeaderSettingsButton() { OS::setOsTypeForTests(OS::LINUX); }
    ~HeaderSettingsButton() override { OS::setOsTypeForTests(std::nullopt); }
    void SetUp() override { ASSERT_TRUE(startToLaboratory()); }

    void tapMiddleOf(const scene::display::DisplayObject& object) {
        // The size is measured with the scale applied, while the point is given in the object's
        // own units. A width of 100 at scale 0.5 gives 100 / 2 / 0.5 = 100, the middle of an
        // unscaled 200.
        tap(stageOf(object, {object.width() / 2 / object.scaleX(), object.height() / 2 / object.scaleY()}));
        // Gives the application time to act on the tap before the caller looks at the result.
        frames(2);
    }
    std::vector<std::shared_ptr<PopupViewAbstract>> open() const {
        return root()->topLevelContainer->getPopupViewAbstractArray();
    }
};

} // namespace

TEST_F(HeaderSettingsButton, OpensTheSettingsPopupWhichClosesAndOpensAgainAsTheSameOne) {
    auto header = mediator<account::mediator::HeaderMediator>("HeaderMediator")->view();
    auto popups = mediator<PopupViewMediator>(PopupViewMediator::NAME);
    ASSERT_TRUE(header && popups);
    tapMiddleOf(*header->setButton());
    // Kept for the whole test, to be compared with what the second opening shows.
    const auto settings = popups->setting();
    ASSERT_NE(settings, nullptr);
    // The whole list is compared, so a second popup opened by the same tap would fail here.
    EXPECT_EQ(open(), std::vector<std::shared_ptr<PopupViewAbstract>>{settings});
    EXPECT_FALSE(root()->underLevelContainer->touchable()) << "the bench is blocked under it";

    tapMiddleOf(*settings->rightButton());
    EXPECT_TRUE(open().empty());
    EXPECT_TRUE(root()->underLevelContainer->touchable());

    tapMiddleOf(*header->setButton());
    // The same object, not an equal one: closing takes the popup off the display but the mediator
    // keeps it.
    EXPECT_EQ(popups->setting(), settings);
    EXPECT_EQ(open(), std::vector<std::shared_ptr<PopupViewAbstract>>{settings});
}
