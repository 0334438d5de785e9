#include "laboratory/view/component/EyeAlertView.h"

#include "laboratory/view/component/ZVLabelToggleSwitch.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "shell/TextureStr.h"
#include "ui/data/ListCollection.h"
#include "ui/display/Scale9Image.h"
#include "ui/textures/Scale9Textures.h"

namespace laboratory::view::component {

EyeAlertView::EyeAlertView() {
    const platform::geom::Rectangle grid(50, 50, 170, 54);
    bg = std::make_shared<ui::display::Scale9Image>(std::make_shared<ui::textures::Scale9Textures>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "toolset_pop_small"), &grid));
    bg->setWidth(240);
    bg->setHeight(400);
    addChild(bg);
}

platform::lang::ClassInfo& EyeAlertView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.component::EyeAlertView",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

void EyeAlertView::setData(const std::shared_ptr<ui::data::ListCollection>& dp) {
    const int count = dp ? dp->length() : 0;
    bg->setWidth(320);
    bg->setHeight((count + 1) * 80.0);
    for (int i = 0; i < count; ++i) {
        const auto item = dp->getItemAt(i);
        auto row = std::make_shared<ZVLabelToggleSwitch>();
        row->setText(item.get("label").toString());
        row->broadCastString = item.get("broadCastString").toString();
        addChild(row);
        row->setX(60);
        row->setY(i * 80.0 + 50);
    }
}

void EyeAlertView::show(const std::shared_ptr<scene::display::DisplayObjectContainer>& dis, double x,
                        double y) {
    dis->addChild(std::dynamic_pointer_cast<scene::display::DisplayObject>(shared_from_this()));
    setX(x - bg->width() / 2);
    setY(y - bg->height());
}

} // namespace laboratory::view::component
