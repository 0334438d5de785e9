/*
 * Drives the save popup through its whole cycle: the camera button, the opening, the entries, the
 * request and the save. The tests read the result at three points: the popup's own fields, the
 * object saveRequest builds, and the notifications that saveButtonTriggered sends. A request can
 * be built at any moment, even from a popup that was never opened, while a save also empties the
 * entries and closes the popup. The language and the popup's clock are static state shared by all
 * popups, so a test that changes the language puts it back.
 */
#include "popups/view/MyExperimentCreatePopup.h"

#include "ExperimentPopupsKit.h"
#include "model/data/ExperimentData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/TextureBase.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/text/TextField.h"
#include "scene/textures/Texture.h"
#include "shell/Locale.h"
#include "shell/mvc/Observer.h"
#include "shell/mvc/View.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/events/UIEventType.h"

#include <gmock/gmock.h>

#include <filesystem>

using popups::view::MyExperimentCreatePopup;
using popups::view::PopupViewAbstract;
using popupstest::localDay;

namespace {

class SavePopupTest : public popupstest::ExperimentPopupsFixture {
  protected:
    // The camera button is triggered before the popup joins the stage, and the tests that look at
    // the picture rely on this order. The same popup object is opened again on a second call, so
    // state left over from an earlier opening would show up.
    std::shared_ptr<MyExperimentCreatePopup> open() {
        popup->cameraButtonTriggered();
        popup->addToDisplayList();
        frames(2);
        return popup;
    }
    // The base fixture's constructor runs before this initializer, so what it sets up is in place
    // when the popup is created.
    std::shared_ptr<MyExperimentCreatePopup> popup = PopupViewAbstract::create<MyExperimentCreatePopup>();
};

} // namespace

TEST_F(SavePopupTest, ThePictureIsTheStageAtFifteenHundredthsInARGBBytesTopRowFirst) {
    // A marked stage: a red block at the top left, a blue one at the bottom right.
    auto red = std::make_shared<scene::display::Quad>(400, 300, 0xFF0000);
    auto blue = std::make_shared<scene::display::Quad>(400, 300, 0x0000FF);
    // On the 2048 x 1536 stage the blue block starts at (1648, 1236). At 0.15 that is about (247,
    // 185), so the sample at (300, 225) falls inside it; the red block shrinks to 60 x 45 and
    // holds the sample at (5, 5).
    blue->setX(2048 - 400);
    blue->setY(1536 - 300);
    under->addChild(red);
    under->addChild(blue);
    open();
    auto picture = popup->resultBitmapData;
    ASSERT_TRUE(picture);
    // 2048 * 0.15 is 307.2 and 1536 * 0.15 is 230.4; the picture has whole pixels, 307 by 230.
    EXPECT_EQ(picture->width(), 307);
    EXPECT_EQ(picture->height(), 230);

    auto request = popup->saveRequest();
    auto bytes = request->get("bitmapDataByteArray").asByteArray();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->length(), 307u * 230u * 4u);
    EXPECT_EQ(request->get("bitmapWidth").toInt32(), 307);
    EXPECT_EQ(request->get("bitmapHeight").toInt32(), 230);
    auto argb = [&](int x, int y) {
        // Rows follow each other without padding, four bytes a pixel in the order alpha, red,
        // green, blue. Pixel (5, 5) begins at byte (5 * 307 + 5) * 4 = 6160.
        const uint32_t at = uint32_t(y * 307 + x) * 4;
        return std::array<int, 4>{(*bytes)[at], (*bytes)[at + 1], (*bytes)[at + 2], (*bytes)[at + 3]};
    };
    EXPECT_EQ(argb(5, 5), (std::array<int, 4>{0xFF, 0xFF, 0, 0})) << "first row first: red at the top left";
    EXPECT_EQ(argb(300, 225), (std::array<int, 4>{0xFF, 0, 0, 0xFF})) << "blue at the bottom right";

    // The picture is framed 20 wider and higher, the date beside the frame's bottom.
    EXPECT_EQ(popup->imageBg->width(), 327);
    EXPECT_EQ(popup->imageBg->height(), 250);
    // The date starts 20 to the right of the frame, and its lower edge is level with the frame's
    // lower edge.
    EXPECT_NEAR(popup->timeTextField->x(), popup->imageBg->x() + 327 + 20, 1e-9);
    EXPECT_NEAR(popup->timeTextField->y() + popup->timeTextField->height(), popup->imageBg->y() + 250, 1e-9);
}

TEST_F(SavePopupTest, EachOpeningTakesANewPictureAndTheDayAndShowsIt) {
    open();
    // Keeping the old texture here lets the test look at its base after the popup has moved on to
    // another one.
    auto firstTexture = popup->captureImage->texture();
    const double frameWidth = popup->imageBg->width();
    EXPECT_EQ(popup->timeTextField->text(), "2015-3-5");

    popup->titleInputText->setText("x");
    // The save also closes the popup, so the next open() is a real second opening and has to fill
    // the emptied label again.
    popup->saveButtonTriggered();
    EXPECT_EQ(popup->timeTextField->text(), "") << "a save empties the label";

    // Another day: the next opening shows it, and the default title uses it.
    MyExperimentCreatePopup::clock = [] { return localDay(2014, 12, 1); };
    open();
    // Month and day are written without leading zeros. The label joins them with hyphens, while
    // the default title runs the digits together as 2014121.
    EXPECT_EQ(popup->timeTextField->text(), "2014-12-1");
    EXPECT_TRUE(firstTexture->base() == nullptr || firstTexture->base()->disposed()) << "old picture freed";
    EXPECT_NE(popup->captureImage->texture(), firstTexture);
    // The frame is measured from the new picture; if it grew from its last size instead, it would
    // now be 347 wide rather than 327.
    EXPECT_EQ(popup->imageBg->width(), frameWidth);
    popup->titleInputText->setText("");
    EXPECT_EQ(popup->saveRequest()->get("titleString").toString(),
              popup->getLocaleString("unnamed") + "2014121");
}

TEST_F(SavePopupTest, TheDayReadsAsTheSavedRecordWillInEachLanguage) {
    // The list shows the record's stored date: the popup must not show the same
    // day in another form.
    for (auto [type, shown] :
         {std::pair{shell::Locale::EN_US, "3/5/2015"}, {shell::Locale::ZH_CN, "2015-3-5"}}) {
        // The popup was built before this change, so the form of the date has to be chosen at the
        // opening and not at the creation.
        shell::Locale::TYPE = type;
        open();
        EXPECT_EQ(popup->timeTextField->text(), shown) << type;
        EXPECT_EQ(model::data::ExperimentData::dateText(*localDay(2015, 3, 5), type), shown) << type;
        // Taking the popup off the stage makes the next round a fresh opening, which writes the
        // label again in the other language.
        popup->removeFromDisplayList();
        frames(1);
    }
    // TYPE is static and outlives this test, and other tests here expect the Chinese form of the
    // day, such as 2015-3-5.
    shell::Locale::TYPE = shell::Locale::ZH_CN;
}

TEST_F(SavePopupTest, TheRequestTakesTheEntriesOrTheirDefaults) {
    open();
    struct Case {
        const char* title;
        const char* content;
        std::string wantTitle;
        std::string wantContent;
    };
    const std::string unnamed = popup->getLocaleString("unnamed");
    // With an empty word the default title would be bare digits, and the cases below could not
    // tell whether the word is put in front.
    ASSERT_FALSE(unnamed.empty());
    // An empty description is kept empty: a placeholder saved in one language
    // would read as typed text in the other.
    const Case cases[] = {
        {"", "", unnamed + "201535", ""},
        {"Two cells", "", "Two cells", ""},
        {"", "  ", unnamed + "201535", "  "}, // an untouched tap into the description
        {"Lamp", "A lamp lights", "Lamp", "A lamp lights"},
    };
    for (const auto& c : cases) {
        // Both entries are set in every round, so no case depends on what the one before it left
        // behind.
        popup->titleInputText->setText(c.title);
        popup->contextInputText->setText(c.content);
        auto request = popup->saveRequest();
        EXPECT_EQ(request->get("titleString").toString(), c.wantTitle) << c.title;
        EXPECT_EQ(request->get("contentString").toString(), c.wantContent) << c.content;
    }
    // Without a picture the request carries no picture members.
    auto bare = PopupViewAbstract::create<MyExperimentCreatePopup>();
    // This popup never had its camera button triggered. The member must be absent, not present and
    // null, which is why has() is asked.
    EXPECT_FALSE(bare->saveRequest()->has("bitmapDataByteArray"));
}

TEST_F(SavePopupTest, ATapIntoTheEmptyDescriptionLeavesTwoSpacesWithTheCaretBetween) {
    open();
    auto editor = std::dynamic_pointer_cast<ui::controls::text::TextFieldTextEditor>(
        popup->contextInputText->textEditor());
    ASSERT_TRUE(editor);
    // The focus event is sent straight to the editor, so the test runs the popup's answer to it
    // without needing a touch to land on the field.
    editor->dispatchEventWith(std::string(ui::events::UIEventType::FOCUS_IN));
    EXPECT_EQ(editor->text(), "  ");
    EXPECT_EQ(popup->saveRequest()->get("contentString").toString(), "  ") << "not the default text";
    // Text already there is left alone.
    editor->setText("typed");
    editor->dispatchEventWith(std::string(ui::events::UIEventType::FOCUS_IN));
    EXPECT_EQ(editor->text(), "typed");
}

TEST_F(SavePopupTest, SaveSendsTheUsageEventThenTheRequestAndCloses) {
    // The log has to listen before open(), because the first expected notification is sent while
    // the popup comes onto the stage.
    auto log = listen({shell::AppStr::SEND_ANALYTICS, shell::AppStr::SAVE_EXPERIMENT_COMMAND,
                       shell::AppStr::EXPERIMENT_CREATE_POPUP_ADDED_TO_STAGE});
    open();
    ASSERT_EQ(log->notes.size(), 1u) << "coming onto the stage asks for the inputs to be filled";
    EXPECT_THAT(log->notes[0], testing::StartsWith(shell::AppStr::EXPERIMENT_CREATE_POPUP_ADDED_TO_STAGE));
    popup->titleInputText->setText("Circuit");
    popup->contextInputText->setText("notes");
    // Clearing drops the opening's notification, so the two entries counted below come from the
    // save alone.
    log->notes.clear();
    platform::lang::Value analytics;
    // The log keeps a notification only as text, where an object body reads "[object Object]".
    // This second observer keeps the body itself, so its members can be checked.
    shell::mvc::View::getInstance()->registerObserver(
        shell::AppStr::SEND_ANALYTICS,
        std::make_shared<shell::mvc::Observer>(
            [&](const shell::mvc::INotificationPtr& n) { analytics = n->getBody(); }, nullptr));
    popup->saveButtonTriggered();
    ASSERT_EQ(log->notes.size(), 2u);
    EXPECT_EQ(log->notes[0], "send_analytics=[object Object]");
    EXPECT_EQ(analytics.get("command").toString(), "btnclick_elec2");
    EXPECT_EQ(analytics.get("label").toString(), "保存_btn");
    EXPECT_THAT(log->notes[1], testing::StartsWith(shell::AppStr::SAVE_EXPERIMENT_COMMAND));
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(popup->titleInputText->text(), "");
    EXPECT_EQ(popup->contextInputText->text(), "");
    EXPECT_TRUE(under->touchable()) << "the laboratory takes touches again";
}

namespace {

class SavePopupPicture : public popupstest::ExperimentPopupsFixture {
  protected:
    // A 1024 x 768 screen shows the 2048 x 1536 stage at half size, so stage positions are halved
    // before a pixel of the screenshot is read.
    SavePopupPicture() : ExperimentPopupsFixture(1024, 768) {}
};

} // namespace

TEST_F(SavePopupPicture, TheSavePopupWithItsPicture) {
    tileBench();
    auto marker = std::make_shared<scene::display::Quad>(600, 400, 0xE0A020);
    marker->setX(700);
    marker->setY(600);
    under->addChild(marker);
    auto popup = PopupViewAbstract::create<MyExperimentCreatePopup>();
    popup->cameraButtonTriggered();
    popup->addToDisplayList();
    popup->titleInputText->setText("Two cells and a lamp");
    frames(3);
    // The shot starts out opaque black, so a place where nothing was drawn cannot pass for the
    // marker's colour.
    platform::display::BitmapData shot(1024, 768, false, 0xFF000000);
    stage3D->context3D()->drawToBitmapData(shot);
    const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(
        platform::display::ImageCodec::writePng(shot, (folder / "experiment-save-popup.png").string()));

    // The marker shows inside the picture: at 0.15 it sits at (105, 90) of the picture.
    const auto& image = *popup->captureImage;
    // The marker is 90 x 60 in the picture, so adding 45 and 30 to its corner aims at its middle.
    // Popup and image positions are added in stage units, and the sum is then halved to screen
    // pixels.
    const int px = int((popup->x() + image.x() + 105 + 45) / 2),
              py = int((popup->y() + image.y() + 90 + 30) / 2);
    // The mask removes the alpha byte, leaving only the colour to compare.
    EXPECT_EQ(shot.getPixel32(px, py) & 0xFFFFFF, 0xE0A020u);
}
