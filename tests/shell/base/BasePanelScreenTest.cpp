// The house panel screen: its scrolling settings and the skinned vertical bar
// that its factories make from the start-up atlas.
#include "shell/base/BasePanelScreen.h"

#include "../manager/ResourceTestKit.h"

#include "platform/lang/Function.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "scene/textures/Texture.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/ListenerSpy.h"
#include "ui/controls/Button.h"
#include "ui/controls/LayoutGroup.h"
#include "ui/controls/SimpleScrollBar.h"
#include "ui/display/Scale9Image.h"
#include "ui/textures/Scale9Textures.h"

using shell::base::BasePanelScreen;

namespace {

// Loads the start-up atlases before a case runs, since the thumb skin is a region of one of them.
class BasePanelScreenTest : public resourcetest::ResourceFixture {
  protected:
    BasePanelScreenTest() {
        auto& manager = shell::manager::RManager::getInstance();
        manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE, spy.listener("loadComplete"));
        // The listener is added before the loop is turned, so the event cannot pass unnoticed. If
        // it does not arrive, EXPECT records a failure but does not stop the test body from
        // running.
        EXPECT_TRUE(turnUntil([&] { return spy.count("loadComplete") > 0; }));
    }
    test::ListenerSpy spy;
};

} // namespace

TEST_F(BasePanelScreenTest, ScrollsVerticallyOnlyWithAFloatingBarAtTheRight) {
    auto screen = std::make_shared<BasePanelScreen>();
    EXPECT_TRUE(screen->clipContent());
    EXPECT_EQ(screen->mouseWheelScrollDuration(), 0.5);
    EXPECT_EQ(screen->scrollBarDisplayMode(), "float");
    EXPECT_EQ(screen->verticalMouseWheelScrollStep(), 88);
    EXPECT_EQ(screen->verticalScrollBarPosition(), "right");
    EXPECT_EQ(screen->hideScrollBarAnimationDuration(), 1);
    EXPECT_EQ(screen->interactionMode(), "touchAndScrollBars");
    EXPECT_EQ(screen->horizontalScrollPolicy(), "off");
    // Compares the function objects themselves, so scrollBarFactory has to return the same one at
    // each call.
    EXPECT_EQ(screen->verticalScrollBarFactory(), BasePanelScreen::scrollBarFactory());

    // A bare layout group stands in for the header, which keeps this case free of header skins and
    // fonts.
    screen->setHeaderFactory(platform::lang::Function::make(
        0, [](auto) { return platform::lang::Value(std::make_shared<ui::controls::LayoutGroup>()); }));
    screen->setSize(200, 100);
    driver->stage()->addChild(screen);
    // The bars are made during validation, so their instances can be read only after this call.
    // The horizontal one stays null because its policy is off.
    screen->validate();
    EXPECT_EQ(screen->horizontalScrollBarInstance(), nullptr);
    auto bar = std::dynamic_pointer_cast<ui::controls::SimpleScrollBar>(screen->verticalScrollBarInstance());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->direction(), "vertical");
    EXPECT_EQ(bar->thumbFactory(), BasePanelScreen::thumbFactory());
}

TEST_F(BasePanelScreenTest, EachThumbIsAButtonSkinnedWithTheAtlasThumbStretchingAtItsMiddle) {
    const auto texture =
        shell::manager::RManager::getInstance().getTexture("textureAtlas1", "vertical-scroll-bar-thumb-skin");
    ASSERT_NE(texture, nullptr);
    const auto first = BasePanelScreen::thumbFactory()->call().asNative<ui::controls::Button>();
    const auto second = BasePanelScreen::thumbFactory()->call().asNative<ui::controls::Button>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each call must build a new button with a new skin: a display object has one parent at a
    // time, so a shared skin would leave the first button when the second took it.
    EXPECT_NE(first, second);
    auto skin = std::dynamic_pointer_cast<ui::display::Scale9Image>(first->defaultSkin());
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin, second->defaultSkin());
    EXPECT_EQ(skin->textureScale(), 1);
    const auto& grid = skin->textures()->scale9Grid();
    // The two-unit middle starts one unit before the centre. A texture 20 wide gives x = 9 and
    // leaves 9 on either side; an odd width of 15 gives 6.5, as the origin is not rounded.
    EXPECT_EQ(grid.x, texture->width() / 2 - 1);
    EXPECT_EQ(grid.y, texture->height() / 2 - 1);
    EXPECT_EQ(grid.width, 2);
    EXPECT_EQ(grid.height, 2);
}
