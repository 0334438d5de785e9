/*
 * Checks how the toolbox at the right edge lays itself out, slides out and back, and switches
 * between its two lists. The hide button, the tabs and swipes all work on one flag, which turns as
 * soon as a slide is asked for, while the toolbox's position follows with the tween. The tests
 * therefore read the flag at once and wait before reading positions. The swipe cases share one
 * toolbox, so each starts from the state the one before it left.
 */
#include "../../LabScreenKit.h"

#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationSenior.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "model/proxy/ConfigProxy.h"
#include "platform/geom/Rectangle.h"
#include "scene/text/TextField.h"
#include "shell/Locale.h"
#include "ui/data/ListCollection.h"
#include "ui/display/Scale9Image.h"
#include "ui/textures/Scale9Textures.h"

#include <set>

namespace {

using laboratory::view::equipment_tool::EquipmentToolView;

// The toolbox as the laboratory screen holds it: a screen clipped to the
// stage with its invisible backdrop, an apparatus on the bench, and the
// toolbox at the right edge drawn at the screen's height.
class EquipmentToolViewTest : public labscreentest::LabScreenFixture {
  protected:
    // The order of adding is the order of drawing: backdrop, apparatus, then the toolbox above
    // both. The tabs are given their data only once the toolbox is on the stage, and two frames
    // then build and place them before a test looks.
    EquipmentToolViewTest() {
        screen = std::make_shared<scene::display::Sprite>();
        auto backdrop = std::make_shared<scene::display::Quad>(2048, 1536, 0xFFFFFF);
        backdrop->setAlpha(0);
        screen->addChild(backdrop);
        apparatus = std::make_shared<scene::display::Quad>(100, 100, 0x336699);
        apparatus->setX(1000);
        apparatus->setY(700);
        screen->addChild(apparatus);
        toolbox = EquipmentToolView::create();
        toolbox->setY(0);
        toolbox->setHeight(1536);
        toolbox->setX(1574);
        screen->addChild(toolbox);
        // Slid out, the toolbox stands at 2048, just past this clip. Its hide button hangs 37 to
        // the left of it and so stays within reach at 2011.
        const platform::geom::Rectangle clip(0, 0, 2048, 1536);
        screen->setClipRect(&clip);
        under->addChild(screen);
        model::proxy::ConfigProxy config;
        toolbox->tabBar->setDataProvider(config.getEquipmentToolTabBarCollection());
        frames(2);
    }
    // Tells where the toolbox is heading, not where it is: the value changes when a slide starts,
    // before x has moved.
    bool in() const { return toolbox->equipmentToolViewDragDropControl->toolScrollContainerIsShow; }
    // The hide button's pictures: its skin and the icon shown while selected and up.
    std::pair<scene::textures::Texture*, scene::textures::Texture*> hidePictures() const {
        // Textures are compared by address, so a match means the very same atlas picture and not
        // merely one of equal size.
        return {textureOf(toolbox->hideButton->defaultSkin()),
                textureOf(toolbox->hideButton->selectedUpIcon())};
    }
    // State 1 is the toolbox in view, with different pictures for skin and icon; any other number
    // stands for out of view, where both are the same picture.
    std::pair<scene::textures::Texture*, scene::textures::Texture*> statePictures(int num) const {
        if (num == 1)
            return {atlas1("equipment_tool_view_down(right)").get(),
                    atlas1("equipment_tool_view_up(right)").get()};
        return {atlas1("equipment_tool_view_up(left)").get(), atlas1("equipment_tool_view_up(left)").get()};
    }

    std::shared_ptr<scene::display::Sprite> screen;
    std::shared_ptr<scene::display::Quad> apparatus;
    std::shared_ptr<EquipmentToolView> toolbox;
};

TEST_F(EquipmentToolViewTest, TwoTabsOverTwoListsOfWhichTheBasicOneIsInView) {
    EXPECT_EQ(toolbox->getChildAt(0)->name(), EquipmentToolView::BG_NAME);
    // The toolbox's content is 120 taller than the stage, so setting its height to 1536 shrinks
    // 1656 units to fit, a scale of about 0.93.
    EXPECT_DOUBLE_EQ(toolbox->scaleY(), 1536.0 / (1536 + 120));
    ASSERT_EQ(toolbox->tabBar->activeTabs().size(), 2u);
    const char* skins[][2] = {{"equipment_tool_button_down1", "equipment_tool_button_up1"},
                              {"equipment_tool_button_down2", "equipment_tool_button_up2"}};
    for (int i = 0; i < 2; ++i) {
        const auto& tab = toolbox->tabBar->activeTabs()[i];
        EXPECT_EQ(tab->defaultSkin()->width(), 237);
        EXPECT_EQ(tab->defaultSkin()->height(), atlas1(skins[i][0])->height());
        EXPECT_EQ(tab->label().value_or(""), toolbox->getLocaleString(i == 0 ? "tab_basic" : "tab_senior"));
    }
    // The head takes its height from the second tab's picture, and the tab bar is made to match
    // it.
    EXPECT_EQ(toolbox->headHeight, atlas1("equipment_tool_button_down2")->height());
    EXPECT_EQ(toolbox->tabBar->height(), toolbox->headHeight);
    EXPECT_EQ(toolbox->equipmentToolNavigationBasic->height(), 1536);
    EXPECT_EQ(toolbox->equipmentToolNavigationSenior->height(), 1536 - 125);
    EXPECT_DOUBLE_EQ(toolbox->equipmentToolNavigationBasic->x(), 7.5);
    // 474 is the toolbox's visible width, 2048 less 1574. The senior list thus waits exactly at
    // the stage's right edge, out of sight until its tab brings it in.
    EXPECT_DOUBLE_EQ(toolbox->equipmentToolNavigationSenior->x(), 474);
    EXPECT_EQ(hidePictures(), statePictures(1));
    EXPECT_EQ(toolbox->hideButton->x(), -20);
}

TEST_F(EquipmentToolViewTest, ATabBeyondTheSecondLooksLikeTheSecond) {
    auto items = platform::lang::Array::make();
    for (const char* label : {"one", "two", "three"})
        items->push(
            platform::lang::Value(platform::lang::Object::make({{"label", platform::lang::Value(label)}})));
    // Replaces the two real tabs by three, to reach an index for which no picture of its own is
    // expected.
    toolbox->tabBar->setDataProvider(
        std::make_shared<ui::data::ListCollection>(platform::lang::Value(items)));
    frames(2);
    ASSERT_EQ(toolbox->tabBar->activeTabs().size(), 3u);
    const auto& third = toolbox->tabBar->activeTabs()[2];
    auto skin = std::dynamic_pointer_cast<ui::display::Scale9Image>(third->defaultSkin());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->textures()->texture(), atlas1("equipment_tool_button_down2"));
}

TEST_F(EquipmentToolViewTest, TheHideButtonSlidesTheToolboxOutAndBack) {
    // The toolbox is driven through its public toggle here, so the test connects the button's
    // change event to it. Without this the tap would only flip the button's selection.
    toolbox->hideButton->addEventListener("change", platform::lang::Function::make(1, [this](auto) {
                                              toolbox->toggleHideButton();
                                              return platform::lang::Value();
                                          }));
    // Kept from before the first slide, because the check after the return compares the button's
    // height on the screen with it.
    const double startY = toolbox->hideButton->y();
    // A point 10 in from the button's left edge lies outside the toolbox itself, since the button
    // begins 20 to the left of it.
    const auto centre = stagePoint(*toolbox->hideButton, 10, toolbox->hideButton->height() / 2);
    press(centre.x, centre.y);
    release(centre.x, centre.y);
    EXPECT_TRUE(toolbox->hideButton->isSelected());
    EXPECT_FALSE(in());
    // Together the two waits make 0.45, longer than the slide; the first stops in the middle of it
    // to see that the pictures have not changed early.
    wait(0.2);
    EXPECT_EQ(hidePictures(), statePictures(1)); // out-state pictures only once the slide ends
    wait(0.25);
    EXPECT_EQ(toolbox->x(), 2048);
    EXPECT_EQ(hidePictures(), statePictures(2));
    EXPECT_EQ(toolbox->hideButton->x(), -37);

    // The button has moved with the toolbox, so its place is measured afresh: 2048 less 37 plus 10
    // gives x 2021, still on the stage.
    const auto back = stagePoint(*toolbox->hideButton, 10, toolbox->hideButton->height() / 2);
    press(back.x, back.y);
    release(back.x, back.y);
    EXPECT_FALSE(toolbox->hideButton->isSelected());
    EXPECT_TRUE(in());
    EXPECT_EQ(hidePictures(), statePictures(1)); // in-state pictures at once
    wait(0.45);
    EXPECT_EQ(toolbox->x(), 1574);
    // Where it stood before the first slide, halfway down the list below the tabs.
    EXPECT_EQ(toolbox->hideButton->y(), startY);
    EXPECT_DOUBLE_EQ(startY, toolbox->hh / 2 - toolbox->hideButton->selectedUpIcon()->height() / 2 +
                                 toolbox->tabBar->height());

    // Asking for the state it has changes nothing, not even the pictures.
    const auto skin = toolbox->hideButton->defaultSkin();
    // The toolbox is already in view here, so the call must return early; setting the pictures
    // again could replace the skin object.
    toolbox->showToolScrollContainer();
    EXPECT_EQ(toolbox->hideButton->defaultSkin(), skin);
}

TEST_F(EquipmentToolViewTest, TabsBringTheirListIntoViewAndTheToolboxIn) {
    auto& basic = *toolbox->equipmentToolNavigationBasic;
    auto& senior = *toolbox->equipmentToolNavigationSenior;
    toolbox->showSeniorNavi();
    EXPECT_DOUBLE_EQ(senior.x(), 474); // tweened while the toolbox is in
    wait(0.35);
    // The lists move as a pair by one toolbox width: the basic one leaves to the left as the
    // senior one arrives from the right.
    EXPECT_DOUBLE_EQ(basic.x(), -474);
    EXPECT_DOUBLE_EQ(senior.x(), 7.5);
    // Called directly and not through the button, since only the toolbox's own state matters for
    // what follows.
    toolbox->toggleHideButton();
    wait(0.45);
    ASSERT_EQ(toolbox->x(), 2048);
    // Out: the lists are placed at once and the toolbox slides in.
    toolbox->showBasicNavi();
    // No wait comes before these checks: with the toolbox out of sight the lists need no tween,
    // and a tween running alongside the slide would fail here.
    EXPECT_DOUBLE_EQ(basic.x(), 7.5);
    EXPECT_DOUBLE_EQ(senior.x(), 474);
    EXPECT_TRUE(in());
    wait(0.45);
    EXPECT_EQ(toolbox->x(), 1574);
}

// Each step is one touch event and the state expected right after it, so a case shows at which
// event the toolbox reacts and not only how it ends.
TEST_F(EquipmentToolViewTest, SwipesAcrossTheBandMoveTheToolboxByAngleAndStartPoint) {
    struct Step {
        const char* phase;
        double x, y;
        bool inAfter;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the diagonal case the first move goes 160 across and 160 down, 45 degrees, and is
    // refused. The next is measured from there: 140 across and 5 down, nearly level, so the
    // toolbox leaves. Measured from the touch's start it would be 300 across and 165 down, about
    // 29 degrees.
    const Case cases[] = {
        {"rightwards from the bench background into the band, then back left in the same touch",
         {{"began", 1400, 800, true},
          {"moved", 1560, 805, false},
          {"moved", 1450, 805, false},
          {"ended", 1450, 805, false}}},
        {"a new touch leftwards brings it back",
         {{"began", 1900, 800, false}, {"moved", 1800, 802, true}, {"ended", 1800, 802, true}}},
        {"a diagonal move only becomes the new reference",
         {{"began", 1400, 800, true},
          {"moved", 1560, 960, true},
          {"moved", 1700, 965, false},
          {"ended", 1700, 965, false}}},
        {"back in", {{"began", 1900, 800, false}, {"moved", 1700, 800, true}, {"ended", 1700, 800, true}}},
        {"left of the band nothing moves",
         {{"began", 1000, 300, true}, {"moved", 1500, 300, true}, {"ended", 1500, 300, true}}},
        {"from an apparatus never",
         {{"began", 1050, 750, true}, {"moved", 1700, 760, true}, {"ended", 1700, 760, true}}},
        {"from a list icon never",
         {{"began", 1700, 400, true}, {"moved", 1900, 402, true}, {"ended", 1900, 402, true}}},
        {"from the toolbox's own background",
         {{"began", 2044, 900, true}, {"moved", 2047, 900, false}, {"ended", 2047, 900, false}}},
    };
    // The order of the cases matters. The first leaves the toolbox out, the second brings it in,
    // the third sends it out and the fourth brings it back; the three refused swipes after that
    // need it in, and so does the last.
    for (const auto& c : cases) {
        for (const auto& step : c.steps) {
            touch(step.phase, step.x, step.y);
            EXPECT_EQ(in(), step.inAfter) << c.what << " at " << step.phase << " " << step.x;
        }
        // Lets the slide finish, so that the next touch meets the toolbox at rest and lands on
        // what its case names.
        wait(0.45);
    }
}

} // namespace

// Every tile of the real catalogue keeps its skin's size, its name inside it,
// so that both lists lay two columns in either language.
TEST_F(EquipmentToolViewTest, TilesOfBothLanguagesKeepTheirSizeInTwoColumns) {
    for (const char* language : {"zh_CN", "en_US"}) {
        shell::Locale::TYPE = language;
        // A new toolbox for each language, so its tiles are built with their names in that
        // language from the start.
        auto box = EquipmentToolView::create();
        box->setHeight(1536);
        screen->addChild(box);
        frames(2);
        // Both lists are cast to their common base because a braced list in a range-for needs
        // elements of one type.
        for (const auto& list :
             {std::static_pointer_cast<laboratory::view::equipment_tool::EquipmentToolNavigationAbstract>(
                  box->equipmentToolNavigationBasic),
              std::static_pointer_cast<laboratory::view::equipment_tool::EquipmentToolNavigationAbstract>(
                  box->equipmentToolNavigationSenior)}) {
            ASSERT_GE(list->equipmentIconVector.size(), 2u) << language;
            // Collects the distinct x positions. Tiles of a column share exactly the same x, so
            // the size of the set is the number of columns.
            std::set<double> columns;
            for (const auto& tile : list->equipmentIconVector) {
                SCOPED_TRACE(std::string(language) + " " + tile->nameTextField->text());
                EXPECT_DOUBLE_EQ(tile->width(), 206);
                EXPECT_DOUBLE_EQ(tile->height(), 206);
                // Measured in the tile's own units, so the toolbox's vertical shrinking does not
                // enter into the comparison with 206.
                const auto name = tile->nameTextField->getBounds(tile.get());
                EXPECT_GE(name.x, 0);
                EXPECT_LE(name.x + name.width, 206);
                EXPECT_LE(name.y + name.height, 206);
                columns.insert(tile->x());
            }
            EXPECT_EQ(columns.size(), 2u) << language;
        }
        box->removeFromParent(true);
    }
    // Puts back the language the other tests expect, as the loop ends on English.
    shell::Locale::TYPE = "zh_CN";
}
