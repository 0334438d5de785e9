// The contact sheet of the start-up atlas: every region the program takes,
// drawn by the real texture code on a real GL context, its name beneath, written
// as build/contact-sheets/texture_atlas1.png for a person to look at.
#include "../manager/ResourceTestKit.h"
#include "TextureAtlas1Regions.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/geom/Matrix.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/ListenerSpy.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

// The width decides where a shelf is full. The height is a fixed limit which the test checks once
// the cells are laid out, so an atlas that grows may need a larger one.
constexpr int kSheetWidth = 2048;
constexpr int kSheetHeight = 2800;
// The strip kept under each shelf for the names, and the space between cells and along the edges.
constexpr int kLabel = 26;
constexpr int kGap = 18;
// Serves both as the ground and as the value that means "nothing drawn here", so the quad and the
// pixel check must use the same constant.
constexpr uint32_t kGrey = 0x7b8794;

class ContactSheet : public resourcetest::ResourceFixture {
  protected:
    ContactSheet() : ResourceFixture(kSheetWidth, kSheetHeight) {}
};

// Kept by hand. A skin missing from this set is still drawn but its middle is not checked, and a
// name here that matches no region is passed over silently.
const std::set<std::string> kNineSlice = {"equipment_tool_bg",
                                          "equipment_tool_button_down1",
                                          "equipment_tool_button_down2",
                                          "equipment_tool_button_up1",
                                          "equipment_tool_button_up2",
                                          "equipment_icon_bg",
                                          "blackboard",
                                          "blackboard_down",
                                          "vertical-scroll-bar-thumb-skin",
                                          "title_bg",
                                          "title_logo_bg",
                                          "popup_bg_title_skin",
                                          "popup_bg_skin",
                                          "alert_bg",
                                          "button_up",
                                          "button_down",
                                          "back_button_up",
                                          "back_button_down",
                                          "text_input",
                                          "alert_button_up",
                                          "alert_button_down",
                                          "have_a_border_button_up",
                                          "have_a_border_button_down"};

// The place and size of the picture itself, not of the wider cell that may surround it. The name
// is a pointer into the region list, not a copy.
struct Cell {
    const char* name;
    double x, y, width, height;
};

} // namespace

TEST_F(ContactSheet, EveryRegionOfTheStartUpAtlasDrawnWithItsName) {
    auto& manager = shell::manager::RManager::getInstance();
    test::ListenerSpy spy;
    manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE, spy.listener("done"));
    // The images are taken after loading is complete, as the regions come from the manager's
    // atlas.
    ASSERT_TRUE(turnUntil([&] { return spy.count("done") > 0; }));

    // A mid grey under everything, so white marks and dark plates both show.
    driver->stage()->addChild(std::make_shared<scene::display::Quad>(kSheetWidth, kSheetHeight, kGrey));

    // Shelves, left to right, each cell at least as wide as its name.
    std::vector<Cell> cells;
    // The next free place, and the height of the tallest picture on the current shelf so far.
    double x = kGap, y = kGap, shelf = 0;
    for (const char* name : resourcetest::textureAtlas1Regions()) {
        auto image = manager.getImage("textureAtlas1", name);
        const double w = image->width(), h = image->height();
        // Allows about 8 pixels for a letter and 10 to spare: a name of 20 letters gets 170 even
        // if its picture is 30 wide.
        const double cellWidth = std::max(w, 8.0 * std::string(name).size() + 10);
        // Tested before the picture is placed, so a cell that would cross the right margin starts
        // the next shelf. That shelf begins below the tallest picture of the last one, its names
        // and a gap.
        if (x + cellWidth > kSheetWidth - kGap) {
            x = kGap;
            y += shelf + kLabel + kGap;
            shelf = 0;
        }
        image->setX(x);
        image->setY(y);
        driver->stage()->addChild(image);
        cells.push_back({name, x, y, w, h});
        x += cellWidth + kGap;
        shelf = std::max(shelf, h);
    }
    // Stops before the pixel checks, which would otherwise read cells that lie outside the bitmap.
    ASSERT_LE(y + shelf + kLabel, kSheetHeight) << "the sheet is too small for the atlas";

    // The frame has to be drawn before it can be read back.
    driver->nextFrame();
    platform::display::BitmapData sheet(kSheetWidth, kSheetHeight, false, 0xFF000000);
    stage3D->context3D()->drawToBitmapData(sheet);

    // Every region put something on the grey.
    for (const Cell& c : cells) {
        // Counts the pixels whose colour is not the ground's, leaving alpha out. A single one is
        // enough, as some regions may be thin or mostly transparent.
        int differing = 0;
        for (int py = int(c.y); py < int(c.y + c.height); py += 1)
            for (int px = int(c.x); px < int(c.x + c.width); px += 1)
                differing += (sheet.getPixel(px, py) & 0xFFFFFF) != kGrey;
        EXPECT_GT(differing, 0) << c.name;
    }

    // Nine-slice skins stretch their middle two rows and columns: those must be
    // alike, or a stretched skin shows a smear across its middle.
    const auto near = [](uint32_t a, uint32_t b) {
        // Compares blue, green and red one by one and lets each differ by up to 3. 0x808080 and
        // 0x838080 are alike, 0x808080 and 0x848080 are not.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 3) return false;
        return true;
    };
    for (const Cell& c : cells) {
        if (!kNineSlice.contains(c.name)) continue;
        // The first of the two middle columns and rows. A picture 40 wide at 18 gives 37, so
        // columns 37 and 38 are compared, with 19 columns left on either side.
        const int mx = int(c.x + c.width / 2) - 1, my = int(c.y + c.height / 2) - 1;
        int unlike = 0;
        // Goes down the picture comparing the two middle columns; the loop after it goes across
        // comparing the two middle rows.
        for (int py = int(c.y); py < int(c.y + c.height); ++py)
            unlike += !near(sheet.getPixel(mx, py), sheet.getPixel(mx + 1, py));
        for (int px = int(c.x); px < int(c.x + c.width); ++px)
            unlike += !near(sheet.getPixel(px, my), sheet.getPixel(px, my + 1));
        EXPECT_EQ(unlike, 0) << c.name;
    }

    // The names are painted after the checks, so those see nothing but the regions on the grey.
    for (const Cell& c : cells) {
        platform::text::TextField label;
        label.setDefaultTextFormat(platform::text::TextFormat(std::string("Verdana"), 13.0, 0xFFFFFF));
        label.setAutoSize("left");
        label.setText(c.name);
        platform::geom::Matrix at;
        // Puts the name 3 below its own picture, not at the foot of the shelf, so the names under
        // one shelf can stand at different heights.
        at.translate(c.x, c.y + c.height + 3);
        sheet.draw(label, &at);
    }
    const std::filesystem::path folder =
        std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "contact-sheets";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::display::ImageCodec::writePng(sheet, (folder / "texture_atlas1.png").string()));
}
