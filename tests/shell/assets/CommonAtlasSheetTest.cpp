// The common atlases as the program shows them: the toolbox's look (a header on
// "title_bg" with a title and a preset button over tiles of "equipment_icon_bg",
// each with its apparatus icon and name), every catalogue icon, headers in each
// title alignment and the blackboard's circuit diagrams small and large. Drawn
// by the real controls on a real GL context and written as
// build/contact-sheets/common_atlas.png (and common_atlas_en.png) for a person
// to look at.
#include "../manager/ResourceTestKit.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/geom/Matrix.h"
#include "platform/lang/Value.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "shell/Locale.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/ListenerSpy.h"
#include "ui/controls/Header.h"
#include "ui/controls/text/TextFieldTextRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Width and height follow the fixed positions in drawSheet. Two rows of boards, starting at 1700
// and 380 apart, end at 2460. Moving a block there may mean changing these.
constexpr int kAtlasSheetWidth = 2048;
constexpr int kAtlasSheetHeight = 2460;
constexpr uint32_t kBench = 0x46505c;
// The side of a square plate and the distance from one plate to the next, which leaves a gap of
// 20.
constexpr double kTile = 206;
constexpr double kStep = 226;

// A file that cannot be opened gives an empty string and no error. The callers then find no items
// or regions, and the checks on counts and names are what report it.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Chinese label, the English label and the name of the icon's region in the common atlas.
struct CatalogueItem {
    std::string name, ename, icon;
};

// The toolbox's items, free ones first, as the catalogue lists them.
std::vector<CatalogueItem> catalogue() {
    const std::string xml = readFile(std::filesystem::path(LAB_BUNDLE_DIR) / "data/toolBox.xml");
    // The three attributes must stand side by side in this order, though others may come before
    // them. The part before name cannot cross a ">", so a match stays within one tag. An element
    // written in another order is passed over silently, and the count of 26 in the first test
    // would show it.
    const std::regex item(R"re(<(?:free|paid) [^>]*\bname="([^"]*)" ename="([^"]*)" icon="([^"]*)")re");
    std::vector<CatalogueItem> items;
    // The matches point into xml, which therefore has to outlive the loop; the captured parts are
    // copied into strings here.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it)
        items.push_back({(*it)[1], (*it)[2], (*it)[3]});
    return items;
}

// Region name to size, from the atlas XML the bundle carries.
std::map<std::string, std::pair<int, int>> regions(const std::string& atlas) {
    const std::string xml = readFile(std::filesystem::path(LAB_BUNDLE_DIR) / "assets" / (atlas + ".xml"));
    // The position is matched but not captured, as the callers need sizes alone. A name that
    // occurs twice keeps its last size.
    const std::regex sub(R"re(<SubTexture name="([^"]*)" x="\d+" y="\d+" width="(\d+)" height="(\d+)")re");
    std::map<std::string, std::pair<int, int>> out;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), sub); it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = {std::stoi((*it)[2]), std::stoi((*it)[3])};
    return out;
}

// A text drawn onto the picture after read-back, centred on `cx` when asked.
struct Caption {
    std::string text;
    // A place on the finished sheet, with y at the top of the text field. When centred is false, x
    // is its left edge.
    double x, y;
    double size;
    bool centred;
};

class CommonAtlasSheet : public resourcetest::ResourceFixture {
  protected:
    // The fixture gets the same size as the bitmap that the frame is read into.
    CommonAtlasSheet() : ResourceFixture(kAtlasSheetWidth, kAtlasSheetHeight) {}

    shell::interfaces::IRManager& manager() { return shell::manager::RManager::getInstance(); }

    // Keeps the program's loop turning until the manager reports that loading is complete. The
    // tests call this before they take a texture. A change of language has to come earlier still.
    void load() {
        test::ListenerSpy spy;
        manager().addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE, spy.listener("done"));
        ASSERT_TRUE(turnUntil([&] { return spy.count("done") > 0; }));
    }

    // Makes a new nine-slice image on each call, so one region can stand in many places at
    // different sizes. The name is looked up in the start-up atlas, not in the common one.
    std::shared_ptr<shell::base::BaseScale9Image> skin(const char* name, double width, double height) {
        auto image =
            std::make_shared<shell::base::BaseScale9Image>(manager().getTexture("textureAtlas1", name));
        image->setWidth(width);
        image->setHeight(height);
        return image;
    }

    // Both skins get the same size, so a press would not change the space the button takes up.
    std::shared_ptr<shell::base::BaseButton> button(const std::string& label) {
        auto b = std::make_shared<shell::base::BaseButton>();
        b->setDefaultSkin(skin("button_up", 150, 72));
        b->setDownSkin(skin("button_down", 150, 72));
        b->setLabel(label);
        return b;
    }

    // The title's renderer comes from a factory, which the header calls when it needs one, so the
    // font is set there and not on the header. No height is given: the skin's 112 is what the
    // toolbox counts on when it places its first row of tiles.
    std::shared_ptr<ui::controls::Header> header(const std::string& title, double width) {
        auto h = std::make_shared<ui::controls::Header>();
        h->setBackgroundSkin(skin("title_bg", 40, 112));
        h->setTitleFactory(platform::lang::Function::make(0, [](auto) {
            auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
            renderer->setTextFormat(
                std::make_shared<platform::text::TextFormat>("Verdana", 40, 0xFFFFFF, true));
            return platform::lang::Value(renderer);
        }));
        h->setTitle(title);
        h->setWidth(width);
        h->setPadding(20);
        h->setGap(20);
        return h;
    }

    // An apparatus tile: the nine-slice plate, the icon centred 30 above its
    // middle, the name in white at its bottom.
    void tile(scene::display::Sprite& parent, double x, double y, const CatalogueItem& item, bool english) {
        auto plate = skin("equipment_icon_bg", kTile, kTile);
        plate->setX(x);
        plate->setY(y);
        parent.addChild(plate);
        auto icon = manager().getImage("commonAtlas", item.icon);
        // An icon of 150 by 120, the largest the first test allows, starts 28 from the left of the
        // plate and 13 from its top. It ends at 133, clear of the name at 160.
        icon->setX(x + (kTile - icon->width()) / 2);
        icon->setY(y + (kTile - icon->height()) / 2 - 30);
        parent.addChild(icon);
        // Captions and checks work on the sheet, in stage coordinates.
        const double sx = parent.x() + x, sy = parent.y() + y;
        // The name is only noted here and is painted after read-back. Adding the parent's own
        // position is enough because both parents lie directly on the stage, unscaled.
        captions.push_back(
            {english ? item.ename : item.name, sx + kTile / 2, sy + kTile - 46, english ? 20.0 : 25.0, true});
        // Remembered so that expectIconsShow() can find the plate again in the picture.
        tiles.push_back({item.icon, sx, sy});
    }

    // Draws the whole sheet, reads it back and writes it as `file`.
    void drawSheet(const std::string& file, bool english) {
        // Children are drawn in the order they are added, so the ground comes first and each plate
        // goes in before what lies on it.
        auto stage = driver->stage();
        stage->addChild(std::make_shared<scene::display::Quad>(kAtlasSheetWidth, kAtlasSheetHeight, kBench));
        const std::vector<CatalogueItem> items = catalogue();

        // The toolbox: 474 wide, a header over two columns of tiles.
        auto toolbox = std::make_shared<scene::display::Sprite>();
        toolbox->setX(20);
        toolbox->setY(20);
        stage->addChild(toolbox);
        // The header of 112, six rows of 226 and a margin of 20 make 1488.
        toolbox->addChild(skin("equipment_tool_bg", 474, 112 + 6 * kStep + 20));
        auto top = header(english ? "Apparatus" : "电学器材", 474);
        top->setRightItems(std::make_shared<std::vector<scene::display::DisplayObjectPtr>>(
            std::vector<scene::display::DisplayObjectPtr>{button(english ? "Close" : "关闭")}));
        toolbox->addChild(top);
        // Two columns fill the width exactly: 20 + 206 + 22 + 206 + 20 = 474. The remainder picks
        // the column and the quotient the row, so item 5 stands at 248, 584. A shorter catalogue
        // leaves the last places empty.
        for (size_t i = 0; i < 12 && i < items.size(); ++i)
            tile(*toolbox, 20 + (i % 2) * (kTile + 22), 112 + 20 + (i / 2) * kStep, items[i], english);

        // Every catalogue icon on its tile.
        auto all = std::make_shared<scene::display::Sprite>();
        all->setX(534);
        all->setY(20);
        stage->addChild(all);
        // Six columns to a row. The 26 items take five rows, and the last ends at 20 + 4 * 226 +
        // 206 = 1130, above the headers at 1170.
        for (size_t i = 0; i < items.size(); ++i)
            tile(*all, (i % 6) * kStep, (i / 6) * kStep, items[i], english);

        // Headers in each title alignment, with a preset button where the rule
        // leaves room for it.
        const char* aligns[] = {"center", "preferLeft", "preferRight"};
        for (int i = 0; i < 3; ++i) {
            auto h = header(std::string("titleAlign ") + aligns[i], 1000);
            h->setTitleAlign(aligns[i]);
            // Inside this loop the name items means this helper and hides the catalogue above.
            auto items = [&](const char* label) {
                return std::make_shared<std::vector<scene::display::DisplayObjectPtr>>(
                    std::vector<scene::display::DisplayObjectPtr>{button(label)});
            };
            // The centred title has a button on both sides. preferLeft goes without the left one
            // and preferRight without the right one, which is where their titles go.
            if (i != 1) h->setLeftItems(items(english ? "Back" : "返回"));
            if (i != 2) h->setRightItems(items(english ? "OK" : "确定"));
            h->setX(534);
            // The step of 124 leaves 12 between headers of 112. The third ends at 1530, above the
            // small diagrams at 1560.
            h->setY(1170 + i * 124);
            stage->addChild(h);
        }

        // The blackboard grid's small diagrams, then the large ones on the board.
        for (int k = 1; k <= circuitCount; ++k) {
            const double x = 20 + (k - 1) * 196, y = 1560;
            auto frame = skin("blackboard", 180, 110);
            frame->setX(x);
            frame->setY(y);
            stage->addChild(frame);
            auto diagram = manager().getImage("commonAtlas", "circuit" + std::to_string(k));
            diagram->setX(x + 4);
            diagram->setY(y + 4);
            // The size is forced, so the diagram leaves a rim of 4 on all sides of its 180 by 110
            // frame whatever the size of its region.
            diagram->setWidth(172);
            diagram->setHeight(102);
            stage->addChild(diagram);
        }
        for (int k = 1; k <= circuitCount; ++k) {
            // Four boards to a row: the fifth diagram starts the second row at 20, 2080.
            const double x = 20 + ((k - 1) % 4) * 500, y = 1700 + ((k - 1) / 4) * 380;
            auto board = manager().getImage("textureAtlas1", "blackboard_bg");
            board->setX(x);
            board->setY(y);
            stage->addChild(board);
            auto diagram = manager().getImage("commonAtlas", "circuit_big" + std::to_string(k));
            // The large diagram keeps its own size and is centred on the board, so an oversized
            // one would show here as running over the slate.
            diagram->setX(x + (board->width() - diagram->width()) / 2);
            diagram->setY(y + (board->height() - diagram->height()) / 2);
            stage->addChild(diagram);
        }

        // Validation, then the native texts' snapshots on the next frames.
        for (int frame = 0; frame < 4; ++frame)
            driver->nextFrame();
        // Opaque and black to begin with. The frame must have been drawn before it is read back
        // into this.
        sheet = std::make_unique<platform::display::BitmapData>(kAtlasSheetWidth, kAtlasSheetHeight, false,
                                                                0xFF000000);
        stage3D->context3D()->drawToBitmapData(*sheet);

        // The names are painted straight onto the bitmap and do not pass through the GL scene.
        for (const Caption& c : captions) {
            platform::text::TextField label;
            label.setDefaultTextFormat(platform::text::TextFormat(std::string("Verdana"), c.size, 0xFFFFFF));
            label.setAutoSize("left");
            label.setText(c.text);
            platform::geom::Matrix at;
            // textWidth() leaves out the gutter of 2 pixels at the field's left edge, hence the
            // extra 2. A text 100 wide centred on 300 puts the field at 248, and its letters run
            // from 250 to 350.
            at.translate(c.centred ? c.x - label.textWidth() / 2 - 2 : c.x, c.y);
            sheet->draw(label, &at);
        }
        // The folder stands beside the bundle, not in it. Creating it does nothing when it is
        // already there.
        const std::filesystem::path folder =
            std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "contact-sheets";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::display::ImageCodec::writePng(*sheet, (folder / file).string()));
    }

    // Every icon put pixels of its own on its plate.
    void expectIconsShow() {
        for (const auto& t : tiles) {
            // The plate's own colour is taken 8 below its top edge, above the highest place an
            // icon of the permitted size can start, which is 13.
            const uint32_t plate = sheet->getPixel(int(t.x + 40), int(t.y + 8)) & 0xFFFFFF;
            int differing = 0;
            // Looks at every second pixel of an area 126 wide and 100 high, 3150 samples in all,
            // of which more than 200 must differ from the plate. The area ends at 140, so the name
            // at 160 cannot count as part of the icon.
            for (int py = int(t.y + 40); py < int(t.y + 140); py += 2)
                for (int px = int(t.x + 40); px < int(t.x + kTile - 40); px += 2)
                    differing += (sheet->getPixel(px, py) & 0xFFFFFF) != plate;
            EXPECT_GT(differing, 200) << t.icon;
        }
    }

    // The upper left corner of a plate in sheet coordinates, with the icon's name for the failure
    // message.
    struct Tile {
        std::string icon;
        double x, y;
    };
    int circuitCount = 0;
    std::vector<Caption> captions;
    std::vector<Tile> tiles;
    // Null until drawSheet() has read the frame back, so expectIconsShow() has to come after it.
    std::unique_ptr<platform::display::BitmapData> sheet;
};

TEST_F(CommonAtlasSheet, EachKindHasAnIconAndTheDiagramsComeInPairsWithoutGaps) {
    for (const char* atlas : {"common_atlas", "common_atlas_en"}) {
        SCOPED_TRACE(atlas);
        const auto names = regions(atlas);
        const auto items = catalogue();
        // With the count of distinct icons below, this shows that no two items share an icon.
        EXPECT_EQ(items.size(), 26u);
        std::set<std::string> icons;
        for (const CatalogueItem& item : items) {
            icons.insert(item.icon);
            const auto found = names.find(item.icon);
            // Has to be ASSERT, since the next lines read through the iterator.
            ASSERT_NE(found, names.end()) << item.icon;
            // The limits keep an icon inside its plate and above the name that tile() puts there.
            EXPECT_LE(found->second.first, 150) << item.icon;
            EXPECT_LE(found->second.second, 120) << item.icon;
            EXPECT_NE(item.icon.rfind("circuit", 0), 0u) << "icon names must not begin with circuit";
        }
        EXPECT_EQ(icons.size(), 26u) << "one icon per kind";

        int n = 0;
        // Counts up from circuit1 and stops at the first number that is missing, so n is the
        // length of the unbroken run.
        while (names.contains("circuit" + std::to_string(n + 1)))
            ++n;
        EXPECT_GE(n, 6);
        EXPECT_LE(n, 12);
        EXPECT_FALSE(names.contains("circuit" + std::to_string(n + 1)));
        for (int k = 1; k <= n; ++k) {
            // Each small diagram needs a large one of the same number. The check for n + 1 after
            // the loop makes sure that the large ones do not run on further.
            const auto big = names.find("circuit_big" + std::to_string(k));
            ASSERT_NE(big, names.end()) << k;
            EXPECT_EQ(big->second, names.at("circuit_big1")) << "every large diagram is one size";
        }
        EXPECT_FALSE(names.contains("circuit_big" + std::to_string(n + 1)));
        // The large diagrams stand inside the blackboard's slate.
        const auto board = regions("texture_atlas1").at("blackboard_bg");
        // Leaves at least 18 on either side of a diagram centred on the board, and as much above
        // and below.
        EXPECT_LE(names.at("circuit_big1").first, board.first - 36);
        EXPECT_LE(names.at("circuit_big1").second, board.second - 36);
    }
    // The two languages share one layout, so the built-in XML serves either.
    auto layout = [](const std::string& atlas) {
        std::string xml = readFile(std::filesystem::path(LAB_BUNDLE_DIR) / "assets" / (atlas + ".xml"));
        // Drops everything before the first region, so the two files may differ there. From that
        // point on they must agree to the last character. A file without any region makes substr
        // throw, which fails the test.
        return xml.substr(xml.find("<SubTexture"));
    };
    EXPECT_EQ(layout("common_atlas"), layout("common_atlas_en"));
}

TEST_F(CommonAtlasSheet, ToolboxHeadersAndDiagramsDrawnInChinese) {
    // Comes first, because the count below asks the manager for textures.
    load();
    circuitCount = 0;
    // The next number is tried until the manager has no texture for it, so circuitCount ends as
    // the last number found.
    while (manager().getTexture("commonAtlas", "circuit" + std::to_string(circuitCount + 1)))
        ++circuitCount;
    drawSheet("common_atlas.png", false);
    expectIconsShow();
}

TEST_F(CommonAtlasSheet, ToolboxHeadersAndDiagramsDrawnInEnglish) {
    // Set before load(), so that the whole load runs with the English setting.
    shell::Locale::TYPE = shell::Locale::EN_US;
    load();
    circuitCount = 0;
    while (manager().getTexture("commonAtlas", "circuit" + std::to_string(circuitCount + 1)))
        ++circuitCount;
    drawSheet("common_atlas_en.png", true);
    expectIconsShow();
}

} // namespace
