#pragma once

// What the toolbox's lists are made of, for tests and benchmarks: a title bar
// stand-in and icon tiles on the start-up atlases.
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "scene/display/Image.h"
#include "scene/textures/Texture.h"
#include "shell/TextureStr.h"
#include "shell/base/ZvLabel.h"
#include "shell/manager/RManager.h"
#include "ui/controls/LayoutGroup.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/UIControl.h"
#include "ui/display/Scale9Image.h"
#include "ui/text/BitmapFontTextFormat.h"
#include "ui/textures/Scale9Textures.h"

#include <cmath>
#include <memory>
#include <string>

namespace preset_test {

// The house nine-slice: only the 2 x 2 middle of the texture stretches.
inline scene::display::DisplayObjectPtr nineSlice(const scene::textures::TexturePtr& texture) {
    const platform::geom::Rectangle grid(texture->width() / 2 - 1, texture->height() / 2 - 1, 2, 2);
    return std::make_shared<ui::display::Scale9Image>(
        std::make_shared<ui::textures::Scale9Textures>(texture, &grid));
}

// A title bar: the "title_bg" skin stretched to its width, a title renderer
// (from "titleFactory", else the default) centred on it and an optional item at
// the right. Measures to the skin's size. Stands in for the header control.
class TitleBar : public ui::core::UIControl {
  public:
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("preset_test::TitleBar", &UIControl::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.addProperty(
            "title",
            [](const platform::lang::NativeObject& o) {
                return platform::lang::Value(static_cast<const TitleBar&>(o).title);
            },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                auto& bar = static_cast<TitleBar&>(o);
                // The panel copies its bag again at every style change.
                if (bar.title == v.toString()) return;
                bar.title = v.toString();
                bar.invalidate(INVALIDATION_FLAG_DATA);
            });
        info.addProperty(
            "titleFactory",
            [](const platform::lang::NativeObject& o) {
                return platform::lang::Value(static_cast<const TitleBar&>(o).titleFactory);
            },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                auto& bar = static_cast<TitleBar&>(o);
                if (platform::lang::Function::same(bar.titleFactory, v.asFunction())) return;
                bar.titleFactory = v.asFunction();
                bar.invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
            });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    static platform::lang::FunctionPtr factory() {
        return platform::lang::Function::make(
            0, [](auto) { return platform::lang::Value(std::make_shared<TitleBar>()); });
    }

    std::string title;
    platform::lang::FunctionPtr titleFactory;
    scene::display::DisplayObjectPtr rightItem;

  protected:
    void draw() override {
        if (!skin) {
            auto texture = shell::manager::RManager::getInstance().getTexture(
                shell::TextureStr::TEXTURE_ATLAS1, "title_bg");
            naturalWidth = texture->width();
            naturalHeight = texture->height();
            skin = nineSlice(texture);
            addChildAt(skin, 0);
        }
        if (isInvalid(INVALIDATION_FLAG_TEXT_RENDERER)) {
            if (renderer) removeChild(renderer.get(), true);
            const auto& make = titleFactory ? titleFactory : defaultTextRendererFactory;
            renderer = make->call().asNative<ui::core::UIControl>();
            // The house title: white bitmap-font text, larger than a label's.
            if (const auto* format = renderer->classInfo().findProperty("textFormat"))
                format->set(*renderer,
                            platform::lang::Value(std::make_shared<ui::text::BitmapFontTextFormat>(
                                shell::manager::RManager::getInstance().getBitmapFont("SYSTEM_FONT"), 30.0,
                                0xFFFFFF, "left")));
            addChild(renderer);
        }
        auto* text = dynamic_cast<ui::core::ITextRenderer*>(renderer.get());
        if (text->text() != title) text->setText(title);
        if (rightItem && rightItem->parent() != this) addChild(rightItem);
        const double width = std::isnan(explicitWidth) ? naturalWidth : explicitWidth;
        const double height = std::isnan(explicitHeight) ? naturalHeight : explicitHeight;
        setSizeInternal(width, height, false);
        skin->setWidth(actualWidth);
        skin->setHeight(actualHeight);
        renderer->validate();
        renderer->setX(std::round((actualWidth - renderer->width()) / 2));
        renderer->setY(std::round((actualHeight - renderer->height()) / 2));
        if (rightItem) {
            if (auto* control = dynamic_cast<ui::core::UIControl*>(rightItem.get())) control->validate();
            rightItem->setX(actualWidth - rightItem->width() - 16);
            rightItem->setY(std::round((actualHeight - rightItem->height()) / 2));
        }
    }

  private:
    scene::display::DisplayObjectPtr skin;
    double naturalWidth = 0;
    double naturalHeight = 0;
    std::shared_ptr<ui::core::UIControl> renderer;
};

// One tile of the toolbox, 136 by 150: the "equipment_icon_bg" plate, the
// apparatus icon of the common atlas centred on it, and its name in the house
// label below.
inline std::shared_ptr<ui::controls::LayoutGroup> iconTile(const std::string& iconName,
                                                           const std::string& name) {
    constexpr double W = 136, H = 150;
    auto& manager = shell::manager::RManager::getInstance();
    auto tile = std::make_shared<ui::controls::LayoutGroup>();
    auto plate = nineSlice(manager.getTexture(shell::TextureStr::TEXTURE_ATLAS1, "equipment_icon_bg"));
    plate->setWidth(W);
    plate->setHeight(H);
    tile->addChild(plate);
    auto icon = manager.getImage(shell::TextureStr::COMMON_ATLAS, iconName);
    const double scale = std::min(1.0, std::min((W - 16) / icon->width(), (H - 44) / icon->height()));
    icon->setScaleX(scale);
    icon->setScaleY(scale);
    icon->setX(std::round((W - icon->width()) / 2));
    icon->setY(std::round((H - 34 - icon->height()) / 2));
    tile->addChild(icon);
    auto label = std::make_shared<shell::base::ZvLabel>();
    label->setSize(static_cast<uint32_t>(18));
    label->setAlign("center");
    label->setText(name);
    label->setWidth(W);
    label->setY(H - 30);
    tile->addChild(label);
    return tile;
}

} // namespace preset_test
