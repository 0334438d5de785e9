// The tool bar's share choice reaches the share popup through the maker the
// application's start-up hands it: one popup, made at the first share, with the
// bench picture taken before it is shown.
#include "app/ToolBarSharePopup.h"

#include "popups/PopupsTestKit.h"
#include "popups/view/SharePopup.h"
#include "popups/view/TopLevelContainer.h"
#include "tween/TweenEngine.h"

#include <gtest/gtest.h>

namespace {

class ToolBarSharePopupTest : public popupstest::PopupsFixture {
  protected:
    ToolBarSharePopupTest() { tween::TweenEngine::reset(); }
};

} // namespace

TEST_F(ToolBarSharePopupTest, TheToolBarsSharePopupTakesThePictureBeforeItShows) {
    auto made = std::make_shared<app::ToolBarSharePopup>();
    const auto popup = made->popup();
    EXPECT_FALSE(made->isOnDisplay());

    made->cameraButtonTriggered("SinaWeibo");
    EXPECT_EQ(popup->shareData->get("type").toString(), "SinaWeibo");
    EXPECT_NE(popup->resultBitmapData, nullptr) << "the picture is taken before the popup shows";
    made->addToDisplayList();
    EXPECT_TRUE(made->isOnDisplay());
    EXPECT_EQ(top->getPopupViewAbstractArray(),
              std::vector<std::shared_ptr<popups::view::PopupViewAbstract>>{popup});
    popup->removeFromDisplayList();
    EXPECT_FALSE(made->isOnDisplay());
}
