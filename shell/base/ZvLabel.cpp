#include "shell/base/ZvLabel.h"

#include "platform/lang/ClassInfo.h"
#include "shell/TextureStr.h"
#include "shell/manager/RManager.h"

#include <cmath>

namespace shell::base {

ZvLabel::ZvLabel(scene::text::BitmapFontPtr bitMapFont) {
    if (!bitMapFont) bitMapFont = manager::RManager::getInstance().getBitmapFont(TextureStr::SYSTEM_FONT);
    format = std::make_shared<ui::text::BitmapFontTextFormat>(std::move(bitMapFont), NAN, 0xFFFFFF, "left");
    textRendererProperties()->setProperty("textFormat", platform::lang::Value(format));
}

platform::lang::ClassInfo& ZvLabel::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::ZvLabel",
                                          &ui::controls::Label::staticClassInfo());
    return info;
}

} // namespace shell::base
