// The personal centre: built and refreshed from the user record, its
// handlers' analytics, saving with and without a picture, and the texts
// emptied when it closes.
#include "../AccountTestKit.h"

#include "account/view/PersonalCenterPopup.h"
#include "platform/display/BitmapData.h"
#include "scene/events/Event.h"
#include "shell/base/BaseButton.h"
#include "shell/view/PixelMaskDisplayObject.h"
#include "ui/controls/Button.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/TextInput.h"
#include "ui/core/ToggleGroup.h"

#include <gmock/gmock.h>

using account::view::PersonalCenterPopup;
using accounttest::Value;
using model::data::UserData;
using popups::view::PopupViewAbstract;

namespace {

// The shared user record is filled before each test body runs, so a popup built there finds known
// values. The recorder inherited from the account fixture keeps the notifications in the order
// they were sent, and the tests compare against that list.
class PersonalCentre : public accounttest::AccountFixture {
  protected:
    // The values are chosen to differ from what a freshly built popup holds. Gender 2 contrasts
    // with the male radio picked on joining, and the empty nickname forces the fallback to the
    // user name. The profession goes through text() because it is matched as a word of the current
    // language, not as a key.
    PersonalCentre() {
        auto user = UserData::getInstance();
        user->setUsername("student01");
        user->setNickname("");
        user->setEmail("ann@example.com");
        user->setGender(2);
        user->setGroupname("初二");
        user->setRank("学徒");
        user->setSchoolname("No. 1 School");
        user->setZhiwei(text("teacher"));
    }
    // Knocking comes before joining the display list, and the two frames let the controls validate
    // before anything is read. The popup is passed in rather than created here, so one instance
    // can be shown twice or prepared before its first showing.
    std::shared_ptr<PersonalCenterPopup> show(const std::shared_ptr<PersonalCenterPopup>& popup) {
        popup->knockDoor();
        popup->addToDisplayList();
        frames(2);
        return popup;
    }
    // Keeps only the analytics notes, in sending order. Clearing recorder->heard beforehand limits
    // the result to what follows.
    std::vector<std::string> usageLabels() const {
        std::vector<std::string> out;
        for (const auto& [name, body] : recorder->heard)
            if (name == shell::AppStr::SEND_ANALYTICS) out.push_back(body.get("label").toString());
        return out;
    }
};

TEST_F(PersonalCentre, BuildingAsksForUserDataAndARefreshShowsTheRecord) {
    auto popup = PopupViewAbstract::create<PersonalCenterPopup>();
    EXPECT_FALSE(recorder->last(shell::AppStr::GET_USER_DATA_COMMAND).isUndefined());
    EXPECT_EQ(popup->genderType, 1) << "the male radio is selected as it joins";
    // The comparison is exact, so building reports the male label once and nothing else, although
    // the record says 2. The record's own gender is checked only after showing.
    EXPECT_EQ(usageLabels(), std::vector<std::string>{"性别_男"});
    EXPECT_TRUE(popup->joinGroupButton->visible());
    EXPECT_EQ(popup->titleTextField->text(), text("personal_center"));

    show(popup);
    EXPECT_EQ(popup->nicknameTextInput->text(), "student01") << "no nickname: the user name";
    EXPECT_EQ(popup->accountContentTextField->text(), "ann@example.com");
    EXPECT_EQ(popup->levelContentTextField->text(), "初二 学徒");
    EXPECT_EQ(popup->schoolTextInput->text(), "No. 1 School");
    EXPECT_EQ(popup->tabBar->selectedIndex(), 1);
    // The radio group counts from 0 and genderType from 1, so index 1 goes with type 2, and index
    // 0 with type 1.
    EXPECT_EQ(popup->genderGroup->selectedIndex(), 1);
    EXPECT_EQ(popup->genderType, 2);
    EXPECT_EQ(popup->headButton->defaultSkin(), popup->headerLady);
    // A superset is asked for because the male label sent while building is still in the recorder.
    EXPECT_THAT(usageLabels(), testing::IsSupersetOf({"性别_女", "职业_老师"}));
}

TEST_F(PersonalCentre, SavingWithoutAPictureSendsTheProfileThenTheGenderPictureAndEmptiesTheTexts) {
    auto popup = show(PopupViewAbstract::create<PersonalCenterPopup>());
    popup->nicknameTextInput->setText("Bea");
    // Drops the notes from building and showing, so that positions 0 and 1 below belong to the
    // save.
    recorder->heard.clear();
    popup->rightButton()->dispatchEventWith(scene::events::Event::TRIGGERED);
    ASSERT_EQ(recorder->names(),
              (std::vector<std::string>{shell::AppStr::CHANGE_EDITUSER_COMMAND, "CHANGE_HEADER"}));
    const Value profile = recorder->heard[0].second;
    EXPECT_EQ(profile.get("nickname").toString(), "Bea");
    EXPECT_EQ(profile.get("gender").toInt32(), 2);
    EXPECT_EQ(profile.get("schoolname").toString(), "No. 1 School");
    EXPECT_EQ(profile.get("zhiwei").toString(), text("teacher"));
    // The second note's body is the bare gender number, not an object with fields.
    EXPECT_EQ(recorder->heard[1].second.toInt32(), 2);
    EXPECT_EQ(header->headButton->defaultIcon(), header->headerLady()) << "the header mediator drew it";

    // Saving also closes the popup, and the texts are emptied by then. The profile checked above
    // still holds the typed name, so it was taken before the emptying.
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(popup->nicknameTextInput->text(), "");
    EXPECT_EQ(popup->accountContentTextField->text(), "");
    EXPECT_EQ(popup->levelContentTextField->text(), "");
    EXPECT_EQ(popup->schoolTextInput->text(), "");
    // The avatar falls back to the male skin while genderType stays 2, so after closing the two no
    // longer agree until the next showing.
    EXPECT_EQ(popup->headButton->defaultSkin(), popup->headerMan);
    EXPECT_EQ(popup->genderType, 2) << "kept";
}

TEST_F(PersonalCentre, WithAPictureTheAvatarIsMaskedAndSavingSendsNoGenderPicture) {
    auto user = UserData::getInstance();
    // The picture must be in the record before the popup is shown, as the showing picks the
    // avatar's skin from it.
    user->setUserIconBitmapData(std::make_shared<platform::display::BitmapData>(64, 64, false, 0xFFFFCC20));
    auto popup = show(PopupViewAbstract::create<PersonalCenterPopup>());
    EXPECT_EQ(popup->headButton->defaultSkin(), popup->pixelMaskDisplayObject);
    ASSERT_TRUE(popup->headButtonDefaultSkin);
    // The button's skin is the masking object, while headButtonDefaultSkin is the picture's own
    // image, which has to match the mask's width.
    EXPECT_DOUBLE_EQ(popup->headButtonDefaultSkin->width(), popup->headerMask->width());
    recorder->heard.clear();
    popup->rightButton()->dispatchEventWith(scene::events::Event::TRIGGERED);
    // With a picture the list ends after the profile: a CHANGE_HEADER note here would be the
    // gender picture's.
    EXPECT_EQ(recorder->names(), std::vector<std::string>{shell::AppStr::CHANGE_EDITUSER_COMMAND});
    // A second showing gives the same image a new texture.
    auto image = popup->headButtonDefaultSkin;
    show(popup);
    EXPECT_EQ(popup->headButtonDefaultSkin, image);
}

TEST_F(PersonalCentre, FocusGenderAndProfessionReportTheirLabels) {
    auto popup = show(PopupViewAbstract::create<PersonalCenterPopup>());
    recorder->heard.clear();
    popup->nicknameTextInput->dispatchEventWith("focusIn");
    popup->schoolTextInput->dispatchEventWith("focusIn");
    popup->tabBar->setSelectedIndex(2);
    frames(); // the tab bar reports its change when it validates
    // The gender group reports at once, so no frame is needed after it. The profession label comes
    // first in the list only because frames() ran before this line.
    popup->genderGroup->setSelectedIndex(0);
    EXPECT_EQ(usageLabels(), (std::vector<std::string>{"昵称", "学校", "职业_家长", "性别_男"}));
    EXPECT_EQ(popup->zhiwei, text("parents"));
    EXPECT_EQ(popup->genderType, 1);
    EXPECT_EQ(popup->headButton->defaultSkin(), popup->headerMan);
}

TEST_F(PersonalCentre, AnUnknownProfessionLeavesTheTabsAsTheyWere) {
    // This spelling matches no tab's word, so the showing finds nothing to select.
    UserData::getInstance()->setZhiwei("Teacher");
    auto popup = PopupViewAbstract::create<PersonalCenterPopup>();
    // Tab 2 is picked before showing, to tell "left alone" from a reset to some default tab.
    popup->tabBar->setSelectedIndex(2);
    show(popup);
    EXPECT_EQ(popup->tabBar->selectedIndex(), 2);
}

TEST_F(PersonalCentre, InEnglishTheJoinButtonIsHidden) {
    // The language is set before creation because the button's visibility is read straight after
    // building, without a showing.
    shell::Locale::TYPE = shell::Locale::EN_US;
    auto popup = PopupViewAbstract::create<PersonalCenterPopup>();
    EXPECT_FALSE(popup->joinGroupButton->visible());
}

} // namespace
