/*
 * Builds a stretchable bubble and fills it with one switch row per data item. The constructor
 * gives the bubble only a provisional size; setData stacks the rows, lines up their switches and
 * resizes the bubble around them. show places the pop-up by the bubble's current size, so the data
 * has to be set first.
 */
#include "laboratory/view/component/EyeAlertView.h"

#include "laboratory/view/component/ZVLabelToggleSwitch.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "shell/TextureStr.h"
#include "ui/data/ListCollection.h"
#include "ui/display/Scale9Image.h"
#include "ui/textures/Scale9Textures.h"

#include <algorithm>
#include <vector>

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
    // One 80-unit step more than there are rows, as the first starts 50 down: three items give
    // 320, with rows at 50, 130 and 210. A null or empty list gives 80.
    bg->setHeight((count + 1) * 80.0);
    std::vector<std::shared_ptr<ZVLabelToggleSwitch>> rows;
    double column = ZVLabelToggleSwitch::SWITCH_X;
    double switchWidth = 0;
    for (int i = 0; i < count; ++i) {
        const auto item = dp->getItemAt(i);
        auto row = std::make_shared<ZVLabelToggleSwitch>();
        row->setText(item.get("label").toString());
        row->broadCastString = item.get("broadCastString").toString();
        addChild(row);
        row->setX(ROW_X);
        row->setY(i * 80.0 + 50);
        // setText has validated the label and the switch by now, so both widths are measured ones.
        column = std::max(column, row->switchXForText());
        switchWidth = std::max(switchWidth, row->toggleSwitch->width());
        rows.push_back(row);
    }
    // The switches stand in one column past the longest text, and the bubble
    // widens to hold them with the margin it keeps on the left.
    for (const auto& row : rows)
        row->placeSwitch(column);
    // The column counts from the row's own left edge, hence ROW_X: a column at 200 and a switch 80
    // wide give 60 + 200 + 80 + 30 = 370.
    bg->setWidth(std::max(WIDTH, ROW_X + column + switchWidth + RIGHT_MARGIN));
}

void EyeAlertView::show(const std::shared_ptr<scene::display::DisplayObjectContainer>& dis, double x,
                        double y) {
    dis->addChild(std::dynamic_pointer_cast<scene::display::DisplayObject>(shared_from_this()));
    setX(x - bg->width() / 2);
    setY(y - bg->height());
}

} // namespace laboratory::view::component
