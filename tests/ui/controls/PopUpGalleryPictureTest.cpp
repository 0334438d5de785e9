// Switches, a modal pop-up, callouts and a focused button drawn by a real GL
// context and kept as a PNG for a look.
#include "scene/GlScene.h"
#include "scene/animation/Juggler.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "ui/PixelProbe.h"
#include "ui/controls/Button.h"
#include "ui/controls/Callout.h"
#include "ui/controls/ToggleSwitch.h"
#include "ui/core/DefaultPopUpManager.h"
#include "ui/core/FocusManager.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::lang::Function;
using platform::lang::Value;
using scene::display::Quad;
using ui::controls::Button;
using ui::controls::Callout;
using ui::controls::ToggleSwitch;

// One flat colour for each part, as 0xRRGGBB, so that a pixel read back from the picture tells
// which part is there. The values differ from one another: two parts sharing a colour could hide a
// wrong drawing order.
struct Colors {
    static constexpr uint32_t TRACK = 0x3A7D44;
    static constexpr uint32_t OFF_TRACK = 0x777777;
    static constexpr uint32_t THUMB = 0xF2F2F2;
    static constexpr uint32_t POP_UP = 0x2E5EAA;
    static constexpr uint32_t CALLOUT = 0xE0C060;
    static constexpr uint32_t ARROW = 0xC04040;
    static constexpr uint32_t ORIGIN = 0x40C0C0;
    static constexpr uint32_t BUTTON = 0x5050A0;
    static constexpr uint32_t FOCUS = 0xFFFF00;
    static constexpr uint32_t BACKGROUND = 0x101010;
};

std::shared_ptr<Quad> quad(double w, double h, uint32_t color) {
    return std::make_shared<Quad>(w, h, color);
}

// The factory makes a new button with a new skin quad on each call, because a display object can
// have only one parent. Size and colour are captured by value, so the factory stays valid after
// this function returns.
platform::lang::FunctionPtr skinned(double w, double h, uint32_t color) {
    return Function::make(0, [=](auto) {
        auto button = std::make_shared<Button>();
        button->setDefaultSkin(quad(w, h, color));
        return Value(button);
    });
}

std::shared_ptr<ToggleSwitch> makeSwitch(const char* mode, bool on) {
    auto toggle = std::make_shared<ToggleSwitch>();
    toggle->setShowLabels(false);
    toggle->setTrackLayoutMode(mode);
    toggle->setOnTrackFactory(skinned(100, 30, Colors::TRACK));
    toggle->setOffTrackFactory(skinned(100, 30, Colors::OFF_TRACK));
    toggle->setThumbFactory(skinned(30, 30, Colors::THUMB));
    toggle->setIsSelected(on);
    return toggle;
}

using ui_test::rgb;

TEST(PopUpGalleryPicture, SwitchesAModalPopUpCalloutsOnFourSidesAndAFocusedButton) {
    scene_test::GlScene scene(480, 260);
    // The driver's own stage: pop-ups and callouts measure and place on it.
    scene.stage = scene.driver->stage();
    auto& stage = *scene.stage;

    // Switches, off and on in both track modes, then one half-way through its slide.
    std::vector<std::shared_ptr<ToggleSwitch>> switches{
        makeSwitch("single", false), makeSwitch("single", true), makeSwitch("onOff", false),
        makeSwitch("onOff", true), makeSwitch("onOff", false)};
    for (size_t i = 0; i < switches.size(); ++i) {
        switches[i]->setX(10);
        // Rows start at y 10, 50, 90, 130 and 170. The tracks are 30 high, which leaves a gap of
        // 10 between switches.
        switches[i]->setY(10 + 40.0 * i);
        stage.addChild(switches[i]);
        switches[i]->validate();
    }
    auto& sliding = *switches[4];
    // This switch was made off, so asking for on gives it a way to slide. The tween is looked up
    // only after validate().
    sliding.setSelectionWithAnimation(true);
    sliding.validate();
    ASSERT_NE(sliding.toggleTween(), nullptr);
    // The tween is stepped by hand rather than by the clock, so the slide stops half-way on any
    // machine. The thumb must then be clear of both ends: 0 on the left and the switch's width
    // less the thumb's 30 on the right.
    sliding.toggleTween()->advanceTime(sliding.toggleDuration() / 2);
    const double halfWay = sliding.thumbButton()->x();
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, sliding.width() - 30);

    // A button showing its focus indicator.
    ui::core::FocusManager::setEnabledForStage(stage, true);
    auto focused = std::make_shared<Button>();
    focused->setDefaultSkin(quad(80, 28, Colors::BUTTON));
    // A 3-unit frame, made at the indicator's size (the button grown by 3 each way).
    auto frame = std::make_shared<scene::display::Sprite>();
    // Each entry is x, y, width and height. The button is 80 by 28, so the indicator is 80 + 2 * 3
    // = 86 by 28 + 2 * 3 = 34. The bottom bar starts at 34 - 3 = 31 and the right one at 86 - 3 =
    // 83.
    for (auto [x, y, w, h] :
         {std::array<double, 4>{0, 0, 86, 3}, {0, 31, 86, 3}, {0, 0, 3, 34}, {83, 0, 3, 34}}) {
        auto side = quad(w, h, Colors::FOCUS);
        side->setX(x);
        side->setY(y);
        frame->addChild(side);
    }
    focused->setFocusIndicatorSkin(frame);
    // Negative padding puts the indicator outside the button. With the button at (140, 220), the
    // frame covers x 137 to 223 and y 217 to 251.
    focused->setFocusPadding(-3);
    focused->setX(140);
    focused->setY(220);
    stage.addChild(focused);
    ui::core::FocusManager::setFocus(focused);
    focused->showFocus();
    focused->validate();

    // Callouts on four sides of one origin, each with its arrow.
    auto origin = quad(20, 20, Colors::ORIGIN);
    // The origin covers x 390 to 410 and y 120 to 140. The callout checks at the end use these
    // four edges.
    origin->setX(390);
    origin->setY(120);
    stage.addChild(origin);
    std::vector<std::shared_ptr<Callout>> callouts;
    // The order matters: the checks below read callouts[0] to callouts[3] as up, down, left and
    // right.
    for (const char* side : {"up", "down", "left", "right"}) {
        auto callout = std::make_shared<Callout>();
        callout->setBackgroundSkin(quad(10, 10, Colors::CALLOUT));
        // Skins are given for all four arrows, whichever side the callout takes. The upper and
        // lower ones are 12 by 8 and the side ones 8 by 12, so each sticks out by 8.
        callout->setTopArrowSkin(quad(12, 8, Colors::ARROW));
        callout->setBottomArrowSkin(quad(12, 8, Colors::ARROW));
        callout->setLeftArrowSkin(quad(8, 12, Colors::ARROW));
        callout->setRightArrowSkin(quad(8, 12, Colors::ARROW));
        callout->setContent(quad(30, 16, Colors::CALLOUT));
        callout->setPadding(4);
        callout->setSupportedDirections(side);
        stage.addChild(callout);
        callout->setOrigin(origin);
        callout->validate();
        callouts.push_back(callout);
    }

    // A modal pop-up centred over an overlay the test makes visible.
    auto manager = ui::core::DefaultPopUpManager::make(scene.stage);
    // The factory is set before the pop-up is added, so that it is in place when the overlay is
    // needed. Black at alpha 0.4 leaves about 60 percent of what lies below: a red of 0xF2 (242)
    // falls to about 145.
    manager->setOverlayFactory(Function::make(0, [](auto) {
        auto overlay = quad(10, 10, 0x000000);
        overlay->setAlpha(0.4);
        return Value(overlay);
    }));
    auto popUp = quad(120, 60, Colors::POP_UP);
    manager->addPopUp(popUp);

    auto& shot = scene.renderFrame(Colors::BACKGROUND);
    // The picture is saved before the checks on it, so it is there to look at when one of them
    // fails.
    scene.save("ui-popups-gallery.png");

    // Centred on the 480 by 260 stage: (480 - 120) / 2 = 180 and (260 - 60) / 2 = 100. The pixel
    // (240, 130) is the pop-up's middle.
    EXPECT_EQ(popUp->x(), 180);
    EXPECT_EQ(popUp->y(), 100);
    EXPECT_EQ(rgb(shot, 240, 130), Colors::POP_UP) << "above its overlay";
    EXPECT_NE(rgb(shot, 2, 2), Colors::BACKGROUND) << "the overlay covers the stage";
    // The first switch stands at (10, 10) and is off, so its 30 by 30 thumb covers (20, 25).
    EXPECT_LT(scene_test::red(shot.getPixel32(20, 25)), (Colors::THUMB >> 16) & 0xFF)
        << "dimmed by the overlay";
    // The four callouts: above, below, left and right, each arrow facing the origin.
    EXPECT_EQ(callouts[0]->arrowPosition(), "bottom");
    EXPECT_EQ(callouts[0]->y() + callouts[0]->height(), 120);
    EXPECT_EQ(callouts[1]->arrowPosition(), "top");
    EXPECT_EQ(callouts[1]->y(), 140);
    EXPECT_EQ(callouts[2]->arrowPosition(), "right");
    EXPECT_EQ(callouts[2]->x() + callouts[2]->width(), 390);
    EXPECT_EQ(callouts[3]->arrowPosition(), "left");
    EXPECT_EQ(callouts[3]->x(), 410);
    for (const auto& callout : callouts)
        EXPECT_TRUE(callout->currentArrowSkin() && callout->currentArrowSkin()->visible());
    // This point lies in the frame's left bar, which covers x 137 to 140. Yellow has no blue and a
    // black overlay adds none, so blue must be exactly 0, while the dimmed background would still
    // show some.
    const uint32_t edge = shot.getPixel32(138, 230);
    EXPECT_GT(scene_test::red(edge), 100) << "the yellow frame shows, dimmed";
    EXPECT_EQ(edge & 0xFF, 0u);
    EXPECT_EQ(frame->parent(), focused.get());
    // Focus is managed through static calls, so it is switched off here and does not reach into
    // the next test.
    ui::core::FocusManager::disableAll();
}

} // namespace
