// The text input's behaviour on each real editor behind ITextEditor: the
// platform text field editor the forms use, and the native-view editor that
// every input without a factory of its own gets.
#include "ui/controls/TextInput.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/Function.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "support/ListenerSpy.h"
#include "ui/UiTestKit.h"
#include "ui/controls/text/StageTextTextEditor.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/core/ITextRenderer.h"
#include "ui/events/UIEventType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::lang::Function;
using platform::lang::Value;
using scene::events::TouchPhase;
using ui::controls::TextInput;
using ui::controls::text::StageTextTextEditor;
using ui::controls::text::TextFieldTextEditor;

enum class Editor { TextField, NativeView };

// Google Test appends this to the test names and accepts only letters, digits and underscores
// there.
std::string editorName(const testing::TestParamInfo<Editor>& info) {
    return info.param == Editor::TextField ? "TextFieldTextEditor" : "DefaultNativeViewEditor";
}

// Runs every test once per editor. The input covers x from 10 to 170 and y from 10 to 40 on the
// stage, which is where the touches of the tests have to land.
class TextInputOnEditorsTest : public testing::TestWithParam<Editor> {
  protected:
    TextInputOnEditorsTest() {
        // The native-view editor is the default: that input gets no factory.
        if (GetParam() == Editor::TextField)
            input->setTextEditorFactory(Function::make(0, [](auto) {
                auto editor = std::make_shared<TextFieldTextEditor>();
                editor->setTextFormat(
                    std::make_shared<platform::text::TextFormat>("Verdana", 12.0, 0x000000));
                return Value(editor);
            }));
        input->setPrompt("hint");
        input->setSize(160, 30);
        input->setX(10);
        input->setY(10);
    }

    // The platform field that edits the text, whichever editor holds it.
    platform::text::TextField* field() const {
        // Asks for the concrete editor type, since the two reach their platform field by different
        // ways. The result is null while there is no editor, or no native view behind it, so tests
        // let some frames pass before they use it.
        if (auto editor = std::dynamic_pointer_cast<TextFieldTextEditor>(input->textEditor()))
            return editor->textField().get();
        if (auto editor = std::dynamic_pointer_cast<StageTextTextEditor>(input->textEditor()))
            return editor->stageText() ? editor->stageText()->textField().get() : nullptr;
        return nullptr;
    }
    // The native-view editor takes the focus when the touch ends, the text field editor already
    // when it begins.
    bool focusOnEnded() const { return GetParam() == Editor::NativeView; }
    // A few frames: validations, the views' completion, snapshots and placement.
    void settle() const {
        for (int i = 0; i < 3; ++i)
            scene.recording.driver->nextFrame();
    }
    void touch(int id, std::string_view phase, double x, double y) const {
        auto& touches = *scene.recording.driver->touchProcessor();
        touches.enqueue(id, phase, x, y);
        // Delivers the queued touch right away, without running a whole frame, so a test can look
        // at the focus between two phases.
        touches.advanceTime(1.0 / 60);
    }
    void key(uint32_t code) const {
        // Sent straight to the field, not through the stage's focus, so the field must already
        // exist.
        field()->dispatchEvent(
            std::make_shared<platform::events::KeyboardEvent>("keyDown", true, true, code, code));
    }

    // Declared before the input, so the scene is destroyed after the fixture has released its hold
    // on the input.
    ui_test::UiScene scene;
    std::shared_ptr<TextInput> input = std::make_shared<TextInput>();
    test::ListenerSpy spy;
};

} // namespace

TEST_P(TextInputOnEditorsTest, TypingEnterAndFocusReachTheInput) {
    for (const char* type : {"change", "enter", "focusIn", "focusOut"})
        input->addEventListener(type, spy.listener(type));
    // The listeners are already attached, so this write accounts for the first change event in the
    // list below.
    input->setText("ab");
    input->setDisplayAsPassword(true);
    scene.stage().addChild(input);
    // Asked for before a single frame has run; the focus must still be there once the editor is in
    // place.
    input->setFocus();
    settle();
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(GetParam() == Editor::NativeView,
              std::dynamic_pointer_cast<StageTextTextEditor>(input->textEditor()) != nullptr);
    EXPECT_TRUE(input->hasFocus());
    EXPECT_EQ(input->currentState(), "focused");
    EXPECT_EQ(field()->text(), "ab");
    EXPECT_TRUE(field()->displayAsPassword());
    EXPECT_EQ(scene.recording.driver->nativeStage()->focus().get(), field());

    // Puts the caret behind "ab", so that the typed letter gives "abc".
    field()->setSelection(2, 2);
    field()->typeText("c");
    EXPECT_EQ(input->text(), "abc");
    key(13);
    EXPECT_TRUE(input->hasFocus()) << "Enter keeps the focus";
    input->clearFocus();
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"change", "focusIn", "change", "enter", "focusOut"}));
    EXPECT_EQ(input->currentState(), "enabled");
    settle();
    // The prompt stays hidden after the focus is lost, because the input still holds text.
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::core::UIControl>(input->promptTextRenderer())->visible());

    input->setText("from code");
    settle();
    EXPECT_EQ(field()->text(), "from code");
    EXPECT_EQ(spy.count("change"), 3u) << "the input's own write is not fed back";
}

TEST_P(TextInputOnEditorsTest, ATouchFocusesAtThePhaseTheEditorAsksAndPlacesTheCaret) {
    input->setText("caret");
    scene.stage().addChild(input);
    settle();
    // Still inside the input, but beyond the five letters of "caret", so the caret is expected at
    // index 5.
    touch(1, TouchPhase::BEGAN, 160, 25); // right of the text
    EXPECT_EQ(input->hasFocus(), !focusOnEnded());
    touch(1, TouchPhase::ENDED, 160, 25);
    EXPECT_TRUE(input->hasFocus());
    settle();
    EXPECT_EQ(field()->selectionBeginIndex(), 5);
    EXPECT_EQ(field()->selectionEndIndex(), 5);

    scene.stage().removeChild(input.get());
    EXPECT_FALSE(input->hasFocus()) << "leaving the stage takes the focus";
    // The platform stage must let go of the field as well, or keys would still reach an input that
    // is no longer shown.
    EXPECT_NE(scene.recording.driver->nativeStage()->focus().get(), field());
}

TEST_P(TextInputOnEditorsTest, ADisabledOrHiddenInputHasNoFocus) {
    input->setIsEnabled(false);
    scene.stage().addChild(input);
    settle();
    touch(1, TouchPhase::BEGAN, 40, 25);
    touch(1, TouchPhase::ENDED, 40, 25);
    EXPECT_FALSE(input->hasFocus());
    // The disabled state reaches the editor too, and neither phase of the touch may give the input
    // the focus.
    EXPECT_FALSE(input->textEditor()->isEnabled());

    input->setIsEnabled(true);
    input->setFocus();
    settle();
    ASSERT_TRUE(input->hasFocus());
    input->setVisible(false);
    // Hiding takes the focus at once; no frame runs between the two lines.
    EXPECT_FALSE(input->hasFocus());
    EXPECT_NE(scene.recording.driver->nativeStage()->focus().get(), field());
}

TEST_P(TextInputOnEditorsTest, ASelectionAskedEarlyReachesTheField) {
    input->setText("selection");
    input->selectRange(2, 6);
    // The input answers from the requested range before it has been on the stage, and the field
    // receives 2 to 6, the letters "lect", once the frames have run.
    EXPECT_EQ(input->selectionBeginIndex(), 2);
    scene.stage().addChild(input);
    settle();
    EXPECT_EQ(field()->selectionBeginIndex(), 2);
    EXPECT_EQ(field()->selectionEndIndex(), 6);
    EXPECT_EQ(input->selectionEndIndex(), 6);
}

// Creates both variants of the tests above, with editorName telling them apart in the results.
INSTANTIATE_TEST_SUITE_P(Editors, TextInputOnEditorsTest,
                         testing::Values(Editor::TextField, Editor::NativeView), editorName);
