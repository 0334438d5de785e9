// The save popup in a window the student resizes while typing into it: the
// popup, the tool bar and the toolbox stay wholly inside the window at every
// size, the popup's buttons stay within reach, the typed field follows it, and
// once the popup stands nothing is drawn again.
#include "account/mediator/PopupViewMediator.h"
#include "app/support/AppSession.h"
#include "laboratory/mediator/BodyMediator.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "platform/FrameChanges.h"
#include "platform/runtime/Window.h"
#include "platform/text/TextField.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "shell/base/BaseButton.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/TextFieldTextEditor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

class PopupWindow : public testing::Test, public apptest::AppSession {
  protected:
    void SetUp() override {
        ASSERT_TRUE(startToLaboratory());
        frames(120); // the splash fades away
        auto m = mediator<laboratory::mediator::BodyMediator>("BodyMediator");
        ASSERT_TRUE(m && m->view());
        bench = m->view();
    }

    static Point centreOf(const scene::display::DisplayObject& object) {
        const Rectangle r = object.getBounds(object.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    std::shared_ptr<popups::view::MyExperimentCreatePopup> openSavePopup() {
        tap(centreOf(*bench->settingToolView->notesButton));
        frames(3);
        auto m = mediator<account::mediator::PopupViewMediator>("PopupViewMediator");
        return m ? m->myExperimentCreate() : nullptr;
    }
    void resize(int width, int height) {
        SDL_SetWindowSize(runtime->window()->sdlWindow(), width, height);
        frames(3);
    }
    void type(const std::string& text) {
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        typed.text.windowID = SDL_GetWindowID(runtime->window()->sdlWindow());
        std::snprintf(typed.text.text, sizeof typed.text.text, "%s", text.c_str());
        refusedEvents += SDL_PushEvent(&typed) == 1 ? 0 : 1;
        frames(2);
    }
    // Whether `r` (stage units) lies wholly on the stage the window shows.
    static bool onStage(const Rectangle& r) {
        constexpr double slack = 0.01;
        return r.x >= -slack && r.y >= -slack && r.right() <= shell::AppStr::W + slack &&
               r.bottom() <= shell::AppStr::H + slack;
    }
    static std::string text(const Rectangle& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
               " x " + std::to_string(r.height) + ") on 2048 x " + std::to_string(shell::AppStr::H);
    }
    // The popup, the tool bar's buttons and the toolbox inside the window, and
    // the focused description's own field over its input, inside the window.
    void expectAllInside(const popups::view::MyExperimentCreatePopup& popup, const std::string& when) {
        const Rectangle box = popup.getBounds(popup.stage());
        EXPECT_TRUE(onStage(box)) << when << ": the popup at " << text(box);
        const auto& bar = *bench->settingToolView;
        for (const auto& button : {bar.undoButton, bar.restoreButton, bar.newButton, bar.notesButton,
                                   bar.deleteButton, bar.localExperimentFileButton, bar.eyeButon}) {
            if (!button->visible()) continue;
            const Rectangle r = button->getBounds(button->stage());
            EXPECT_TRUE(onStage(r)) << when << ": a tool-bar button at " << text(r);
        }
        const auto& toolbox = *bench->equipmentToolView;
        const Rectangle r = toolbox.getBounds(toolbox.stage());
        EXPECT_TRUE(onStage(r)) << when << ": the toolbox at " << text(r);

        auto editor = std::dynamic_pointer_cast<ui::controls::text::TextFieldTextEditor>(
            popup.contextInputText->textEditor());
        ASSERT_TRUE(editor && editor->textField()) << when;
        const auto& field = *editor->textField();
        ASSERT_TRUE(field.visible()) << when << ": the description keeps the focus";
        const Point origin = pixel(editor->localToGlobal({0, 0}));
        EXPECT_NEAR(field.x(), origin.x, 3) << when << ": the typed field follows its input";
        EXPECT_NEAR(field.y(), origin.y, 3) << when;
        int width = 0, height = 0;
        SDL_GetWindowSize(runtime->window()->sdlWindow(), &width, &height);
        EXPECT_GE(field.y(), -3) << when << ": the typed field inside the window";
        EXPECT_LE(field.y() + field.height() * field.scaleY(), height + 3) << when;
    }

    std::shared_ptr<laboratory::view::BodyView> bench;
};

// Opened at the start-up size and typed into, then resized as a student did,
// down to a wide window where the height is the short side, and back; closed
// there by its own button, opened again in the wide window and resized once
// more. After each size the popup stands wholly in the window; at the end
// nothing is drawn while nothing changes.
TEST_F(PopupWindow, TheSavePopupStaysInsideTheWindowThroughResizesWithItsFieldTypedInto) {
    auto popup = openSavePopup();
    ASSERT_TRUE(popup && popup->stage());
    tap(centreOf(*popup->contextInputText));
    type("A cell and a lamp");
    expectAllInside(*popup, "at the start-up size");

    const std::pair<int, int> sizes[] = {{1024, 600}, {1280, 720}, {1200, 500}, {640, 480}, {1920, 500}};
    for (const auto& [width, height] : sizes) {
        resize(width, height);
        type(" more");
        const std::string when = std::to_string(width) + " x " + std::to_string(height);
        expectAllInside(*popup, when);
    }
    resize(1280, 800);
    expectAllInside(*popup, "back at 1280 x 800");

    // Closed by its own button, the bench made wide, and the popup opened there.
    tap(centreOf(*popup->rightButton()));
    ASSERT_FALSE(popup->stage()) << "the close button is within reach";
    resize(1200, 500);
    ASSERT_EQ(openSavePopup(), popup);
    ASSERT_TRUE(popup->stage());
    tap(centreOf(*popup->contextInputText));
    type("typed in the wide window");
    expectAllInside(*popup, "opened again at 1200 x 500");
    resize(1280, 800);
    type(" and after");
    expectAllInside(*popup, "opened at 1200 x 500, then 1280 x 800");

    // At rest (the blackboard's slide after the last touch has ended):
    // nothing moves, so nothing changes and no frame is drawn.
    frames(60);
    const uint64_t drawn = entry->scene()->framesDrawn();
    const uint64_t revision = platform::FrameChanges::revision();
    frames(60);
    EXPECT_EQ(entry->scene()->framesDrawn(), drawn) << "frames drawn with nothing moving";
    EXPECT_EQ(platform::FrameChanges::revision(), revision);
    EXPECT_EQ(refusedEvents, 0);
}

} // namespace
