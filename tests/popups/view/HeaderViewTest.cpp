// The header bar: built from the real bundle, its taps and their
// notifications, the name per language, and the avatar's states with the
// user's picture served over loopback HTTP.
#include "../PopupsTestKit.h"

#include "model/data/UserData.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/Error.h"
#include "popups/view/HeaderView.h"
#include "scene/display/Image.h"
#include "scene/text/TextField.h"
#include "shell/Locale.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/view/PixelMaskDisplayObject.h"
#include "support/net/LoopbackServer.h"
#include "ui/controls/ToggleButton.h"

#include <gmock/gmock.h>

using model::data::UserData;
using popups::view::HeaderView;

namespace {

class HeaderTest : public popupstest::PopupsFixture {
  protected:
    // Login state and language are static and outlive the fixture, so they are put back here for
    // the tests that follow.
    ~HeaderTest() override {
        UserData::isLogin = false;
        shell::Locale::TYPE = shell::Locale::ZH_CN;
    }
    // Puts the header on the bench and runs two frames, so that its controls are laid out before a
    // tap looks for them.
    std::shared_ptr<HeaderView> placed() {
        auto header = std::make_shared<HeaderView>();
        under->addChild(header);
        frames(2);
        return header;
    }
    // Uses the object's x and y within its parent as stage coordinates, which holds only while the
    // header and what carries it stand unscaled at the origin.
    static void tapCentre(HeaderTest& t, const scene::display::DisplayObject& o) {
        t.tap(o.x() + o.width() / 2, o.y() + o.height() / 2);
    }
    // The nickname is empty by default, so the avatar's label falls back to the user name unless a
    // test sets one.
    static std::shared_ptr<UserData> user(std::string icon, int gender = 1) {
        auto record = std::make_shared<UserData>();
        record->setUsername("student01");
        record->setNickname("");
        record->setGender(gender);
        record->setUsericon(std::move(icon));
        return record;
    }
    // Turns the loop until the header's loads have ended.
    bool loadsEnd(HeaderView& header) {
        // Failed loads count as ended too, so a true result says nothing about whether a picture
        // arrived.
        return netUntil([&] { return header.loadsRunning() == 0; });
    }
};

TEST_F(HeaderTest, BuildsTheBarFromTheBundleAndKeepsTheAvatarOffTheDisplayList) {
    auto header = std::make_shared<HeaderView>();
    const double B = header->background()->height();
    EXPECT_EQ(shell::AppStr::HEADER_VIEW_HEIGHT, B);
    EXPECT_EQ(header->background()->width(), 2048);
    const auto& logo = header->logoButton();
    // The logo is 30 lower than the bar and starts at 15, which leaves 15 above and below.
    EXPECT_EQ(logo->defaultSkin()->height(), B - 30);
    EXPECT_EQ(logo->x(), 10);
    EXPECT_EQ(logo->y(), 15);
    const auto& mute = header->muteToggleButton();
    const auto& set = header->setButton();
    // The right edge of the separator, whose width still shapes the layout although it is never
    // put on the display list.
    const double s = 1874 + header->separator()->width();
    // The buttons are centred in the strip right of s, then moved 20 left. With a separator 4 wide
    // and buttons 60 wide, s is 1878 and the strip's centre 1963; the sound button lands at 1963 -
    // 120 - 20 = 1823 and the settings button at 1823 + 60 + 40 = 1923.
    EXPECT_DOUBLE_EQ(mute->x(), s + (2048 - s) / 2 -
                                    (mute->defaultSkin()->width() + set->defaultSkin()->width() + 120) / 2 -
                                    20);
    EXPECT_DOUBLE_EQ(set->x(), mute->x() + mute->defaultSkin()->width() + 40);
    // bg, logo background, logo, name, sound, settings: no avatar, no separator.
    EXPECT_EQ(header->numChildren(), 6);
    // Child order is drawing order: the logo lies above both backgrounds, and the settings button
    // comes last.
    EXPECT_EQ(header->getChildAt(2), logo);
    EXPECT_EQ(header->getChildAt(5), set);
    EXPECT_EQ(header->headButton->parent(), nullptr);
    EXPECT_EQ(header->separator()->parent(), nullptr);
    EXPECT_EQ(header->headButton->label(), "未登录");
    EXPECT_EQ(header->headButton->defaultIcon(), header->headButtonDefaultIcon());
    EXPECT_EQ(header->headButton->downIcon(), header->headButtonDownIcon());
    EXPECT_EQ(header->headButton->width(), 0);
    EXPECT_DOUBLE_EQ(header->headerLady()->width(), 0.75 * header->headButtonDefaultIcon()->width());
}

TEST_F(HeaderTest, TheNameFollowsTheLanguageAndIsPlacedForTheEmptyText) {
    struct Case {
        const char* type;
        double size;
        const char* name;
    };
    for (const Case c : {Case{"zh_CN", 45, "电学实验室"}, Case{"en_US", 30, "Electricity Laboratory"}}) {
        // The order matters: the type picks the table to load, and the header takes its texts from
        // the loaded table when it is built.
        shell::Locale::TYPE = c.type;
        reloadResources(); // the language table of the new type
        auto header = std::make_shared<HeaderView>();
        const auto& name = header->softwareName();
        EXPECT_EQ(name->text(), c.name);
        EXPECT_EQ(name->fontSize(), c.size);
        const auto& logo = header->logoButton();
        EXPECT_EQ(name->x(), 10 + logo->defaultSkin()->width() + 60);
        EXPECT_LT(name->y(), header->background()->height() / 2 - 25)
            << "placed for an empty, one-line field";
        EXPECT_EQ(header->headButton->label(), shell::Locale::getInstance().getProperty("not_logged"));
    }
}

TEST_F(HeaderTest, LogoAndSoundTapsSendTheirNotificationsTapByTap) {
    auto header = placed();
    // Listening starts before the first tap, since the notes are compared as one complete
    // sequence.
    auto log = listen({shell::AppStr::LOGO_BUTTON_TRIGGERED, shell::AppStr::PLAY_SOUNDS, "SET_BUTTON"});
    const auto& mute = header->muteToggleButton();
    tapCentre(*this, *header->logoButton());
    tapCentre(*this, *header->logoButton());
    tapCentre(*this, *mute);
    EXPECT_TRUE(mute->isSelected());
    EXPECT_EQ(mute->defaultSelectedSkin()->parent(), mute.get()) << "the off skin shows";
    tapCentre(*this, *mute);
    tapCentre(*this, *header->setButton());
    // The logo's flag alternates, starting with false. The first sound tap selects the toggle,
    // which means sound off and sends 0; the second deselects it and sends 1.
    EXPECT_THAT(log->notes, testing::ElementsAre("LOGO_BUTTON_TRIGGERED=false", "LOGO_BUTTON_TRIGGERED=true",
                                                 "PLAY_SOUNDS=0", "PLAY_SOUNDS=1", "SET_BUTTON"));
}

TEST_F(HeaderTest, TheAvatarShowsSignedOutManLadyOrTheKeptPicture) {
    auto header = std::make_shared<HeaderView>();
    auto& button = *header->headButton;
    // The avatar's gender is read from the shared current record, so it must be set there even
    // though changeState() is given another record.
    UserData::getInstance()->setGender(1);
    auto man = user("");
    man->setNickname("Ann");
    header->changeState(man);
    EXPECT_EQ(button.label(), "Ann");
    EXPECT_EQ(button.defaultIcon(), header->headerMan());
    EXPECT_EQ(button.downIcon(), header->headerMan());

    // The gender comes from the current record, not from the one given.
    for (int gender : {0, 2}) {
        UserData::getInstance()->setGender(gender);
        header->changeState(user("", 1));
        EXPECT_EQ(button.label(), "student01");
        EXPECT_EQ(button.defaultIcon(), header->headerLady()) << gender;
    }

    auto kept = user("");
    // A picture already kept in the record is used at once, with no address and no load, and is
    // sized to the mask's width.
    kept->setUserIconBitmapData(std::make_shared<platform::display::BitmapData>(8, 8, true, 0xFF00FF00));
    header->changeState(kept);
    EXPECT_EQ(button.defaultIcon(), header->maskedPicture());
    EXPECT_EQ(header->headImage()->width(), header->headerMask()->width());

    // No record together with a signed-in state is a contradiction and throws before the avatar is
    // touched. The same null with false is the normal way to sign out.
    EXPECT_THROW(header->changeState(nullptr, true), platform::lang::TypeError);
    EXPECT_EQ(button.defaultIcon(), header->maskedPicture()) << "unchanged";
    header->changeState(nullptr, false);
    EXPECT_EQ(button.label(), "未登录");
    EXPECT_EQ(button.defaultIcon(), header->headButtonDefaultIcon());
}

TEST_F(HeaderTest, APictureServedOverHttpReachesTheRecordAndTheMask) {
    test::LoopbackServer server("tests/popups/view/picture_server.py");
    ASSERT_TRUE(server.ok());
    auto header = placed();
    // Must be set before the load ends, because a picture that arrives while nobody is signed in
    // is dropped.
    UserData::isLogin = true;
    auto record = user(server.url("/face.png"));
    header->changeState(record);
    EXPECT_EQ(header->headButton->defaultIcon(), header->headButtonDefaultIcon())
        << "unchanged until it arrives";
    // The load ends only while the loop turns, so the checks on the unchanged icon above cannot
    // race with it.
    ASSERT_TRUE(loadsEnd(*header));
    const auto& picture = record->userIconBitmapData();
    // The downloaded picture is kept in the record as well as shown, so later calls with this
    // record find it there.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 40);
    EXPECT_EQ(picture->getPixel(5, 5), 0xFF0000u);
    EXPECT_EQ(header->headImage()->parent(), header->maskedPicture().get());
    EXPECT_EQ(header->headButton->defaultIcon(), header->maskedPicture());
    // One scale serves both axes, so fitting the picture to the mask does not distort it.
    EXPECT_DOUBLE_EQ(header->headImage()->scaleY(), header->headImage()->scaleX());

    // A picture that fails, or an address that is not the web, changes nothing.
    const auto before = record->userIconBitmapData();
    // One address gives data that is no picture, the other gives none. In both cases the record
    // keeps the very same bitmap object, and the avatar goes on showing it.
    for (const std::string& bad : {server.url("/broken.png"), server.url("/missing.png")}) {
        record->setUsericon(bad);
        header->changeState(record);
        ASSERT_TRUE(loadsEnd(*header));
        EXPECT_EQ(record->userIconBitmapData(), before) << bad;
        EXPECT_EQ(header->headButton->defaultIcon(), header->maskedPicture()) << bad;
    }
    auto local = user("file:///etc/hostname");
    header->changeState(local);
    // Checked at once and without turning the loop: the address is refused before a load starts,
    // not after one has failed.
    EXPECT_EQ(header->loadsRunning(), 0u) << "nothing is loaded";
    EXPECT_EQ(local->userIconBitmapData(), nullptr);
    // The current record's gender (0) picks the icon.
    EXPECT_EQ(header->headButton->defaultIcon(), header->headerLady()) << "counts as no picture";
}

TEST_F(HeaderTest, APictureArrivingAfterSignOutIsDropped) {
    test::LoopbackServer server("tests/popups/view/picture_server.py");
    ASSERT_TRUE(server.ok());
    auto header = placed();
    UserData::isLogin = true;
    // The server holds this reply back until it is asked for the release, so the sign-out is
    // certain to come first without any timed wait.
    auto record = user(server.url("/slow/face.png"));
    header->changeState(record);
    UserData::isLogin = false;
    header->changeState(nullptr, false);
    // Another load asks for the release, so the slow one answers.
    auto other = user(server.url("/release"));
    // Waiting for the loads to end now covers both requests, the held one and this one, so the
    // late picture really has arrived before the checks.
    header->changeState(other);
    ASSERT_TRUE(loadsEnd(*header));
    EXPECT_EQ(record->userIconBitmapData(), nullptr);
    // No image was ever made, so the late picture was dropped before display and not shown and
    // then removed.
    EXPECT_EQ(header->headImage(), nullptr);
    EXPECT_EQ(header->headButton->defaultIcon(), header->headButtonDefaultIcon());
}

} // namespace
