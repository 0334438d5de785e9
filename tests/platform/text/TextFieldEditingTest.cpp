/*
 * Exercises interactive editing of a text field: typing, editing keys, selection, composition,
 * scrolling and the mouse. Each test gets a fresh field that has focus and a spy that counts its
 * change events. Typed text and key events go straight into the field's own methods, and the tests
 * then read back text, caret and selection. All indices count UTF-16 units, so an emoji takes two.
 */
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Keyboard.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

using platform::events::KeyboardEvent;
using platform::text::TextField;
using platform::ui::Keyboard;

namespace {

// A focused input field on a stage of its own; edits come as the runtime's
// input filter hands them over.
class TextFieldEditingTest : public testing::Test {
  protected:
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>();
    std::shared_ptr<TextField> field = TextField::make();
    test::ListenerSpy spy;

    void SetUp() override {
        field->setType("input");
        field->setWidth(200);
        field->setHeight(24);
        stage->addChild(field);
        stage->setFocus(field);
        field->addEventListener(platform::events::Event::CHANGE, spy.listener("change"));
    }

    // Hands the event to the field directly instead of dispatching it through the stage, so no
    // other listener can affect the result.
    void press(uint32_t keyCode, bool shift = false, bool ctrl = false) {
        KeyboardEvent e(KeyboardEvent::KEY_DOWN, true, true, 0, keyCode, 0, ctrl, false, shift);
        field->keyDown(e);
    }
};

} // namespace

TEST_F(TextFieldEditingTest, TypingObeysRestrictAndMaxCharsAndNeverSplitsAPair) {
    field->setRestrict("a-z😀");
    field->setMaxChars(3);
    // B and 1 are outside the restrict set and drop out, while a and b around them are kept. That
    // uses two of the three units allowed.
    field->typeText("aB1b");
    EXPECT_EQ(field->text(), "ab");
    // One unit left: the emoji needs two and is refused whole.
    field->typeText("😀");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(spy.count("change"), 1u);
    // Text set by code is taken as it is and dispatches nothing.
    field->setText("ABCDEF");
    EXPECT_EQ(field->text(), "ABCDEF");
    EXPECT_EQ(spy.count("change"), 1u);
}

TEST_F(TextFieldEditingTest, SelectionIsClampedAndStaysOutsideSurrogatePairs) {
    field->setSelection(1, 1);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 0);
    field->setText("a😀b");
    // The units are a at 0, the emoji at 1 and 2, and b at 3. Index 2 would cut the pair, so the
    // start moves back to 1, and 99 is clamped to the length, 4.
    field->setSelection(2, 99);
    EXPECT_EQ(field->selectionBeginIndex(), 1);
    EXPECT_EQ(field->selectionEndIndex(), 4);
    // With the caret just behind the emoji, one Backspace has to remove both of its units, which
    // leaves the caret at 1.
    field->setSelection(3, 3);
    press(Keyboard::BACKSPACE);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->caretIndex(), 1);
}

TEST_F(TextFieldEditingTest, EditingKeysMoveSelectAndDelete) {
    field->typeText("hello world");
    press(Keyboard::HOME);
    EXPECT_EQ(field->caretIndex(), 0);
    // Shift keeps the anchor at 0 while the caret moves, so two presses select "he". Delete then
    // takes the selection as a whole, leaving 11 - 2 = 9 units.
    press(Keyboard::RIGHT, true);
    press(Keyboard::RIGHT, true);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 2);
    press(Keyboard::DELETE);
    EXPECT_EQ(field->text(), "llo world");
    press(Keyboard::END);
    EXPECT_EQ(field->caretIndex(), 9);
    press(Keyboard::A, false, true);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 9);
    field->typeText("x");
    EXPECT_EQ(field->text(), "x");
    // The three changes are the first typing, the Delete and the typing over the selection. Moving
    // the caret and selecting dispatch none.
    EXPECT_EQ(spy.count("change"), 3u);
}

TEST_F(TextFieldEditingTest, EnterBreaksOnlyMultilineText) {
    field->typeText("ab");
    press(Keyboard::ENTER);
    EXPECT_EQ(field->text(), "ab");
    field->setMultiline(true);
    press(Keyboard::ENTER);
    field->typeText("cd");
    EXPECT_EQ(field->text(), "ab\rcd");
    EXPECT_EQ(field->numLines(), 2);
    // The second line starts at 3, after "ab" and its break, so the caret at 5 is in column 2. Up
    // keeps that column and gives 2; Down returns to 3 + 2 = 5.
    press(Keyboard::UP);
    EXPECT_EQ(field->caretIndex(), 2);
    press(Keyboard::DOWN);
    EXPECT_EQ(field->caretIndex(), 5);
}

TEST_F(TextFieldEditingTest, UnselectableAndDynamicFieldsRefuseWhatTheyForbid) {
    field->setText("abc");
    field->setSelectable(false);
    field->setSelection(3, 3);
    press(Keyboard::LEFT, true);
    // The caret may still move, so the test asks just that the selection is empty, not where it
    // is.
    EXPECT_EQ(field->selectionBeginIndex(), field->selectionEndIndex());
    press(Keyboard::A, false, true);
    EXPECT_EQ(field->selectionBeginIndex(), field->selectionEndIndex());
    field->setType("dynamic");
    field->typeText("x");
    press(Keyboard::BACKSPACE);
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(spy.count("change"), 0u);
}

TEST_F(TextFieldEditingTest, ACompositionStaysOutOfTheTextUntilCommitted) {
    field->setComposition("ni");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->composition(), "ni");
    // Committed text replaces the composition, and the whole exchange counts as one change.
    field->typeText("你");
    EXPECT_EQ(field->text(), "你");
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(spy.count("change"), 1u);
    // Losing focus drops an unfinished composition.
    field->setComposition("hao");
    stage->setFocus(nullptr);
    EXPECT_EQ(field->composition(), "");
}

TEST_F(TextFieldEditingTest, APasswordIsMaskedWhateverItsCharacters) {
    field->setDisplayAsPassword(true);
    field->setText("iii");
    double narrow = field->textWidth();
    field->setText("WWW");
    EXPECT_EQ(field->textWidth(), narrow);
}

TEST_F(TextFieldEditingTest, ScrollFollowsTheCaret) {
    field->setWidth(60);
    field->typeText("a rather long line of text");
    EXPECT_GT(field->scrollH(), 0);
    EXPECT_EQ(field->scrollH(), field->maxScrollH());
    press(Keyboard::HOME);
    EXPECT_EQ(field->scrollH(), 0);

    field->setMultiline(true);
    field->setHeight(24);
    press(Keyboard::END);
    for (int i = 0; i < 4; ++i) {
        press(Keyboard::ENTER);
        field->typeText("x");
    }
    EXPECT_EQ(field->bottomScrollV(), field->numLines());
    EXPECT_GT(field->scrollV(), 1);
}

TEST_F(TextFieldEditingTest, APressPlacesTheCaretAndADoubleClickTakesAWord) {
    field->setText("hello world");
    // Index 6 is the w. A press one pixel inside its right edge is nearer to the end of the
    // letter, so the caret lands behind it, at 7.
    auto right = field->getCharBoundaries(6)->right();
    field->pressAt(right - 1, 10, false, 1);
    EXPECT_EQ(field->caretIndex(), 7);
    field->pressAt(right - 1, 10, false, 2);
    EXPECT_EQ(field->selectionBeginIndex(), 6);
    EXPECT_EQ(field->selectionEndIndex(), 11);
    // The true extends the selection that the double click left instead of starting a new one.
    field->pressAt(0, 10, true, 1);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    // The press far to the right anchors at the end, 11, and the drag past the left edge is
    // clamped to 0.
    field->pressAt(500, 10, false, 1);
    field->dragTo(-5, 10);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 11);
}
