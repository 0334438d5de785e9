#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/text/TextTestKit.h"
#include "ui/controls/Button.h"
#include "ui/controls/ScrollContainer.h"
#include "ui/controls/SimpleScrollBar.h"
#include "ui/layout/VerticalLayout.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace ui_test {

// A scrolling list as the toolbox shows one: a scroll container 200 by 200 at
// (10, 10) on a dark background, with a vertical layout of buttons 180 by 28
// (gap 4) labelled with the bitmap-font renderer ("Block", lower case), a
// floating vertical bar whose thumb is a button, bars that take hover and
// presses, and a wheel step of 12. Needs a current scene driver (the font is a
// texture).
class ScrollGallery {
  public:
    static constexpr uint32_t BACKGROUND = 0x202830;
    static constexpr uint32_t ROW = 0x506080;
    static constexpr uint32_t ROW_DOWN = 0x203050;
    static constexpr uint32_t ROW_HOVER = 0x7088B0;
    static constexpr uint32_t THUMB = 0xE0E0E0;
    static constexpr double X = 10;
    static constexpr double Y = 10;
    static constexpr double ROW_HEIGHT = 28;
    static constexpr double GAP = 4;
    static constexpr double WHEEL_STEP = 12;

    explicit ScrollGallery(int count = 30) : mFont(text_test::blockFont()) {
        root = std::make_shared<scene::display::Sprite>();
        list = std::make_shared<ui::controls::ScrollContainer>();
        list->setX(X);
        list->setY(Y);
        list->setSize(200, 200);
        list->setBackgroundSkin(std::make_shared<scene::display::Quad>(200, 200, BACKGROUND));
        list->setHorizontalScrollPolicy("off");
        list->setInteractionMode("touchAndScrollBars");
        list->setVerticalMouseWheelScrollStep(WHEEL_STEP);
        list->setHideScrollBarAnimationDuration(1);
        list->setVerticalScrollBarFactory(platform::lang::Function::make(0, [](auto) {
            auto bar = std::make_shared<ui::controls::SimpleScrollBar>();
            bar->setPadding(2);
            bar->setThumbFactory(platform::lang::Function::make(0, [](auto) {
                auto thumb = std::make_shared<ui::controls::Button>();
                thumb->setDefaultSkin(std::make_shared<scene::display::Quad>(6, 20, THUMB));
                return platform::lang::Value(thumb);
            }));
            return platform::lang::Value(bar);
        }));
        auto layout = std::make_shared<ui::layout::VerticalLayout>();
        layout->setGap(GAP);
        layout->setPadding(GAP);
        list->setLayout(layout);
        for (int i = 0; i < count; ++i) {
            auto row = std::make_shared<ui::controls::Button>();
            auto quad = [](uint32_t color) {
                return std::make_shared<scene::display::Quad>(180, ROW_HEIGHT, color);
            };
            row->setDefaultSkin(quad(ROW));
            row->setDownSkin(quad(ROW_DOWN));
            row->setHoverSkin(quad(ROW_HOVER));
            auto format = std::make_shared<ui::text::BitmapFontTextFormat>(mFont, 10.0, 0xFFFFFF, "left");
            row->setDefaultLabelProperties(platform::lang::Value(
                platform::lang::Object::make({{"textFormat", platform::lang::Value(format)}})));
            row->setLabel(std::string("row ") + char('a' + i / 26 % 26) + char('a' + i % 26));
            list->addChild(row);
            rows.push_back(row);
        }
        root->addChild(list);
    }

    // The top of row i in the window, at scroll position 0.
    static double rowTop(int i) { return Y + GAP + i * (ROW_HEIGHT + GAP); }

    std::shared_ptr<scene::display::Sprite> root;
    std::shared_ptr<ui::controls::ScrollContainer> list;
    std::vector<std::shared_ptr<ui::controls::Button>> rows;

  private:
    scene::text::BitmapFontPtr mFont;
};

} // namespace ui_test
