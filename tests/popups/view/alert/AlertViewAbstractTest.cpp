// The alert box and the prompt: geometry, body layout, buttons and callbacks,
// built from the real start-up atlas and language table.
#include "../../PopupsTestKit.h"

#include "platform/lang/Error.h"
#include "popups/view/Loading.h"
#include "popups/view/PopupViewAbstract.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "popups/view/alert/PromptsAlertView.h"
#include "scene/display/Image.h"
#include "scene/text/TextField.h"
#include "shell/Locale.h"
#include "shell/base/BaseButton.h"

#include <cmath>
#include <functional>

using popups::view::alert::AlertIconAssets;
using popups::view::alert::AlertViewAbstract;
using popups::view::alert::PromptsAlertView;

namespace {

using AlertTest = popupstest::PopupsFixture;

// An alert with an OK button only.
class OkOnlyAlert : public AlertViewAbstract {
  public:
    using AlertViewAbstract::AlertViewAbstract;

  protected:
    // A null button from the factory means the box is built without one. cancelButtonInstance() is
    // then null, and the OK button is centred alone.
    std::shared_ptr<shell::base::BaseButton> cancelButton() override { return nullptr; }
};

// Presets set in the constructor reach the factories.
class SizedAlert : public AlertViewAbstract {
  public:
    // These fields have to be written in the constructor, because create() returns a box whose
    // sizes and button label are already worked out from them.
    SizedAlert(double w, double h) {
        alertBackgroundSkinWidth = w;
        alertBackgroundSkinHeight = h;
        okButtonLabel = "Go";
    }
};

// Builds each kind of box in Chinese and then in English and measures the captions against the
// button skins, since the length of a caption changes with the language.
TEST_F(AlertTest, CaptionsStayInsideTheirSkinsInBothLanguages) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<AlertViewAbstract>()> make;
    };
    const Case cases[] = {
        {"alert", [] { return AlertViewAbstract::create<AlertViewAbstract>("Title"); }},
        {"ok only", [] { return AlertViewAbstract::create<OkOnlyAlert>(); }},
        {"renamed",
         [] {
             auto alert = AlertViewAbstract::create<AlertViewAbstract>("Title");
             alert->changeCancelButtonLabel("Not now, thanks");
             return alert;
         }},
    };
    constexpr double padding = popups::view::PopupViewAbstract::CAPTION_PADDING;
    // Locale::TYPE is static state shared with other tests, some of which expect the Chinese
    // labels. The destructor puts it back however the test ends, including by an exception.
    struct RestoreLanguage {
        ~RestoreLanguage() { shell::Locale::TYPE = shell::Locale::ZH_CN; }
    } restore;
    for (const char* language : {shell::Locale::ZH_CN, shell::Locale::EN_US}) {
        shell::Locale::TYPE = language;
        // Reloading comes after the language is set and before the boxes are made, so that they
        // are built with that language's resources.
        reloadResources();
        for (const Case& c : cases) {
            auto alert = c.make();
            top->addChild(alert);
            frames(2);
            int shown = 0;
            for (const auto& button : {alert->okButtonInstance(), alert->cancelButtonInstance()}) {
                // The OK-only box gives a null cancel button here, so the null test must come
                // before visible() is called.
                if (!button || !button->visible()) continue;
                ++shown;
                SCOPED_TRACE(std::string(language) + " " + c.name + " \"" + button->label().value_or("") +
                             "\"");
                popupstest::expectCaptionInsideSkin(*button, padding, alert->bgW);
            }
            // Without this count, a box whose buttons were all missing or hidden would pass with
            // nothing measured.
            EXPECT_GE(shown, 1) << language << " " << c.name;
            const auto& ok = alert->okButtonInstance();
            const auto& cancel = alert->cancelButtonInstance();
            if (ok && cancel) {
                // A centred pair leaves equal margins, so the left margin plus the right end of
                // the cancel button equals the box width. In a box 550 wide with a margin of 60,
                // the pair ends at 490, and 60 + 490 = 550.
                EXPECT_NEAR(ok->x() + cancel->x() + cancel->width(), alert->bgW, 0.01)
                    << language << " " << c.name << ": the pair stands centred";
            }
            alert->removeFromParent();
        }
    }
}

// The height of 461 is the title band of 111 plus a panel of 350. Both buttons stand at y 311,
// which is 200 below the top of the panel.
TEST_F(AlertTest, ADefaultAlertMeasures550By461WithItsButtonsCentredAsAPair) {
    auto alert = AlertViewAbstract::create<AlertViewAbstract>("Title");
    EXPECT_EQ(alert->bgW, 550);
    EXPECT_EQ(alert->bgH, 461);
    EXPECT_EQ(alert->titleBgHeight, 111);
    EXPECT_EQ(alert->type, "AlertViewAbstract");
    EXPECT_EQ(alert->backgroundTitleSkin()->y(), 0);
    EXPECT_EQ(alert->backgroundSkin()->y(), 111);
    const auto& ok = alert->okButtonInstance();
    const auto& cancel = alert->cancelButtonInstance();
    ASSERT_TRUE(ok && cancel);
    const double okWidth = ok->defaultSkin()->width(), cancelWidth = cancel->defaultSkin()->width();
    EXPECT_EQ(ok->y(), 311);
    EXPECT_EQ(cancel->y(), 311);
    // The pair counts as one block with a gap of 100. If both skins were 150 wide, the block would
    // be 400: OK at 275 - 200 = 75 and cancel at 75 + 150 + 100 = 325, leaving 75 on the right as
    // well.
    EXPECT_DOUBLE_EQ(ok->x(), 275 - (okWidth + cancelWidth + 100) / 2);
    EXPECT_DOUBLE_EQ(cancel->x(), ok->x() + okWidth + 100);
    EXPECT_EQ(ok->label(), "确定");
    EXPECT_EQ(cancel->label(), "取消");
    const auto& title = alert->titleTextField();
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->x() + title->textBounds().width / 2, 275, 1);
    EXPECT_FALSE(title->touchable());

    // An empty title makes no title field at all, and a later changeTitleText does not create one.
    auto lone = AlertViewAbstract::create<OkOnlyAlert>("");
    EXPECT_EQ(lone->titleTextField(), nullptr);
    EXPECT_DOUBLE_EQ(lone->okButtonInstance()->x(),
                     (550 - lone->okButtonInstance()->defaultSkin()->width()) / 2);
    lone->changeTitleText("nothing to change");
    EXPECT_EQ(lone->titleTextField(), nullptr);
}

// Width and height fall back separately, so one may be preset while the other keeps its default.
// The preset height is the panel's alone and the band of 111 is added to it: 200 gives 311 and 2
// gives 113. Small values such as 1 are taken as they are, with no minimum.
TEST_F(AlertTest, ZeroBackgroundSizesMeanTheDefaultsAndOthersStand) {
    struct Case {
        double w, h, bgW, bgH;
    };
    for (const Case c :
         {Case{0, 0, 550, 461}, Case{600, 0, 600, 461}, Case{0, 200, 550, 311}, Case{1, 2, 1, 113}}) {
        auto alert = AlertViewAbstract::create<SizedAlert>(c.w, c.h);
        EXPECT_EQ(alert->bgW, c.bgW) << c.w;
        EXPECT_EQ(alert->bgH, c.bgH) << c.h;
        EXPECT_EQ(alert->okButtonInstance()->label(), "Go");
    }
}

TEST_F(AlertTest, EachButtonRunsOnlyItsOwnCallback) {
    auto alert = AlertViewAbstract::create<AlertViewAbstract>("T");
    top->addChild(alert);
    frames(2);
    std::vector<std::string> ran;
    // The centre is in the box's own coordinates. They serve as stage coordinates for tap()
    // because the box has not been moved or scaled.
    const auto centre = [&](const std::shared_ptr<shell::base::BaseButton>& b) {
        return std::pair(b->x() + b->width() / 2, b->y() + b->height() / 2);
    };
    const auto [okX, okY] = centre(alert->okButtonInstance());
    const auto [cancelX, cancelY] = centre(alert->cancelButtonInstance());
    tap(okX, okY); // no callbacks yet: nothing happens
    alert->okButtonCallback = [&] { ran.push_back("ok"); };
    alert->cancelButtonCallback = [&] { ran.push_back("cancel"); };
    tap(okX, okY);
    tap(cancelX, cancelY);
    EXPECT_EQ(ran, (std::vector<std::string>{"ok", "cancel"}));
    // Pressing a button runs its callback and nothing more. The box stays on the top layer, so
    // closing it is left to the callback or its owner.
    EXPECT_EQ(alert->parent(), top.get());
}

// With a title, the icon stands to its left with a gap of 10. Passing null throws, and the icon
// already in place must survive that.
TEST_F(AlertTest, ANullTitleIconIsTheNullObjectErrorAndChangesNothing) {
    auto alert = AlertViewAbstract::create<AlertViewAbstract>("Title");
    auto icon = AlertIconAssets::failureFace();
    alert->setTitleIcon(icon);
    const auto& title = alert->titleTextField();
    EXPECT_DOUBLE_EQ(icon->x(), title->x() - icon->width() - 10);
    // Counted before the failing call, so the check below shows that no child was added or removed
    // on the way to the exception.
    const int children = alert->numChildren();
    EXPECT_THROW(alert->setTitleIcon(nullptr), platform::lang::TypeError);
    EXPECT_EQ(icon->parent(), alert.get());
    EXPECT_EQ(alert->numChildren(), children);

    auto untitled = AlertViewAbstract::create<AlertViewAbstract>("");
    untitled->setTitleIcon(icon);
    EXPECT_EQ(icon->parent(), untitled.get()) << "one display object: it moves";
    // Without a title to stand beside, the icon is centred in the whole box, at 275 across and
    // 230.5 down.
    EXPECT_DOUBLE_EQ(icon->x(), 275 - icon->width() / 2);
    EXPECT_DOUBLE_EQ(icon->y(), 461.0 / 2 - icon->height() / 2);
}

// A prompt shares the alert's base but drops its band, title and buttons, so code that handles
// both must expect null from those getters. The title passed to create() has no effect.
TEST_F(AlertTest, APromptIs350SquareWithoutBandTitleOrButtons) {
    auto prompt = AlertViewAbstract::create<PromptsAlertView>("ignored");
    EXPECT_EQ(prompt->type, "PromptsAlertView");
    EXPECT_EQ(prompt->bgW, 350);
    EXPECT_EQ(prompt->bgH, 350);
    // With no band its height is NaN, not 0. NaN is unequal even to itself, so it has to be tested
    // with isnan, and any sum that includes it becomes NaN too.
    EXPECT_TRUE(std::isnan(prompt->titleBgHeight));
    EXPECT_EQ(prompt->backgroundTitleSkin(), nullptr);
    EXPECT_EQ(prompt->titleTextField(), nullptr);
    EXPECT_EQ(prompt->okButtonInstance(), nullptr);
    EXPECT_EQ(prompt->cancelButtonInstance(), nullptr);
    // The one child is the background, because the body text field exists but is not added until
    // it gets a text.
    EXPECT_EQ(prompt->numChildren(), 1);
}

TEST_F(AlertTest, BodyTextAndPictureStackAndReplaceEachOther) {
    auto prompt = AlertViewAbstract::create<PromptsAlertView>();
    const auto& field = prompt->bodyTextField();
    EXPECT_EQ(field->parent(), nullptr) << "made, not added";

    prompt->updateBodyTextField("Signing in");
    EXPECT_EQ(field->parent(), prompt.get());
    const double textHeight = field->textBounds().height;

    // The picture goes above the text, the pair centred, 25 apart.
    auto face = AlertIconAssets::failureFace();
    // The expected y has no term for the 99 passed here: while there is a text to stack with, the
    // height of the pair decides. With a picture 100 high and a text 25 high, the pair takes 100 +
    // 25 + 25 = 150, so the picture starts at 175 - 75 = 100 and the text at 225, ending at 250
    // with 100 left below.
    prompt->updateBodyDisplayObject(face, 0, 99);
    EXPECT_DOUBLE_EQ(face->x(), 175 - face->width() / 2);
    EXPECT_DOUBLE_EQ(face->y(), 175 - (face->height() + textHeight + 25) / 2);
    EXPECT_DOUBLE_EQ(field->y(), face->y() + face->height() + 25);

    // An empty text takes the field off but keeps its text, so the next
    // picture still makes room for it.
    prompt->updateBodyTextField("");
    EXPECT_EQ(field->parent(), nullptr);
    EXPECT_EQ(field->text(), "Signing in");
    auto loading = AlertIconAssets::loading();
    // The new picture takes the place of the face, which loses its parent. The text's height and
    // the gap of 25 are still counted although the field is off the box.
    prompt->updateBodyDisplayObject(loading);
    EXPECT_EQ(face->parent(), nullptr);
    EXPECT_DOUBLE_EQ(loading->y(), 175 - (loading->height() + textHeight + 25) / 2);

    // A text takes the old picture off.
    prompt->updateBodyTextField("Saved", 12, NAN);
    EXPECT_EQ(loading->parent(), nullptr);
    // The old picture is taken off the box but not forgotten: the getter still returns it, so a
    // non-null result does not mean that a picture is showing.
    EXPECT_EQ(prompt->bodyDisplayObject(), loading);
    EXPECT_EQ(field->x(), 12);
    // The field is the last child, so it is drawn over the others.
    EXPECT_EQ(prompt->getChildIndex(field.get()), prompt->numChildren() - 1);
}

// Two calls give the same object, not two equal ones. As a display object has one parent at a
// time, putting a shared face into a second box takes it out of the first.
TEST_F(AlertTest, TheIconsComeFromTheStartUpAtlasOncePerProcess) {
    EXPECT_EQ(AlertIconAssets::failureFace(), AlertIconAssets::failureFace());
    for (const auto& image : {AlertIconAssets::failureFace(), AlertIconAssets::successfulFace(),
                              AlertIconAssets::successfulIcon()})
        EXPECT_GT(image->width(), 0);
    // For the loading picture just the width is checked, and nothing here promises that repeated
    // calls return the same object.
    EXPECT_GT(AlertIconAssets::loading()->width(), 0);
}

} // namespace
