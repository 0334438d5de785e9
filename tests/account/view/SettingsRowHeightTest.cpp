// The settings popup's follow-us row holds its codes and their captions in the
// 200 units the column gives it, in either language, at the window sizes the
// laboratory is used at (a caption's height in stage units grows as the
// window shrinks), so the column stands where it is laid out.
#include "account/view/SettingPopup.h"
#include "popups/PopupsTestKit.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"

#include <utility>

using account::view::SettingPopup;
using popups::view::PopupViewAbstract;

namespace {

class SettingsRowHeightTest : public popupstest::PopupsFixture,
                              public testing::WithParamInterface<std::pair<int, int>> {
  protected:
    SettingsRowHeightTest() : PopupsFixture(GetParam().first, GetParam().second) {}
    ~SettingsRowHeightTest() override { shell::Locale::TYPE = shell::Locale::ZH_CN; }
};

} // namespace

TEST_P(SettingsRowHeightTest, TheFollowUsRowKeepsItsLaidOutHeight) {
    for (const char* language : {shell::Locale::ZH_CN, shell::Locale::EN_US}) {
        SCOPED_TRACE(language);
        shell::Locale::TYPE = language;
        reloadResources();
        auto popup = PopupViewAbstract::create<SettingPopup>();
        popup->knockDoor();
        popup->addToDisplayList();
        frames(2);
        EXPECT_DOUBLE_EQ(popup->attentionUsSprite->height(), SettingPopup::FOLLOW_ROW_HEIGHT);

        const double h = 90.0 * shell::AppStr::H / 1536, gap = shell::AppStr::H / 40.0;
        const double total = 5 * h + 5 * gap + SettingPopup::FOLLOW_ROW_HEIGHT;
        const double top = popup->bodyScrollContainer->height() / 2 - total / 2;
        EXPECT_DOUBLE_EQ(popup->checkUpdateButton->y(), top + 80);
        EXPECT_DOUBLE_EQ(popup->attentionUsSprite->y(), top + 80 + 3 * (h + gap));
        popup->removeFromDisplayList();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SettingsRowHeightTest,
                         testing::Values(std::pair{1024, 768}, std::pair{1280, 800}));
