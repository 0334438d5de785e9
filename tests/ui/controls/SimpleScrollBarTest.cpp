/*
 * Checks how a vertical scroll bar turns its value, page and range into a thumb, and how touches
 * on the track and on the thumb turn back into values. The fixture's 400-unit track stands for a
 * range of 1000 with a page of 200, which gives an 80-unit thumb and 320 units of travel. Frames
 * must run between a change of property and a look at the thumb, and before the first touch.
 */
#include "ui/controls/SimpleScrollBar.h"

#include "ui/controls/Button.h"
#include "ui/controls/ScrollTestKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using ui::controls::SimpleScrollBar;

class SimpleScrollBarTest : public testing::Test {
  protected:
    SimpleScrollBarTest() {
        bar = std::make_shared<SimpleScrollBar>();
        bar->setThumbFactory(platform::lang::Function::make(0, [](auto) {
            auto thumb = std::make_shared<ui::controls::Button>();
            thumb->setDefaultSkin(ui_test::box(10, 10));
            return platform::lang::Value(thumb);
        }));
        bar->setDirection("vertical");
        bar->setSize(10, 400);
        bar->setMaximum(1000);
        bar->setPage(200);
        scene.stage().addChild(bar);
        bar->addEventListener("change", spy.listener("change"));
        bar->addEventListener("beginInteraction", spy.listener("beginInteraction"));
        bar->addEventListener("endInteraction", spy.listener("endInteraction"));
    }
    const ui::controls::Button& thumb() const { return *bar->thumbButton(); }

    ui_test::ScrollScene scene;
    std::shared_ptr<SimpleScrollBar> bar;
    test::ListenerSpy spy;
};

TEST_F(SimpleScrollBarTest, TheThumbShowsThePageAndShrinksPastEitherEnd) {
    struct Case {
        double value, length, y;
    };
    // The value 500 puts the thumb at 500 / 1000 * 320 = 160. A value 100 outside the range takes
    // 100 / 1000 * 400 = 40 units off the thumb, which stays against its end of the track: 400 -
    // 40 = 360.
    for (const Case c : {Case{500, 80, 160}, Case{1000, 80, 320}, Case{-100, 40, 0}, Case{1100, 40, 360}}) {
        bar->setValue(c.value);
        scene.frame();
        EXPECT_EQ(thumb().height(), c.length) << c.value;
        EXPECT_EQ(thumb().y(), c.y) << c.value;
    }
    bar->setPage(0);
    scene.frame();
    EXPECT_EQ(thumb().height(), 400);
    bar->setMaximum(0);
    scene.frame();
    EXPECT_FALSE(thumb().visible());
    EXPECT_FALSE(thumb().isEnabled());
}

TEST_F(SimpleScrollBarTest, ATrackPressPagesTowardsThePointAndRepeats) {
    scene.frame();
    scene.input(0, "began", 5, 224); // the value 700 with an 80-unit thumb
    EXPECT_EQ(bar->value(), 200);
    std::vector<double> values;
    for (int i = 0; i < 30; ++i) {
        scene.frame();
        // Records changes of value only, so the expectation does not depend on how many frames lie
        // between two repeats. The last step is cut from 200 to 100 to stop at the pressed point.
        if (values.empty() || values.back() != bar->value()) values.push_back(bar->value());
    }
    EXPECT_THAT(values, ElementsAre(200, 400, 600, 700));
    scene.input(0, "ended", 5, 224);
    EXPECT_EQ(spy.count("beginInteraction"), 0u);
}

TEST_F(SimpleScrollBarTest, DraggingTheThumbRoundsToTheStepExceptAtTheEnds) {
    bar->setStep(25);
    bar->liveDragging = false;
    scene.frame();
    scene.input(0, "began", 5, 10);
    scene.input(0, "moved", 5, 10 + 99.84); // 312 of 1000 over a travel of 320
    // 312 / 25 is 12.48, which rounds to 12 steps. The value follows the finger at once; without
    // live dragging, only the change event waits for the release.
    EXPECT_EQ(bar->value(), 300);
    scene.input(0, "moved", 5, 500);
    EXPECT_EQ(bar->value(), 1000);
    scene.input(0, "ended", 5, 500);
    EXPECT_THAT(spy.tags(), ElementsAre("beginInteraction", "change", "endInteraction"));
}

} // namespace
