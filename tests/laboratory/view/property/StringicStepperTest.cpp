/*
 * Loads option lists into a stepper on the stage and checks what it shows, how its ring turns and
 * what it reports. A list holds its options followed by the index of the one in use, and that
 * option is shown first. Arrows, taps and drags start a move, and a "change" event with the
 * option's list index comes when the move ends, so the tests run the tweens before they look.
 * Loading another list replaces the options and drops a move under way.
 */
#include "laboratory/view/property/StringicStepper.h"

#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/text/BitmapFont.h"
#include "shell/manager/RManager.h"

namespace labtest {
namespace {

using laboratory::view::property::StringicStepper;
using platform::lang::Array;
using platform::lang::Object;

// Builds n options and then the index in use as the last element: options(3, 1) gives "0V", "1V",
// "2V" and 1. Each option's data is its own index.
Value options(int n, int inUse, const char* prefix = "") {
    auto list = Array::make();
    for (int i = 0; i < n; ++i)
        list->push(Value(Object::make(
            {{"label", std::string(prefix) + std::to_string(i) + "V"}, {"data", Array::make({Value(i)})}})));
    list->push(Value(inUse));
    return Value(list);
}

// Collects the index carried by each "change" in order, so a test can see both which options were
// reported and how often.
class StringicStepperTest : public LabBenchFixture {
  protected:
    StringicStepperTest() {
        loadStartupAssets();
        stepper = std::make_shared<StringicStepper>();
        // The touches near (500, 330) in the tests below depend on this position to land on the
        // strip.
        stepper->setX(400);
        stepper->setY(300);
        driver->stage()->addChild(stepper);
        stepper->addEventListener("change", spy.listener("change", 1, [this](std::span<const Value> args) {
            auto e = args[0].asNative<scene::events::Event>();
            changes.push_back(e->data().asArray()->get(0).toNumber());
        }));
    }
    // Gives each item as text@index, such as "2V@2", in the order of the ring, which shows that
    // the items were turned round without losing their list index.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const auto& item : stepper->items())
            out.push_back(*item->text() + "@" + std::to_string(item->inArrayIndex));
        return out;
    }
    // The position counts from the option that was in use at loading, not from the start of the
    // list: with options(5, 2) the dot at position 0 belongs to "2V".
    double frontAlpha(int position) const {
        return stepper->pageMarket->getChildByName("page_front" + std::to_string(position))->alpha();
    }
    std::shared_ptr<StringicStepper> stepper;
    std::vector<double> changes;
};

TEST_F(StringicStepperTest, TheOptionInUseComesFirstWithItsDotLit) {
    stepper->setDataProvide(options(5, 2));
    EXPECT_EQ(order(), (std::vector<std::string>{"2V@2", "3V@3", "4V@4", "0V@0", "1V@1"}));
    EXPECT_EQ(stepper->itemZvLabel, stepper->items()[0]);
    EXPECT_EQ(frontAlpha(0), 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(frontAlpha(i), 0);
    auto back0 = stepper->pageMarket->getChildByName("0");
    auto back1 = stepper->pageMarket->getChildByName("1");
    EXPECT_EQ(back0->alpha(), 0.5);
    // With five options the gap is 100 / 5 = 20, added to the width of a dot.
    EXPECT_DOUBLE_EQ(back1->x() - back0->x(), back0->width() + 100.0 / 5)
        << "the spacing depends on the count";
}

// next() goes back through the list and prev() goes forward, both round the end: from 0 the steps
// lead to 4, 0 and 1.
TEST_F(StringicStepperTest, ArrowsStepTheRingAndEveryMoveEndsInChange) {
    stepper->setDataProvide(options(5, 0));
    stepper->next(); // the preceding option, from the left
    tweens(400);
    EXPECT_EQ(*stepper->itemZvLabel->text(), "4V");
    EXPECT_EQ(frontAlpha(4), 1);
    EXPECT_EQ(frontAlpha(0), 0) << "the old dot faded during the move";
    stepper->prev();
    tweens(400);
    stepper->prev();
    tweens(400);
    EXPECT_EQ(*stepper->itemZvLabel->text(), "1V");
    EXPECT_EQ(changes, (std::vector<double>{4, 0, 1}));

    // A tap on the strip without moving re-announces the option shown.
    tap(500, 330);
    tweens(400);
    EXPECT_EQ(changes.back(), 1);
    EXPECT_EQ(changes.size(), 4u);

    // Dragging the strip to the left brings in the following option.
    press(500, 330);
    // Dragging in two moves, 120 in all, makes it a drag rather than the tap tested above; from
    // option 1 it ends on 2.
    move(440, 330);
    move(380, 330);
    release(380, 330);
    tweens(400);
    EXPECT_EQ(changes.back(), 2);
}

TEST_F(StringicStepperTest, ALoadDuringAMoveDropsTheOldListsMove) {
    stepper->setDataProvide(options(3, 0, "old"));
    stepper->prev();
    // Stops in the middle of the move, which the other tests give 400 ms to end.
    tweens(100);
    stepper->setDataProvide(options(2, 1, "new"));
    tweens(400);
    EXPECT_TRUE(changes.empty()) << "the replaced carousel's snap reports nothing";
    press(500, 330);
    move(440, 330);
    move(380, 330);
    release(380, 330);
    tweens(400);
    // The new list starts at its option 1, the last of two, so the following one is option 0 round
    // the end.
    EXPECT_EQ(changes, std::vector<double>{0}) << "only the new list moves";
    EXPECT_EQ(*stepper->itemZvLabel->text(), "new0V");
}

TEST_F(StringicStepperTest, NothingHappensBeforeTheFirstLoad) {
    stepper->next();
    stepper->prev();
    tweens(400);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(stepper->itemZvLabel, nullptr);
}

// A damaged file can hold an option list with no option: the stepper then offers
// nothing, not the options of the apparatus loaded before.
TEST_F(StringicStepperTest, AListWithoutOptionsEmptiesTheStepper) {
    // One list has nothing but the index in use, the other value is no list at all. Three good
    // options are loaded before each, so any left over would show up.
    for (const Value& bad : {Value(Array::make({Value(0)})), Value("x")}) {
        stepper->setDataProvide(options(3, 0));
        stepper->setDataProvide(bad);
        EXPECT_TRUE(stepper->items().empty());
        EXPECT_EQ(stepper->itemZvLabel, nullptr);
        stepper->next();
        tweens(400);
        EXPECT_TRUE(changes.empty());
    }
}

// Every option shows whole in the strip, long ones at a smaller size, and the
// dot row stands clear of the text: below it, or above it when turned over.
TEST_F(StringicStepperTest, OptionsShowWholeAndTheDotsStandClearOfThem) {
    auto list = Array::make();
    for (const char* label : {"1.5V", "0.75W,2.5V", "2.5W,3V", "100Ω"})
        list->push(Value(Object::make({{"label", std::string(label)}, {"data", Array::make({Value(1)})}})));
    list->push(Value(0));
    stepper->setDataProvide(Value(list));
    frames(2);
    for (const auto& item : stepper->items()) {
        SCOPED_TRACE(*item->text());
        // Measured at the size the item ended up with, so the text has to fit after shrinking; the
        // next check keeps that size above 20.
        EXPECT_LE(item->lineWidth(*item->text(), item->size()), StringicStepper::WIDTH);
        EXPECT_GT(item->size(), 20);
    }
    EXPECT_EQ(stepper->items()[0]->size(), StringicStepper::TEXT_SIZE); // "1.5V" needs no shrinking
    EXPECT_LT(stepper->items()[1]->size(), StringicStepper::TEXT_SIZE);

    auto font = shell::manager::RManager::getInstance().getBitmapFont("SYSTEM_FONT");
    ASSERT_NE(font, nullptr);
    const auto& item = *stepper->items()[0];
    // The font gives its baseline for its own size, so it is scaled to the size of the text and
    // counted from the item's top.
    const double baseline = item.y() + font->baseline() * StringicStepper::TEXT_SIZE / font->size();
    EXPECT_GE(stepper->pageMarket->y(), baseline);
    // Turned over, the row stands above the text, so now its lower edge is compared with the
    // item's top.
    stepper->direction(false);
    EXPECT_LE(stepper->pageMarket->y() + stepper->pageMarket->height(), item.y());
}

TEST_F(StringicStepperTest, EveryDotStaysInsideTheStrip) {
    for (int n : {2, 5, 6, 7, 9, 12}) {
        stepper->setDataProvide(options(n, 0));
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(std::to_string(i) + " of " + std::to_string(n));
            // The bounds are taken in the stepper's own coordinates, so its place on the stage
            // does not matter and the strip runs from 0 to WIDTH.
            const auto dot = stepper->pageMarket->getChildByName(std::to_string(i))->getBounds(stepper.get());
            EXPECT_GE(dot.x, 0);
            EXPECT_LE(dot.x + dot.width, StringicStepper::WIDTH);
        }
    }
}

} // namespace
} // namespace labtest
