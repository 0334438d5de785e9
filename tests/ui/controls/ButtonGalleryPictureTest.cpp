#include "ui/controls/ButtonGallery.h"

#include "scene/GlScene.h"
#include "ui/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

using ui_test::GalleryColors;

using ui_test::rgb;

// Whether the rectangle holds a pixel of `color`.
bool shows(const platform::display::BitmapData& shot, const platform::geom::Rectangle& r, uint32_t color) {
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if ((shot.getPixel32(x, y) & 0xFFFFFF) == color) return true;
    return false;
}

TEST(ButtonGalleryPicture, StatesIconsTogglesRadiosTabsAndAColumnOfButtons) {
    scene_test::GlScene scene(480, 220);
    ui_test::ButtonGallery gallery;
    scene.stage->addChild(gallery.root);
    gallery.validate();
    auto& shot = scene.renderFrame(0x101010);
    scene.save("ui-buttons-gallery.png");

    // Each state shows its skin, and its label in the state's colour.
    const uint32_t skins[] = {GalleryColors::UP, GalleryColors::DOWN, GalleryColors::HOVER,
                              GalleryColors::DISABLED};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& button = gallery.stateButtons[i];
        EXPECT_EQ(rgb(shot, button->x() + 2, button->y() + 2), skins[i]);
        const auto bounds = button->getBounds(scene.stage.get());
        EXPECT_TRUE(shows(shot, bounds, i == 3 ? GalleryColors::DISABLED_LABEL : GalleryColors::LABEL));
    }
    // The icon lies on its side of the label: left, right, top, bottom.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& button = gallery.iconButtons[i];
        const auto icon = button->currentIcon()->getBounds(scene.stage.get());
        const auto label = dynamic_cast<scene::display::DisplayObject&>(*button->labelTextRenderer())
                               .getBounds(scene.stage.get());
        EXPECT_EQ(rgb(shot, icon.x + 6, icon.y + 6), GalleryColors::ICON);
        if (i == 0) {
            EXPECT_LE(icon.right(), label.x);
        }
        if (i == 1) {
            EXPECT_GE(icon.x, label.right());
        }
        if (i == 2) {
            EXPECT_LE(icon.bottom(), label.y);
        }
        if (i == 3) {
            EXPECT_GE(icon.y, label.bottom());
        }
    }
    EXPECT_EQ(rgb(shot, gallery.toggle->x() + 2, gallery.toggle->y() + 2), GalleryColors::SELECTED);
    // The selected radio shows the selected icon, the others the plain one.
    for (size_t i = 0; i < 3; ++i) {
        const auto icon = gallery.radios[i]->currentIcon()->getBounds(scene.stage.get());
        EXPECT_EQ(rgb(shot, icon.x + 5, icon.y + 5),
                  i == 1 ? GalleryColors::SELECTED : GalleryColors::DISABLED);
    }
    // Three tabs share the bar's 300 with a gap of 2; the first is selected.
    const auto& tabs = gallery.tabBar->activeTabs();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_NEAR(tabs[2]->x() + tabs[2]->width(), 300, 0.01);
    EXPECT_EQ(rgb(shot, 10 + tabs[0]->x() + 2, 172), GalleryColors::SELECTED);
    EXPECT_EQ(rgb(shot, 10 + tabs[1]->x() + 2, 172), GalleryColors::UP);
    EXPECT_EQ(rgb(shot, 10 + tabs[1]->x() - 1, 172), 0x101010u); // the gap
    // The button group is a column of three, the last one disabled by its item.
    const auto& buttons = gallery.buttonGroup->activeButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[1]->y(), 32);
    EXPECT_EQ(rgb(shot, 372, 10 + buttons[2]->y() + 2), GalleryColors::DISABLED);
    EXPECT_EQ(rgb(shot, 372, 10 + buttons[0]->y() + 2), GalleryColors::UP);
}

} // namespace
