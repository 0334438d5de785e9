/*
 * Checks how a row or column of buttons sets up its layout: alignment for each direction, settings
 * that survive a change of direction, padding and gap setters, and an explicit width. Most tests
 * use a group of three equal buttons from group(), set the direction or sizes, validate, and then
 * read the layout object or the measured size. One test uses a tab bar instead, to check the same
 * setters on another control.
 */
#include "ui/controls/ButtonRow.h"

#include "platform/lang/Array.h"
#include "ui/controls/ButtonGroup.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/controls/TabBar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::lang::Array;
using platform::lang::Function;
using platform::lang::Value;
using ui::controls::Button;
using ui::controls::ButtonGroup;

// A group of three 40 by 20 buttons without labels.
std::shared_ptr<ButtonGroup> group() {
    // With the label renderer off, only the skin gives a button its size, so a row measures 120 by
    // 20 and a column 40 by 60.
    auto made = std::make_shared<ButtonGroup>();
    made->setButtonFactory(Function::make(0, [](auto) {
        auto button = std::make_shared<Button>();
        button->setHasLabelTextRenderer(false);
        button->setDefaultSkin(ui_test::box(40, 20));
        return Value(button);
    }));
    made->setDataProvider(
        std::make_shared<ui::data::ListCollection>(Value(Array::make({Value("a"), Value("b"), Value("c")}))));
    return made;
}

TEST(ButtonRow, JustifyAlongTheMainAxisIsItsStartAndAnUnknownDirectionIsARow) {
    // The flag says whether a column is expected; the last two strings are the expected horizontal
    // and vertical alignment.
    struct Case {
        const char* direction;
        bool vertical;
        const char* horizontal;
        const char* vertical_;
    };
    // Justify is kept only across the main axis. Along it, the layout falls back to the start:
    // "left" for a row, "top" for a column. The unknown "sideways" must give the same result as
    // "horizontal".
    for (const Case& c :
         {Case{"horizontal", false, "left", "justify"}, Case{"sideways", false, "left", "justify"},
          Case{"vertical", true, "justify", "top"}}) {
        SCOPED_TRACE(c.direction);
        auto made = group();
        made->setDirection(c.direction);
        made->validate();
        // Exactly one of the two layouts may exist. These checks stop the test on failure because
        // the matching pointer is dereferenced next.
        ASSERT_EQ(made->verticalLayout() != nullptr, c.vertical);
        ASSERT_EQ(made->horizontalLayout() == nullptr, c.vertical);
        const auto& layout = c.vertical
                                 ? static_cast<const ui::layout::LinearLayout&>(*made->verticalLayout())
                                 : static_cast<const ui::layout::LinearLayout&>(*made->horizontalLayout());
        EXPECT_EQ(layout.horizontalAlign(), c.horizontal);
        EXPECT_EQ(layout.verticalAlign(), c.vertical_);
        EXPECT_FALSE(layout.useVirtualLayout());
        EXPECT_EQ(made->width(), c.vertical ? 40 : 120);
        EXPECT_EQ(made->height(), c.vertical ? 60 : 20);
    }
}

TEST(ButtonRow, SwitchingDirectionKeepsOneLayoutOfTheMatchingKindWithEverySetting) {
    auto made = group();
    made->setGap(5);
    made->setPadding(10);
    made->validate();
    // The column needs a layout of another kind, so gap and padding must be carried over from the
    // control and not lost with the old layout.
    made->setDirection("vertical");
    made->validate();
    EXPECT_EQ(made->horizontalLayout(), nullptr);
    EXPECT_EQ(made->verticalLayout()->gap(), 5);
    made->setDirection("horizontal");
    made->validate();
    EXPECT_EQ(made->verticalLayout(), nullptr);
    EXPECT_EQ(made->horizontalLayout()->paddingLeft(), 10);
    // 10 + 120 + 10 + 10 = 150: both paddings, three buttons and two gaps, after switching there
    // and back.
    EXPECT_EQ(made->width(), 10 + 40 * 3 + 5 * 2 + 10);
}

TEST(ButtonRow, PaddingReadsTheTopAndNaNGapsAlwaysInvalidate) {
    auto made = std::make_shared<ui::controls::TabBar>();
    made->validate();
    made->setPadding(10);
    EXPECT_EQ(made->paddingLeft(), 10);
    // Only the top changes, yet padding() now gives 4, since it reads the top side alone.
    made->setPaddingTop(4);
    EXPECT_EQ(made->padding(), 4);
    made->validate();
    // The gap is already 0, so storing it again must not cause a new layout.
    made->setGap(0);
    EXPECT_FALSE(made->isInvalid());
    // NaN is not equal even to itself, so a setter that compares old and new values sees a change
    // whatever was stored before.
    made->setFirstGap(std::nan(""));
    EXPECT_TRUE(made->isInvalid("styles"));
}

TEST(ButtonRow, AnExplicitWidthReachesTheLayoutAndStays) {
    auto made = group();
    made->setDirection("horizontal");
    // Left to itself the row would measure 120. The explicit 300 must reach the layout, which
    // shares it among the buttons, and must not be replaced by a measured width.
    made->setWidth(300);
    made->validate();
    EXPECT_EQ(made->width(), 300);
    EXPECT_EQ(made->layoutItems()[2]->x(), 200); // distributed: 100 each
    EXPECT_EQ(made->layoutItems()[2]->width(), 100);
}

} // namespace
