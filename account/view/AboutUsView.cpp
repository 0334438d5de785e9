/*
 * Lays out a fixed-width page entirely in the constructor: the logo on top, a stretched background
 * below it, and over that a panel holding the text.
 */
#include "account/view/AboutUsView.h"

#include "scene/display/Image.h"
#include "scene/text/TextField.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseScale9Image.h"
#include "ui/controls/PanelScreen.h"

#include <cmath>

namespace account::view {

AboutUsView::AboutUsView(double h) {
    auto logo = getImage(shell::TextureStr::TEXTURE_ATLAS1, getLocaleString("logo"));
    logo->setY(0);
    addChild(logo);
    auto bg = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "text_input"), 1);
    bg->setWidth(850);
    // The 200 covers the gap of 50 above the background and leaves 150 below it: with h 1000 and a
    // logo 150 high, the background is 650 high and runs from y 200 to 850.
    bg->setHeight(h - logo->height() - logo->y() - 200);
    addChild(bg);
    logo->setX(width() / 2 - logo->width() / 2);
    bg->setX(0);
    bg->setY(logo->y() + logo->height() + 50);

    auto panel = std::make_shared<ui::controls::PanelScreen>();
    panel->setWidth(bg->width());
    panel->setHeight(bg->height());
    panel->setX(bg->x());
    panel->setY(bg->y());
    addChild(panel);

    auto text = std::make_shared<scene::text::TextField>(
        static_cast<int32_t>(std::trunc(panel->width() - 50)), 1, "", "Verdana", 12, 0, false);
    text->setAutoSize("vertical");
    text->setFontSize(25);
    text->setColor(0x333333);
    text->setHAlign("left");
    text->setText(getLocaleString("about_us_content"));
    // Measured only now that font size and text are set, since the bounds depend on both.
    text->setX(panel->width() / 2 - text->textBounds().width / 2);
    panel->addChild(text);
}

} // namespace account::view
