/*
 * Checks a text view that drives an inner platform TextField. Most tests set a member on the view
 * and then inspect the field from textField(), which shows what is passed on, what is translated
 * and what the view merely stores. The stage and the view port act together, since "complete" goes
 * out only with a stage and a port that has an area. Events travel the other way, from the field
 * to listeners on the view. After dispose the field is gone, and members that need it throw.
 */
#include "ui/text/StageTextField.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::geom::Rectangle;
using platform::lang::Object;
using platform::lang::Value;
using ui::text::StageTextField;

// Runs `call` and checks that it throws E with `message`.
template <typename E> void expectError(const std::function<void()>& call, const std::string& message) {
    // ADD_FAILURE records the missing error without throwing, so the handler below does not see
    // it. An error of a type other than E is not caught here and leaves the calling test.
    try {
        call();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.message(), message);
    }
}

class StageTextFieldTest : public ::testing::Test {
  protected:
    // Declared before the view, so it is destroyed after it. The view is handed this stage as a
    // raw pointer only.
    std::shared_ptr<platform::display::Stage> nativeStage = std::make_shared<platform::display::Stage>();
    StageTextField view;
    test::ListenerSpy spy;
};

} // namespace

TEST_F(StageTextFieldTest, OnlyAnOwnTrueMultilineOptionMakesAMultilineWrappingField) {
    auto declared = platform::text::TextField::make();
    declared->setMultiline(true); // a class's member, not an own one
    struct Case {
        const char* name;
        Value options;
        bool multiline;
    } cases[] = {
        {"no options", Value::null(), false},
        {"own true", Value(Object::make({{"multiline", Value(true)}})), true},
        {"own truthy string", Value(Object::make({{"multiline", Value("yes")}})), true},
        {"own false", Value(Object::make({{"multiline", Value(false)}})), false},
        {"other members only", Value(Object::make({{"wordWrap", Value(true)}})), false},
        {"declared by a class", Value(declared), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageTextField made(c.options);
        EXPECT_EQ(made.multiline(), c.multiline);
        // Wrapping follows multiline in every case, even in the one whose options name wordWrap
        // itself, where it stays off.
        EXPECT_EQ(made.textField()->wordWrap(), c.multiline);
        EXPECT_EQ(made.textField()->type(), "input");
    }
}

TEST_F(StageTextFieldTest, FormatMembersReachTheWholeTextAndReadBack) {
    EXPECT_EQ(view.fontSize(), 11);
    EXPECT_EQ(view.color(), 0u);
    EXPECT_EQ(view.fontPosture(), "normal");
    EXPECT_EQ(view.fontWeight(), "normal");
    EXPECT_EQ(view.fontFamily(), std::nullopt);
    EXPECT_EQ(view.textAlign(), "start");
    // The text comes first because getTextFormat describes characters that are already there,
    // while defaultTextFormat covers those still to come.
    view.setText("volts");
    const auto& field = *view.textField();

    view.setFontPosture("italic");
    view.setFontWeight("bold");
    view.setFontSize(20);
    view.setColor(0x336699);
    view.setFontFamily("Verdana");
    EXPECT_EQ(view.fontPosture(), "italic");
    EXPECT_EQ(view.fontWeight(), "bold");
    auto format = field.getTextFormat();
    EXPECT_EQ(format->italic, true);
    EXPECT_EQ(format->bold, true);
    EXPECT_EQ(format->size, 20.0);
    EXPECT_EQ(format->color, 0x336699u);
    EXPECT_EQ(format->font, "Verdana");
    EXPECT_EQ(field.defaultTextFormat()->size, 20.0) << "typed text gets the format too";

    // Words the view does not know read back as "normal" and also clear the italic set above, so
    // an unknown word does not leave the earlier style standing.
    view.setFontPosture("oblique");
    view.setFontWeight("heavy");
    EXPECT_EQ(view.fontPosture(), "normal");
    EXPECT_EQ(view.fontWeight(), "normal");
    EXPECT_EQ(field.getTextFormat()->italic, false);

    struct Align {
        const char* set;
        const char* applied;
    };
    // The field knows left and right, not start and end. The view translates on the way in and
    // still reads back the word it was given.
    for (const Align& a : {Align{"end", "right"}, Align{"center", "center"}, Align{"start", "left"}}) {
        view.setTextAlign(a.set);
        EXPECT_EQ(view.textAlign(), a.set);
        EXPECT_EQ(field.getTextFormat()->align, a.applied);
    }
}

TEST_F(StageTextFieldTest, FieldMembersPassThroughAndStoredOnesStayAside) {
    view.setEditable(false);
    EXPECT_EQ(view.textField()->type(), "dynamic");
    EXPECT_FALSE(view.editable());
    view.setDisplayAsPassword(true);
    view.setMaxChars(4);
    view.setRestrict("0-9");
    EXPECT_TRUE(view.textField()->displayAsPassword());
    EXPECT_EQ(view.textField()->maxChars(), 4);
    EXPECT_EQ(view.restrict(), "0-9");

    // Taken after the members that do reach the field. The same number after the five setters
    // below shows that none of them touched it.
    const uint64_t revision = view.textField()->revision();
    view.setAutoCapitalize("word");
    view.setAutoCorrect(true);
    view.setLocale("zh-CN");
    view.setReturnKeyLabel("go");
    view.setSoftKeyboardType("number");
    EXPECT_EQ(view.textField()->revision(), revision);
    EXPECT_EQ(view.locale(), "zh-CN");
    EXPECT_EQ(view.returnKeyLabel(), "go");

    view.setText("abcdefgh");
    // Index 5 lies beyond the four characters of maxChars, so text set from code is expected
    // whole, whatever maxChars and restrict say.
    view.selectRange(2, 5);
    EXPECT_EQ(view.selectionAnchorIndex(), 2);
    EXPECT_EQ(view.selectionActiveIndex(), 5);
}

TEST_F(StageTextFieldTest, TheViewPortPlacesTheFieldAndCompletesOnAStage) {
    view.addEventListener("complete", spy.listener("complete"));
    const Rectangle port(10, 20, 200, 30);
    // The port is set before the stage: the field takes its place and size at once, while the
    // event waits until setStage supplies the missing half.
    view.setViewPort(&port);
    EXPECT_EQ(spy.count("complete"), 0u) << "not on a stage yet";
    const auto& field = *view.textField();
    EXPECT_EQ(field.x(), 10);
    EXPECT_EQ(field.y(), 20);
    EXPECT_EQ(field.width(), 200);
    EXPECT_EQ(field.height(), 30);

    view.setStage(nativeStage.get());
    EXPECT_EQ(field.parent(), nativeStage.get());
    EXPECT_EQ(spy.count("complete"), 1u);
    view.setViewPort(&port);
    EXPECT_EQ(spy.count("complete"), 2u) << "at every valid assignment on a stage";

    const Rectangle empty(10, 20, 0, 30);
    // A zero width is accepted and stored, it just sends no event. Only negative sizes and null
    // are refused below.
    view.setViewPort(&empty);
    EXPECT_EQ(spy.count("complete"), 2u) << "an empty view port does not complete";

    for (const Rectangle& bad : {Rectangle(1, 2, -1, 30), Rectangle(1, 2, 30, -1)})
        expectError<platform::lang::RangeError>([&] { view.setViewPort(&bad); },
                                                "The Rectangle value is not valid.");
    expectError<platform::lang::RangeError>([&] { view.setViewPort(nullptr); },
                                            "The Rectangle value is not valid.");
    EXPECT_EQ(field.x(), 10) << "a refused rectangle leaves the field where it was";
    // The width 0 comes from the last accepted rectangle, so a refused one must be rejected before
    // anything is stored.
    EXPECT_EQ(view.viewPort().width, 0);
}

TEST_F(StageTextFieldTest, FieldEventsReachItsListenersAndAPreventedKeyStaysPrevented) {
    // The temporary rectangle dies at the end of this statement, so the view must not hold on to
    // the pointer.
    view.setViewPort(std::make_unique<Rectangle>(0, 0, 100, 20).get());
    view.setStage(nativeStage.get());
    std::vector<uint32_t> codes;
    view.addEventListener("keyDown", platform::lang::Function::fromLambda([&](const Value& e) {
                              auto key = e.asNative<platform::events::KeyboardEvent>();
                              codes.push_back(key->keyCode());
                              key->preventDefault();
                          }));
    view.addEventListener("focusIn", spy.listener("focusIn"));
    view.addEventListener("focusOut", spy.listener("focusOut"));
    // The third argument makes the event cancelable, without which preventDefault in the listener
    // would have no effect.
    auto key = std::make_shared<platform::events::KeyboardEvent>("keyDown", true, true, 13, 13);
    view.textField()->dispatchEvent(key);
    EXPECT_EQ(codes, std::vector<uint32_t>{13});
    // The listener sits on the view, but the field reads the event it dispatched itself, so the
    // refusal has to arrive on that very object.
    EXPECT_TRUE(key->isDefaultPrevented()) << "the field must not act on a key its listeners refused";

    view.assignFocus();
    EXPECT_EQ(nativeStage->focus(), view.textField());
    // Leaving the stage gives up the focus and sends focusOut, which is why the spy holds exactly
    // one pair of tags.
    view.setStage(nullptr);
    EXPECT_EQ(nativeStage->focus(), nullptr) << "a field off the stage keeps no keyboard";
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"focusIn", "focusOut"}));
    view.assignFocus();
    EXPECT_EQ(nativeStage->focus(), nullptr) << "no focus without a parent";
}

TEST_F(StageTextFieldTest, DrawsOnlyIntoABitmapOfTheViewPortsSize) {
    view.setFontSize(16);
    view.setText("WWW");
    // The x of 30 matters at the end: ink starting left of 10 cannot have been drawn with the
    // port's offset applied.
    const Rectangle port(30, 5, 60, 24);
    view.setViewPort(&port);
    expectError<platform::lang::Error>([&] { view.drawViewPortToBitmapData(nullptr); },
                                       "The bitmap is null.");
    const char* sizeError = "The bitmap's width or height is different from view port's width or height.";
    // 120 by 48 is exactly twice the port, so a bitmap with the right proportions is still refused
    // when its size differs.
    expectError<platform::lang::ArgumentError>(
        [&] { view.drawViewPortToBitmapData(std::make_shared<platform::display::BitmapData>(120, 48)); },
        sizeError);
    // The sizes are compared without rounding: 60 is not 60.5, so a bitmap of whole pixels cannot
    // fit this port.
    const Rectangle fractional(30, 5, 60.5, 24);
    view.setViewPort(&fractional);
    expectError<platform::lang::ArgumentError>(
        [&] { view.drawViewPortToBitmapData(std::make_shared<platform::display::BitmapData>(60, 24)); },
        sizeError);

    // The fractional port is still in force, so the matching one has to return before a drawing
    // can succeed.
    view.setViewPort(&port);
    // The bitmap starts fully transparent. The search below looks for pixels whose alpha is not 0,
    // so its bounds enclose just what was drawn.
    auto bitmap = std::make_shared<platform::display::BitmapData>(60, 24, true, 0);
    view.drawViewPortToBitmapData(bitmap);
    // Drawn at the field's own coordinates, not at its place on the stage.
    EXPECT_NE(bitmap->getColorBoundsRect(0xFF000000, 0, false).width, 0);
    EXPECT_LT(bitmap->getColorBoundsRect(0xFF000000, 0, false).x, 10);
}

TEST_F(StageTextFieldTest, ADisposedViewLeavesTheStageAndRefusesFieldMembers) {
    view.setStage(nativeStage.get());
    // Held here because textField() gives null after dispose, and the test still needs to see that
    // the field lost its parent.
    auto field = view.textField();
    view.dispose();
    EXPECT_EQ(field->parent(), nullptr);
    EXPECT_EQ(view.textField(), nullptr);
    // A second dispose must pass without an error, unlike the uses listed below.
    view.dispose();
    const std::string message = StageTextField::DISPOSED_ERROR;
    // Getters, setters and actions are mixed on purpose: each one needs the field, and all must
    // fail with the same error type and message.
    const std::vector<std::function<void()>> uses = {
        [&] { view.setText("x"); },
        [&] { (void)view.text(); },
        [&] { view.setFontSize(12); },
        [&] { (void)view.color(); },
        [&] { view.setTextAlign("end"); },
        [&] { view.selectRange(0, 1); },
        [&] { view.assignFocus(); },
        [&] { view.setStage(nativeStage.get()); },
        [&] { view.setVisible(true); },
        [&] { view.setViewPort(std::make_unique<Rectangle>(0, 0, 1, 1).get()); },
    };
    for (const auto& use : uses)
        expectError<platform::lang::IllegalOperationError>(use, message);
    view.setLocale("en-GB");
    EXPECT_EQ(view.locale(), "en-GB") << "stored members reach no field";
}
