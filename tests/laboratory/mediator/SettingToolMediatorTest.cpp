// The tool bar's mediator: the share button kept out of view, and the display
// toggles as the configuration gives them.
#include "MediatorTestKit.h"

#include "laboratory/mediator/EquipmentToolMediator.h"
#include "laboratory/mediator/SettingToolMediator.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/component/EyeAlertView.h"
#include "laboratory/view/component/ZVLabelToggleSwitch.h"
#include "ui/controls/Button.h"

namespace {

using namespace mediatortest;
using laboratory::mediator::SettingToolMediator;

// The Sound row stays listed inside the switched-off eye_button, so a count of zero rows must come
// from the visible flag and not from an empty list.
const char* const CONFIG_EYE_OFF = R"(<conf>
    <equipment_tool execute="cn.com.zelvor.physics.command.equipment::ElecEquipmentToolTabBarChange">
        <labels><label>tab_basic</label><label>tab_senior</label></labels>
    </equipment_tool>
    <setting><eye_button visible="false"><data label="Sound" broadCastString="PLAY_SOUNDS"/></eye_button></setting>
</conf>)";

class SettingToolMediatorTest : public MediatorFixture {
  protected:
    // Counts only the children that cast to a toggle switch, so anything else the eye panel holds
    // adds nothing. It reads through screen, so start must have run first.
    int eyeRows() {
        int rows = 0;
        const auto& eye = *screen->settingToolView->eyeAlertView;
        for (int i = 0; i < eye.numChildren(); ++i)
            rows +=
                std::dynamic_pointer_cast<laboratory::view::component::ZVLabelToggleSwitch>(eye.getChildAt(i))
                    ? 1
                    : 0;
        return rows;
    }
};

TEST_F(SettingToolMediatorTest, TheShareButtonIsHiddenAndTheEyeRowsFollowTheConfiguration) {
    struct Case {
        const char* name;
        const char* config;
        bool eyeButton;
        int rows;
    };
    for (const Case& c : {Case{"the bundle's two rows", nullptr, true, 2},
                          Case{"rows switched off", CONFIG_EYE_OFF, false, 0}}) {
        SCOPED_TRACE(c.name);
        // The first pass has no screen yet. The second takes the old one off the stage and
        // unregisters its three mediators, so the lookup by name below can only find one made in
        // this pass.
        if (screen) {
            screen->removeFromParent();
            facade->removeMediator(SettingToolMediator::NAME);
            facade->removeMediator(laboratory::mediator::EquipmentToolMediator::NAME);
            facade->removeMediator(laboratory::mediator::BodyMediator::NAME);
        }
        // A null config makes start build its ConfigProxy from the bundle's own file.
        start(c.config ? configFrom(c.config) : nullptr);
        auto found = std::dynamic_pointer_cast<SettingToolMediator>(
            facade->retrieveMediator(SettingToolMediator::NAME));
        // Fatal, because found is dereferenced below; a failure here also ends the remaining
        // cases.
        ASSERT_TRUE(found);
        EXPECT_EQ(found, mediator->settingToolMediator);
        EXPECT_TRUE(found->thirdPartyProxy);
        EXPECT_TRUE(found->configProxy);
        // Expected in both cases, whatever the configuration says about the eye button.
        EXPECT_FALSE(screen->settingToolView->shareButton->visible());
        EXPECT_EQ(screen->settingToolView->eyeButon->visible(), c.eyeButton);
        EXPECT_EQ(eyeRows(), c.rows);
    }
}

} // namespace
