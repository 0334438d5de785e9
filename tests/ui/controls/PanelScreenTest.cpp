// The panel screen: its header's style name and the device keys it hands to
// its handlers while it is on the stage.
#include "ui/controls/PanelScreen.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Sprite.h"
#include "support/ListenerSpy.h"
#include "ui/controls/PanelTestKit.h"
#include "ui/core/TokenList.h"

#include <gtest/gtest.h>

namespace {

using platform::events::KeyboardEvent;
using ui::controls::PanelScreen;
using ui_test::StubHeader;

class PanelScreenTest : public testing::Test {
  protected:
    static std::shared_ptr<PanelScreen> makeScreen() {
        auto screen = std::make_shared<PanelScreen>();
        screen->setHeaderFactory(StubHeader::factory());
        return screen;
    }
    platform::display::Stage& nativeStage() const { return *scene.scene.recording.driver->nativeStage(); }
    // Sends one key down to the native stage; returns whether its default was prevented.
    bool press(uint32_t keyCode) const {
        auto event = std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, 0, keyCode);
        nativeStage().dispatchEvent(event);
        return event->isDefaultPrevented();
    }
    platform::lang::FunctionPtr handler(const std::string& tag) { return spy.listener(tag, 0); }
    // A native-stage listener that prevents every key's default.
    static platform::lang::FunctionPtr preventer() {
        return platform::lang::Function::make(1, [](auto args) {
            args[0].template asNative<platform::events::Event>()->preventDefault();
            return platform::lang::Value();
        });
    }

    ui_test::ScrollScene scene;
    test::ListenerSpy spy;
};

TEST_F(PanelScreenTest, ItsHeaderCarriesTheScreenHeaderName) {
    auto screen = makeScreen();
    scene.stage().addChild(screen);
    scene.frame();
    const auto& names = screen->headerInstance()->styleNameList();
    EXPECT_TRUE(names->contains("ui-panel-screen-header"));
    EXPECT_FALSE(names->contains("ui-panel-header"));
}

TEST_F(PanelScreenTest, EachKeyReachesOnlyItsOwnHandler) {
    auto screen = makeScreen();
    scene.stage().addChild(screen);
    struct Case {
        uint32_t key;
        bool back, menu, search; // which handlers are set
        bool prevented;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {PanelScreen::BACK_KEY_CODE, false, false, false, false, {}},
        {PanelScreen::BACK_KEY_CODE, true, false, false, true, {"back"}},
        {PanelScreen::MENU_KEY_CODE, true, false, false, false, {}},
        {PanelScreen::MENU_KEY_CODE, true, true, true, true, {"menu"}},
        {PanelScreen::SEARCH_KEY_CODE, true, true, true, true, {"search"}},
        {PanelScreen::SEARCH_KEY_CODE, true, true, false, false, {}},
        // Escape is no back key here, and nothing maps a desktop key to one.
        {27, true, true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        spy.clear();
        screen->backButtonHandler = c.back ? handler("back") : nullptr;
        screen->menuButtonHandler = c.menu ? handler("menu") : nullptr;
        screen->searchButtonHandler = c.search ? handler("search") : nullptr;
        EXPECT_EQ(press(c.key), c.prevented);
        EXPECT_EQ(spy.tags(), c.calls);
    }
}

TEST_F(PanelScreenTest, AKeyAnEarlierListenerPreventedCallsNoHandler) {
    auto screen = makeScreen();
    screen->backButtonHandler = handler("back");
    scene.stage().addChild(screen);
    nativeStage().addEventListener(KeyboardEvent::KEY_DOWN, preventer(), false, 10);
    EXPECT_TRUE(press(PanelScreen::BACK_KEY_CODE));
    EXPECT_TRUE(spy.tags().empty());
}

TEST_F(PanelScreenTest, TheOuterOfTwoNestedScreensTakesTheKey) {
    auto outer = makeScreen();
    auto inner = makeScreen();
    outer->backButtonHandler = handler("outer");
    inner->backButtonHandler = handler("inner");
    // The inner screen joins the stage first; its deeper place still puts it last.
    outer->addChild(inner);
    scene.stage().addChild(outer);
    EXPECT_TRUE(press(PanelScreen::BACK_KEY_CODE));
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"outer"}));

    // Without a handler the outer screen lets the key pass inward.
    outer->backButtonHandler = nullptr;
    spy.clear();
    EXPECT_TRUE(press(PanelScreen::BACK_KEY_CODE));
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"inner"}));
}

TEST_F(PanelScreenTest, KeysStopAtRemovalAndComeBackWithTheNewDepth) {
    auto screen = makeScreen();
    screen->backButtonHandler = handler("back");
    scene.stage().addChild(screen);
    // A listener at priority -2: after a screen at depth 1, before one at depth 3.
    nativeStage().addEventListener(KeyboardEvent::KEY_DOWN, preventer(), false, -2);
    EXPECT_TRUE(press(PanelScreen::BACK_KEY_CODE));
    EXPECT_EQ(spy.count("back"), 1u);

    scene.stage().removeChild(screen.get());
    spy.clear();
    press(PanelScreen::BACK_KEY_CODE);
    EXPECT_TRUE(spy.tags().empty());

    auto middle = std::make_shared<scene::display::Sprite>();
    auto deeper = std::make_shared<scene::display::Sprite>();
    middle->addChild(deeper);
    deeper->addChild(screen);
    scene.stage().addChild(middle);
    press(PanelScreen::BACK_KEY_CODE);
    EXPECT_TRUE(spy.tags().empty()); // the -2 listener ran first and prevented it

    scene.stage().addChild(screen); // moved up to depth 1
    press(PanelScreen::BACK_KEY_CODE);
    EXPECT_EQ(spy.count("back"), 1u);
}

TEST(PanelScreenWithoutDriver, JoinsAndLeavesAStageSafely) {
    ASSERT_EQ(scene::core::SceneDriver::current(), nullptr);
    auto stage = std::make_shared<scene::display::Stage>(100, 100);
    auto screen = std::make_shared<PanelScreen>();
    stage->addChild(screen);
    stage->removeChild(screen.get());
    stage->addChild(screen);
    screen.reset();
    stage->removeChildren();
}

} // namespace
