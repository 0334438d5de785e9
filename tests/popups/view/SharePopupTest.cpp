/*
 * Checks sharing from the pixels of the logo stamp up to a whole open, share and reopen cycle. The
 * stamp and the platform lookup are static functions, so they are tested without a stage. The
 * popup test uses the fixture: cameraButtonTriggered names the platform, adding the popup to the
 * display list takes the picture, and shareButtonTriggered sends the notification and closes the
 * popup. The same popup object is then opened again, which shows what is renewed (picture,
 * message, type) and what carries over (preview image, position, last known id).
 */
#include "popups/view/SharePopup.h"

#include "../PopupsTestKit.h"
#include "platform/display/BitmapData.h"
#include "scene/display/Image.h"
#include "scene/textures/Texture.h"
#include "ui/controls/TextInput.h"

#include <gmock/gmock.h>

using platform::display::BitmapData;
using popups::view::PopupViewAbstract;
using popups::view::SharePopup;

// The logo is centred across, (1024 - 160) / 2 = 432, and starts at row 664, so its 44 rows end 60
// pixels above the bottom of the 768-high picture. A stamped pixel takes its colour from the logo
// and its alpha from the picture.
TEST(SharePopupStamp, LogoSitsCentredAboveTheBottomAndKeepsThePicturesAlpha) {
    BitmapData picture(1024, 768, true, 0x40112233);
    BitmapData logo(160, 44, true, 0x00000000); // transparent black: skipped
    logo.setPixel32(0, 0, 0xFF00FF00);
    logo.setPixel32(1, 0, 0xFF000000); // black: skipped
    logo.setPixel32(2, 0, 0x00ABCDEF); // a colour under zero alpha: skipped
    logo.setPixel32(159, 43, 0x80FFFFFF);
    SharePopup::stampLogo(picture, logo);
    EXPECT_EQ(picture.getPixel32(432, 664), 0x4000FF00u) << "top-left at (432, 664)";
    EXPECT_EQ(picture.getPixel32(433, 664), 0x40112233u);
    EXPECT_EQ(picture.getPixel32(434, 664), 0x40112233u);
    // The logo's last pixel lands at (591, 707). Its half-transparent white is written as full
    // white and not blended with 0x112233, while the picture's alpha 0x40 stays.
    EXPECT_EQ(picture.getPixel32(432 + 159, 664 + 43), 0x40FFFFFFu);
    EXPECT_EQ(picture.getPixel32(432 + 80, 664 + 20), 0x40112233u);
}

// Names match by exact case: "facebook" has an id and "Facebook" has none. An unknown or empty
// name gives nullopt, not a default number.
TEST(SharePopupStamp, PlatformIdsByName) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"QQ", 24},
        {"QZone", 6},
        {"SinaWeibo", 1},
        {"WeChatTimeline", 23},
        {"WeChatSession", 22},
        {"twitter", 11},
        {"facebook", 10},
        {"Facebook", std::nullopt},
        {"", std::nullopt},
    };
    for (auto [name, id] : cases)
        EXPECT_EQ(SharePopup::platformId(name), id) << name;
}

namespace {

class SharePopupTest : public popupstest::PopupsFixture {};

} // namespace

TEST_F(SharePopupTest, EachOpeningTakesAStampedPictureAndShareSendsTheRequest) {
    auto log = listen({shell::AppStr::SHARE_TO_OTHERS});
    auto popup = PopupViewAbstract::create<SharePopup>();
    // The platform is chosen before the popup opens, and the id and type checked below come from
    // this name.
    popup->cameraButtonTriggered(platform::lang::Value("QQ"));
    popup->addToDisplayList();
    frames(2);
    ASSERT_NE(popup->resultBitmapData, nullptr);
    EXPECT_EQ(popup->resultBitmapData->width(), 1024);
    EXPECT_EQ(popup->resultBitmapData->height(), 768);
    EXPECT_EQ(popup->shareData->get("platform").toInt32(), 24);
    EXPECT_EQ(popup->shareData->get("type").toString(), "QQ");
    EXPECT_EQ(popup->contextInputText->text(), popup->getLocaleString("share_content"));
    auto image = popup->captureImage;
    ASSERT_NE(image, nullptr);
    // The preview is the 1024-wide picture reduced by 3.5, about 292.57 units, so the comparison
    // needs a tolerance.
    EXPECT_NEAR(image->width(), 1024 / 3.5, 1e-9);
    const double x = image->x(), y = image->y();
    auto firstTexture = image->texture();

    popup->contextInputText->setText("look at my circuit");
    popup->shareButtonTriggered();
    EXPECT_EQ(popup->parent(), nullptr) << "share closes the popup";
    ASSERT_EQ(log->notes.size(), 1u);
    // The typed message is in shareData after the share button has run, even though the popup is
    // already off the stage.
    EXPECT_EQ(popup->shareData->get("text").toString(), "look at my circuit");

    // A second opening replaces the picture in place and resets the message; a
    // name without an id keeps the last id.
    popup->cameraButtonTriggered(platform::lang::Value("somewhere"));
    // No frames run after this second opening, so the new texture and the reset message must be in
    // place when the call returns.
    popup->addToDisplayList();
    EXPECT_EQ(popup->captureImage, image);
    EXPECT_NE(image->texture(), firstTexture);
    EXPECT_EQ(image->x(), x);
    EXPECT_EQ(image->y(), y);
    EXPECT_EQ(popup->shareData->get("platform").toInt32(), 24);
    EXPECT_EQ(popup->shareData->get("type").toString(), "somewhere");
    EXPECT_EQ(popup->contextInputText->text(), popup->getLocaleString("share_content"));
    popup->removeFromDisplayList();
}
