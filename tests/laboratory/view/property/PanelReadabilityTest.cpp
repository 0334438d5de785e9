// What a student reads on the property panels, in both languages: the
// captions stand on one line side by side (Delete, Repair and Edit of a burnt
// apparatus included), the page dots stay inside the bubble, the number
// fields show their box, and nothing behind a panel shows through it.
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "laboratory/view/BenchTestKit.h"
#include "laboratory/view/property/MinPropertySet.h"
#include "laboratory/view/property/PropertySet.h"
#include "laboratory/view/property/StringicStepper.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "shell/Locale.h"
#include "shell/SingletonReset.h"
#include "ui/PixelProbe.h"
#include "ui/controls/TextInput.h"

namespace labtest {
namespace {

using laboratory::view::property::MinPropertySet;
using laboratory::view::property::PropertySet;
using platform::geom::Rectangle;

// The bubble's pointer below its body, in panel units.
constexpr double kBubblePointer = 30;

class PanelReadabilityTest : public LabBenchFixture {
  protected:
    // The backdrop goes in at index 0, behind whatever the tests add later, and covers the stage
    // with one known colour that a test can change.
    PanelReadabilityTest() {
        loadStartupAssets();
        backdrop = std::make_shared<scene::display::Quad>(2048, 1536, 0x2b3440);
        layer->addChildAt(backdrop, 0);
    }
    // The resources again, in another language.
    void useLanguage(const char* language) {
        // The order counts: the language is set first, then the singletons are dropped so that
        // nothing loaded for the old language survives, and only then are the assets loaded. The
        // font is registered last, because the reset font manager no longer has it.
        shell::Locale::TYPE = language;
        shell::SingletonReset::resetAll();
        spy.clear();
        loadStartupAssets();
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont("SYSTEM_FONT",
                                                              Value(EmbeddedAsset::get("SystemFont_0_png")),
                                                              Value(EmbeddedAsset::get("SystemFont_fnt")));
    }
    // Sets the damage flag directly, so no circuit has to be overloaded; it must be done before a
    // panel is shown for the lamp.
    EquipmentShellPtr burntLamp() {
        EquipmentShellPtr lamp = add(LAMP, 900, 700);
        dynamic_cast<circuit::experimentalapparatus::BASEElectricity&>(*lamp->component()).isDamage = true;
        return lamp;
    }
    // Runs a few frames first so that changes just made are laid out and drawn, then reads the
    // rendered picture back for the colour checks.
    platform::display::BitmapData shoot() {
        frames(3);
        platform::display::BitmapData shot(2048, 1536, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }

    std::shared_ptr<scene::display::Quad> backdrop;
};

TEST_F(PanelReadabilityTest, CaptionsStandOnOneLineSideBySideInsideTheWindow) {
    // A local whose destructor restores the language even when an ASSERT leaves the test early.
    struct RestoreLanguage {
        ~RestoreLanguage() { shell::Locale::TYPE = shell::Locale::ZH_CN; }
    } restore;
    for (const char* language : {shell::Locale::ZH_CN, shell::Locale::EN_US}) {
        useLanguage(language);
        for (const bool burnt : {false, true}) {
            for (const bool up : {true, false}) {
                SCOPED_TRACE(std::string(language) + (burnt ? " burnt" : " whole") +
                             (up ? " above" : " below"));
                EquipmentShellPtr lamp = burnt ? burntLamp() : add(LAMP, 900, 700);
                auto panel = std::make_shared<PropertySet>();
                show(panel, lamp);
                // Overrides the side that show chose from the lamp's place, so both layouts are
                // checked with the lamp at one spot.
                panel->direction(up);
                frames(2);
                ASSERT_EQ(panel->repairBtn->visible(), burnt);
                // Each page's captions, in panel units; the editor page stands 376 on.
                struct Page {
                    std::vector<std::shared_ptr<shell::base::ZvLabel>> captions;
                    double shift;
                };
                // The captions are listed from left to right; the overlap check below relies on
                // that order.
                for (const Page& page :
                     {Page{{panel->delBtn, panel->repairBtn, panel->editBtn}, 0},
                      Page{{panel->okBtn, panel->cancelBtn}, PropertySet::EDITOR_PAGE_X}}) {
                    std::vector<Rectangle> boxes;
                    for (const auto& caption : page.captions) {
                        // Repair is hidden on a whole lamp. Leaving it out makes Delete and Edit
                        // neighbours, so the pair that is really seen side by side gets compared.
                        if (!caption->visible()) continue;
                        Rectangle b = caption->getBounds(panel->propertyOverlay.get());
                        // Adding EDITOR_PAGE_X gives the place a caption has once the overlay is
                        // slid to its page, so both pages can be held against the same window from
                        // 36 to 416.
                        b.x += page.shift;
                        EXPECT_GT(b.width, 0) << caption->text().value_or("");
                        EXPECT_GE(b.x, 36) << caption->text().value_or("") << " inside the window";
                        EXPECT_LE(b.x + b.width, 416) << caption->text().value_or("") << " inside the window";
                        boxes.push_back(b);
                    }
                    for (size_t i = 1; i < boxes.size(); ++i) {
                        EXPECT_LE(boxes[i - 1].x + boxes[i - 1].width, boxes[i].x)
                            << "caption " << i << " overlaps";
                        // Exact equality is meant: captions on one line share one computed y and
                        // height, and a caption shrunk to fit would differ in height.
                        EXPECT_DOUBLE_EQ(boxes[i].y, boxes[0].y) << "caption " << i << " on the same line";
                        EXPECT_DOUBLE_EQ(boxes[i].height, boxes[0].height)
                            << "caption " << i << " at one size";
                    }
                }
                // Both are taken away so the next combination of language, damage and side meets
                // an empty bench.
                panel->removeFromParent();
                lamp->removeFromParent();
            }
        }
    }
}

// Words without descenders: the lowest ink of each is its baseline.
TEST_F(PanelReadabilityTest, TheCaptionsInkSitsOnOneBaseline) {
    struct RestoreLanguage {
        ~RestoreLanguage() { shell::Locale::TYPE = shell::Locale::ZH_CN; }
    } restore;
    useLanguage(shell::Locale::EN_US);
    EquipmentShellPtr lamp = burntLamp();
    auto panel = std::make_shared<PropertySet>();
    show(panel, lamp);
    const auto shot = shoot();
    // The panel's own colour, taken 20 below its top at the middle, where no caption stands;
    // pixels that differ from it count as ink.
    const uint32_t ground = ui_test::rgb(shot, panel->localToGlobal({panel->bgW() / 2, 20}).x,
                                         panel->localToGlobal({panel->bgW() / 2, 20}).y);
    std::vector<int> baselines;
    // Repair's "p" hangs below the line, so it is left out.
    for (const auto& caption : {panel->delBtn, panel->editBtn}) {
        const auto b = caption->getBounds(driver->stage().get());
        // Ink is searched only within the caption's box, and the bottom of the last line found is
        // the baseline. An empty result would mean the text was not drawn, so it is ruled out
        // before back() is called.
        const auto lines =
            ui_test::inkLines(shot, int(b.x), int(b.y), int(b.x + b.width), int(b.y + b.height), ground);
        ASSERT_FALSE(lines.empty()) << caption->text().value_or("");
        baselines.push_back(lines.back().bottom);
    }
    EXPECT_EQ(baselines[0], baselines[1]) << "Delete and Edit";
}

TEST_F(PanelReadabilityTest, ThePageDotsStayInsideTheBubble) {
    EquipmentShellPtr lamp = add(LAMP, 900, 700);
    auto panel = std::make_shared<PropertySet>();
    show(panel, lamp);
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "above" : "below");
        panel->direction(up);
        frames(2);
        const auto dots = panel->stepper->pageMarket->getBounds(panel.get());
        // The pointer is at the bottom when the panel stands above its lamp and at the top when it
        // is mirrored below. Its 30 units are taken off that side, leaving the body in which the
        // dots must keep 8 units from either edge.
        const double top = up ? 0 : kBubblePointer,
                     bottom = up ? panel->bgH() - kBubblePointer : panel->bgH();
        EXPECT_GE(dots.y, top + 8);
        EXPECT_LE(dots.y + dots.height, bottom - 8);
    }
}

TEST_F(PanelReadabilityTest, TheNumberFieldsShowTheirBox) {
    EquipmentShellPtr lamp = add(LAMP, 900, 700);
    auto panel = std::make_shared<PropertySet>();
    show(panel, lamp);
    // Slides straight to the editor page, where the number fields are, without a swipe or an
    // animation to wait for.
    panel->propertyOverlay->setX(PropertySet::EDITOR_PAGE_X);
    const auto shot = shoot();
    const auto field = panel->textInput1->getBounds(driver->stage().get());
    // The panel beside the field, the box's edge, and inside the box.
    const uint32_t panelColour = ui_test::rgb(shot, field.x - 6, field.y + field.height / 2);
    const uint32_t edge = ui_test::rgb(shot, field.x + 1, field.y + field.height / 2);
    const uint32_t well = ui_test::rgb(shot, field.x + field.width - 8, field.y + field.height / 2);
    EXPECT_GE(ui_test::contrastRatio(edge, panelColour), 3) << std::hex << edge << " on " << panelColour;
    // The digits' colour is taken from the constant and not from the picture, since smoothed glyph
    // edges would give blended values.
    EXPECT_GE(ui_test::contrastRatio(PropertySet::FIELD_COLOR, well), 4.5)
        << "typed digits on " << std::hex << well;
}

TEST_F(PanelReadabilityTest, NothingBehindThePanelsShowsThroughThem) {
    EquipmentShellPtr lamp = add(LAMP, 900, 700);
    EquipmentShellPtr cell = add(DRY_CELL, 300, 700);
    // Both kinds of panel are shown at once, over apparatus 600 apart, so each picture serves for
    // the two of them.
    auto panel = std::make_shared<PropertySet>();
    auto small = std::make_shared<MinPropertySet>();
    show(panel, lamp);
    show(small, cell);
    frames(2);
    // Points of each bubble's body away from its captions.
    const std::vector<platform::geom::Point> points = {
        panel->localToGlobal({panel->bgW() / 2, 20}), panel->localToGlobal({20, 100}),
        small->localToGlobal({small->bgW() / 2, 20}), small->localToGlobal({20, 60})};
    std::vector<uint32_t> seen[2];
    for (int i = 0; i < 2; ++i) {
        // Only the backdrop changes between the shots, from white to black, so any difference at a
        // point must have come through the panel.
        backdrop->setColor(i == 0 ? 0xFFFFFF : 0x000000);
        const auto shot = shoot();
        for (const auto& p : points)
            seen[i].push_back(ui_test::rgb(shot, p.x, p.y));
    }
    // A solid panel gives the same colour twice, give or take rounding. One that let a tenth of
    // the backdrop through would differ by about 25 of 255 in each channel, far over the 2
    // allowed.
    for (size_t k = 0; k < points.size(); ++k)
        EXPECT_LE(ui_test::channelDistance(seen[0][k], seen[1][k]), 2)
            << "point " << k << ": " << std::hex << seen[0][k] << " over white, " << seen[1][k]
            << " over black";
}

} // namespace
} // namespace labtest
