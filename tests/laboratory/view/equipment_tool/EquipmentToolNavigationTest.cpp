/*
 * Builds the toolbox's list of apparatus icons from a small catalogue, drives it with simulated
 * touches and checks what it announces. The fixture puts a bench background and a three-tile list
 * on the stage and records ADD_EQUIPMENT_TO_EQUIPMENT_SHELL notes, so a tap or a pull on a tile
 * ends in a note or in none. Touch points are computed from the tiles as laid out, which is why
 * frames run after a list is built and before it is touched. The last test swaps in a list long
 * enough to scroll and watches its scroll position instead of the notes.
 */
#include "../../LabScreenKit.h"

#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"
#include "platform/lang/XML.h"
#include "scene/text/TextField.h"
#include "shell/Locale.h"
#include "shell/base/BaseScale9Image.h"

namespace {

using laboratory::view::equipment_tool::EquipmentIcon;
using laboratory::view::equipment_tool::EquipmentToolNavigationBasic;

// The ids run 10, 9, 2 in the catalogue, and sorted as text they would give 10, 2, 9. Only a
// numeric sort yields Two, Nine, Ten, so neither the file's order nor a string comparison can
// pass.
constexpr const char* kCatalogue = R"(<root><menu>
    <free sortId="10" id="a" icon="ElecLamp" definitionName="pkg::Ten" name="十" ename="Ten"/>
    <free sortId="9" id="b" icon="DryBattery" definitionName="pkg::Nine" name="九" ename="Nine"/>
    <free sortId="2" id="c" icon="ElecResistance" definitionName="pkg::Two" name="二" ename="Two"/>
</menu></root>)";

class EquipmentToolNavigationTest : public labscreentest::LabScreenFixture {
  protected:
    EquipmentToolNavigationTest() {
        addBenchBackground();
        list = makeList();
        notes = record({"ADD_EQUIPMENT_TO_EQUIPMENT_SHELL"});
    }
    // Locale::TYPE is static and outlives the fixture. The language test leaves it at fr_FR, which
    // would blank the labels of whatever test runs next.
    ~EquipmentToolNavigationTest() override { shell::Locale::TYPE = "zh_CN"; }
    std::shared_ptr<EquipmentToolNavigationBasic> makeList() {
        auto made = std::make_shared<EquipmentToolNavigationBasic>(459, 1536);
        made->updateView(platform::lang::XML::parse(kCatalogue)->child("menu")->child("free"));
        made->setX(1574 + 7.5);
        made->setY(120);
        under->addChild(made);
        // The tiles need frames on the stage to get their places; the tests read icon positions
        // straight after construction.
        frames(2);
        return made;
    }
    // The stage point at the middle of an icon's picture.
    platform::geom::Point iconCentre(const EquipmentIcon& tile) {
        return stagePoint(*tile.icon, tile.icon->width() / 2, tile.icon->height() / 2);
    }
    std::shared_ptr<EquipmentToolNavigationBasic> list;
    std::shared_ptr<labscreentest::Notes> notes;
};

TEST_F(EquipmentToolNavigationTest, IconsFollowTheNumericSortIdWithTheLabelOfTheLanguage) {
    struct Case {
        const char* type;
        std::vector<std::string> labels;
        double size;
    };
    // A language that is neither of the two known ones is no error: the labels come out empty, at
    // the Chinese size of 25.
    for (const Case& c : {Case{"zh_CN", {"二", "九", "十"}, 25}, Case{"en_US", {"Two", "Nine", "Ten"}, 20},
                          Case{"fr_FR", {"", "", ""}, 25}}) {
        shell::Locale::TYPE = c.type;
        // The tiles already exist with the old language's labels, so the list has to be told to
        // fill itself again after TYPE changes.
        list->loginView();
        frames();
        ASSERT_EQ(list->equipmentIconVector.size(), 3u);
        const char* order[] = {"pkg::Two", "pkg::Nine", "pkg::Ten"};
        for (int i = 0; i < 3; ++i) {
            const auto& tile = *list->equipmentIconVector[i];
            EXPECT_EQ(tile.definitionName(), order[i]) << c.type;
            EXPECT_EQ(tile.nameTextField->text(), c.labels[i]) << c.type;
            EXPECT_EQ(tile.nameTextField->fontSize(), c.size) << c.type;
            EXPECT_EQ(tile.bg->width(), 206);
            EXPECT_FALSE(tile.icon->touchable());
        }
        // Rows of tiles 20 apart, 20 from the top.
        EXPECT_EQ(list->equipmentIconVector[0]->y(), 20);
        // The second tile stands in the same row: 206 of tile width and a gap of 20 make 226.
        EXPECT_EQ(list->equipmentIconVector[1]->x() - list->equipmentIconVector[0]->x(), 226);
    }
}

TEST_F(EquipmentToolNavigationTest, ATapAsksForTheApparatusAtTheMiddleOfTheBench) {
    // Index 1 is the second tile after sorting, hence pkg::Nine in the note, though pkg::Nine is
    // also second in the catalogue.
    const auto p = iconCentre(*list->equipmentIconVector[1]);
    press(p.x, p.y);
    release(p.x, p.y);
    // A press and release without a move counts as a tap. The foothold is then the middle of the
    // 2048 by 1536 stage, not the finger's place, and the distance is -1 because nothing was
    // dragged.
    EXPECT_EQ(notes->entries,
              (std::vector<std::string>{"ADD_EQUIPMENT_TO_EQUIPMENT_SHELL definitionName=pkg::Nine "
                                        "footholdGlobalPoint={x:1024,y:768} dragDistance=-1"}));
}

TEST_F(EquipmentToolNavigationTest, PullsAddOnlyWhenTheyStartLeftwardsAndEndLeftOfTheToolbox) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> moves; // offsets from the icon's centre
        bool lifted;
    };
    // The first move long enough to count settles the matter for the whole touch. 14 is too short
    // and 30 is enough; once that move went up or right, going on to 300 left of the start no
    // longer lifts the icon.
    const Case cases[] = {
        {"a move of 14", {{-14, 0}}, false},
        {"first long move straight up", {{0, -30}, {-300, -30}}, false},
        {"first long move to the right", {{30, 0}, {-300, 0}}, false},
        {"first long move leftwards", {{-30, 5}}, true},
    };
    auto& tile = *list->equipmentIconVector[0];
    for (const auto& c : cases) {
        const auto start = iconCentre(tile);
        press(start.x, start.y);
        for (const auto& [dx, dy] : c.moves)
            move(start.x + dx, start.y + dy);
        // A lifted icon is a picture hung on the top layer; one that was not lifted has some other
        // parent or none.
        EXPECT_EQ(tile.dragIcon->parent() == top.get(), c.lifted) << c.what;
        if (c.lifted) {
            // The grab point stays under the finger.
            EXPECT_DOUBLE_EQ(tile.dragIcon->pivotX(), tile.icon->width() / 2) << c.what;
            // The press was at the icon's middle, so the pivot is half the width and the picture's
            // x is simply the finger's x, 30 left of the start.
            EXPECT_DOUBLE_EQ(tile.dragIcon->x(), start.x - 30) << c.what;
            EXPECT_DOUBLE_EQ(tile.dragIcon->y(), start.y + 5) << c.what;
        }
        release(start.x + c.moves.back().first, start.y + c.moves.back().second);
        EXPECT_EQ(tile.dragIcon->parent(), nullptr) << c.what;
    }
    // Two refused pulls ended 300 to the left and still added nothing, since no icon was lifted.
    // The lifted one ended only 30 left of its start, still over the toolbox, and so added nothing
    // either.
    EXPECT_TRUE(notes->entries.empty());

    // Released at 1573 the apparatus lands there; at 1574 (over the toolbox) nothing is added.
    for (double endX : {1573.0, 1574.0}) {
        const auto start = iconCentre(tile);
        press(start.x, start.y);
        move(start.x - 30, start.y);
        move(endX, 500);
        release(endX, 500);
    }
    ASSERT_EQ(notes->entries.size(), 1u);
    // The text is cut before dragDistance, whose value depends on the length of the pull and is
    // not what this test is about.
    EXPECT_EQ(notes->entries[0].substr(0, notes->entries[0].find(" dragDistance")),
              "ADD_EQUIPMENT_TO_EQUIPMENT_SHELL definitionName=pkg::Two footholdGlobalPoint={x:1573,y:500}");
}

// A pull that leaves the list sideways is the apparatus's: the finger's
// vertical motion then scrolls nothing, during the pull or after it, so the
// next pull finds the tiles where they stood. A drag along the list scrolls it.
TEST_F(EquipmentToolNavigationTest, APullOutOfTheListLeavesItWhereItStands) {
    std::string items = "<root><menu>";
    // Fourteen tiles in two columns make seven rows: 20 above, 7 times 206 and 6 gaps of 20 come
    // to 1582, well over the list's height of 700.
    for (int i = 0; i < 14; ++i)
        items += "<free sortId=\"" + std::to_string(i) + "\" icon=\"ElecLamp\" definitionName=\"pkg::K" +
                 std::to_string(i) + "\" name=\"k\" ename=\"k\"/>";
    items += "</menu></root>";
    // The long list takes the same place on the stage, so the fixture's own list has to go first.
    list->removeFromParent();
    auto longList = std::make_shared<EquipmentToolNavigationBasic>(459, 700);
    longList->updateView(platform::lang::XML::parse(items)->child("menu")->child("free"));
    longList->setX(1574 + 7.5);
    longList->setY(120);
    under->addChild(longList);
    frames(2);
    ASSERT_GT(longList->maxVerticalScrollPosition(), 600);
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> moves; // offsets from the touch-down point
        bool scrolls;
    };
    const Case cases[] = {
        {"pulled out diagonally downwards",
         {{-30, 0}, {-80, 40}, {-130, 80}, {-180, 120}, {-230, 160}, {-280, 200}},
         false},
        {"pulled out diagonally upwards", {{-30, 0}, {-80, -60}, {-130, -120}, {-180, -180}}, false},
        {"pulled out and back over the list", {{-30, 0}, {-30, 150}, {-10, 250}, {0, 300}}, false},
        {"dragged along the list", {{0, -30}, {0, -80}, {0, -130}, {0, -180}}, true},
    };
    for (const auto& c : cases) {
        // Starting at 300 leaves room to scroll either way, so an unwanted scroll up or down would
        // show in the position.
        longList->setVerticalScrollPosition(300);
        frames(2);
        const auto start = stagePoint(*longList, 120, 350);
        press(start.x, start.y);
        for (const auto& [dx, dy] : c.moves)
            move(start.x + dx, start.y + dy);
        release(start.x + c.moves.back().first, start.y + c.moves.back().second);
        // Runs on well after the release, so that a list still gliding from the finger's last
        // speed would be caught too.
        frames(60);
        if (c.scrolls)
            EXPECT_GT(longList->verticalScrollPosition(), 300 + 100) << c.what;
        else
            EXPECT_EQ(longList->verticalScrollPosition(), 300) << c.what;
    }
    longList->removeFromParent(true);
}

} // namespace
