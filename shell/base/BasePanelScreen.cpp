/*
 * Sets up a vertically scrolling panel and supplies the scroll bar it uses. The constructor hands
 * over scrollBarFactory, whose bars in turn get thumbFactory, and that looks the skin up in the
 * atlas and wraps it in a BaseScale9Image. The atlas must therefore be registered by the time a
 * thumb is made. Both factories are shared between panels, while each run of one makes a new
 * control.
 */
#include "shell/base/BasePanelScreen.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/textures/Texture.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/manager/RManager.h"
#include "ui/controls/Button.h"
#include "ui/controls/SimpleScrollBar.h"

#include <string>

namespace shell::base {

using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;

namespace {

constexpr const char* THUMB_SKIN = "vertical-scroll-bar-thumb-skin";

scene::display::DisplayObjectPtr thumbSkin(const scene::textures::TexturePtr& texture) {
    return std::make_shared<BaseScale9Image>(texture, 1);
}

} // namespace

// The Function is made on the first call and kept in a static, so the returned reference stays
// valid and the texture lookup waits until the factory is run.
const FunctionPtr& BasePanelScreen::thumbFactory() {
    static const FunctionPtr factory = Function::make(0, [](auto) {
        auto thumb = std::make_shared<ui::controls::Button>();
        auto texture = manager::RManager::getInstance().getTexture(TextureStr::TEXTURE_ATLAS1, THUMB_SKIN);
        // A skin made of no texture would fail far from here, at drawing.
        if (!texture)
            throw platform::lang::Error(std::string(TextureStr::TEXTURE_ATLAS1) + ":" + THUMB_SKIN +
                                        "找不到");
        // Reached only with a texture, which BaseScale9Image needs because it reads the width and
        // height while being built.
        thumb->setDefaultSkin(thumbSkin(texture));
        return Value(thumb);
    });
    return factory;
}

const FunctionPtr& BasePanelScreen::scrollBarFactory() {
    static const FunctionPtr factory = Function::make(0, [](auto) {
        auto bar = std::make_shared<ui::controls::SimpleScrollBar>();
        bar->setDirection("vertical");
        bar->setThumbFactory(thumbFactory());
        return Value(bar);
    });
    return factory;
}

BasePanelScreen::BasePanelScreen() {
    setClipContent(true);
    setMouseWheelScrollDuration(0.5);
    setScrollBarDisplayMode(SCROLL_BAR_DISPLAY_MODE_FLOAT);
    setVerticalMouseWheelScrollStep(88);
    setVerticalScrollBarPosition(VERTICAL_SCROLL_BAR_POSITION_RIGHT);
    setHideScrollBarAnimationDuration(1);
    setInteractionMode(INTERACTION_MODE_TOUCH_AND_SCROLL_BARS);
    // Sideways scrolling is off, so only a vertical bar factory is supplied.
    setHorizontalScrollPolicy(SCROLL_POLICY_OFF);
    setVerticalScrollBarFactory(scrollBarFactory());
}

platform::lang::ClassInfo& BasePanelScreen::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::BasePanelScreen",
                                          &ui::controls::PanelScreen::staticClassInfo());
    return info;
}

void BasePanelScreen::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<BasePanelScreen>(); });
}

} // namespace shell::base
