/*
 * Checks the text input against fake editors and prompt renderers with simple, predictable
 * metrics, so no native text field is involved. The fixture's factories build the fakes when a
 * validation asks for them and keep the latest ones, so a test changes the input, calls validate()
 * and then reads what reached the fake. Events are counted through a listener spy, and touches are
 * pushed into the scene's touch processor by hand. The fakes' property tables have to be filled
 * before a property bag can set values on them by name.
 */
#include "ui/controls/TextInput.h"

#include "platform/display/Stage.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/ui/Mouse.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "support/ListenerSpy.h"
#include "ui/UiTestKit.h"
#include "ui/core/IFocusManager.h"
#include "ui/core/IMultilineTextEditor.h"
#include "ui/core/ITextRenderer.h"
#include "ui/events/UIEventType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::geom::Point;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;
using scene::display::Quad;
using scene::events::TouchPhase;
using ui::controls::TextInput;

// Stands for "not set" in the size tables below. NaN is unequal even to itself, so a check has to
// use std::isnan rather than ==.
constexpr double INPUT_NAN = std::numeric_limits<double>::quiet_NaN();

// An editor whose text measures 8 points per character and `lineHeight` high, with
// a chosen baseline; it records what the input asks of it.
class FakeEditor : public ui::core::UIControl, public ui::core::IMultilineTextEditor {
  public:
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("test::FakeEditor", &UIControl::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.property<FakeEditor>("maxChars", &FakeEditor::maxChars, &FakeEditor::setMaxChars);
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::string text() const override { return mText; }
    // Equal text returns before the counter and the event, so an echo of the same value stops
    // here. The new text is stored before CHANGE goes out, because the input reads text() during
    // the dispatch.
    void setText(const std::string& value) override {
        if (mText == value) return;
        mText = value;
        ++textWrites;
        invalidate(INVALIDATION_FLAG_DATA);
        dispatchEventWith(scene::events::Event::CHANGE);
    }
    bool displayAsPassword() const override { return mPassword; }
    void setDisplayAsPassword(bool value) override { mPassword = value; }
    int32_t maxChars() const override { return mMaxChars; }
    void setMaxChars(int32_t value) override { mMaxChars = value; }
    std::optional<std::string> restrict() const override { return mRestrict; }
    void setRestrict(const std::optional<std::string>& value) override { mRestrict = value; }
    bool isEditable() const override { return mEditable; }
    void setIsEditable(bool value) override { mEditable = value; }
    bool setTouchFocusOnEndedPhase() const override { return focusOnEnded; }
    int32_t selectionBeginIndex() const override { return selection.first; }
    int32_t selectionEndIndex() const override { return selection.second; }
    // Each call counts and dispatches, even with the focus already held. The flag is set before
    // the event, so a listener that calls clearFocus() during the dispatch really takes the focus
    // away; the hidden-input test depends on that. A null position is kept as an empty optional.
    void setFocus(const Point* position) override {
        ++focusCalls;
        focusPoint = position ? std::optional<Point>(*position) : std::nullopt;
        hasFocus = true;
        dispatchEventWith(ui::events::UIEventType::FOCUS_IN);
    }
    void clearFocus() override {
        if (!hasFocus) return;
        hasFocus = false;
        dispatchEventWith(ui::events::UIEventType::FOCUS_OUT);
    }
    void selectRange(int32_t begin, int32_t end) override { selection = {begin, end}; }
    // The width follows the length of the string: "abcdef" gives 6 * 8 = 48. An empty text is 0
    // wide but still one lineHeight high.
    Point& measureText(Point& result) override {
        result.x = 8.0 * static_cast<double>(mText.size());
        result.y = lineHeight;
        return result;
    }
    double baseline() const override { return baselineValue; }
    bool multiline() const override { return mMultiline; }
    void setMultiline(bool value) override { mMultiline = value; }

    bool focusOnEnded = false;
    double lineHeight = 20;
    double baselineValue = 12;
    int textWrites = 0;
    int focusCalls = 0;
    bool hasFocus = false;
    std::optional<Point> focusPoint;
    std::pair<int32_t, int32_t> selection{0, 0};

  protected:
    void draw() override {
        Point p;
        measureText(p);
        setSizeInternal(std::isnan(explicitWidth) ? p.x : explicitWidth,
                        std::isnan(explicitHeight) ? lineHeight : explicitHeight, false);
    }

  private:
    std::string mText;
    bool mPassword = false;
    int32_t mMaxChars = 0;
    std::optional<std::string> mRestrict;
    bool mEditable = true;
    bool mMultiline = false;
};

// A prompt renderer measured like the editor, with its own baseline.
class FakeRenderer : public ui::core::UIControl, public ui::core::ITextRenderer {
  public:
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("test::FakeRenderer", &UIControl::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        // Bags reach the field by name through this accessor pair. baseline() returns the same
        // field, so a value from a bag takes part in the input's layout.
        info.property<FakeRenderer>("baselineValue", &FakeRenderer::baselineValueRead,
                                    &FakeRenderer::setBaselineValue);
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::optional<std::string> text() const override { return mText; }
    void setText(std::optional<std::string> value) override {
        mText = std::move(value);
        invalidate(INVALIDATION_FLAG_DATA);
    }
    bool wordWrap() const override { return false; }
    void setWordWrap(bool) override {}
    using ITextRenderer::measureText;
    Point& measureText(Point& result) override {
        // A null prompt measures 0 wide, like an empty one, while text() still reports it as null.
        result.x = 8.0 * static_cast<double>(mText.value_or("").size());
        result.y = 20;
        return result;
    }
    double baseline() const override { return baselineValue; }
    double baselineValueRead() const { return baselineValue; }
    void setBaselineValue(double value) { baselineValue = value; }

    double baselineValue = 12;

  protected:
    void draw() override {
        Point p;
        measureText(p);
        setSizeInternal(std::isnan(explicitWidth) ? p.x : explicitWidth,
                        std::isnan(explicitHeight) ? 20 : explicitHeight, false);
    }

  private:
    std::optional<std::string> mText;
};

// A focus manager that only remembers its focus.
class FakeFocusManager : public ui::core::IFocusManager {
  public:
    bool isEnabled() const override { return true; }
    void setIsEnabled(bool) override {}
    std::shared_ptr<ui::core::UIControl> focus() const override { return mFocus; }
    void setFocus(const std::shared_ptr<ui::core::UIControl>& value) override {
        mFocus = value;
        ++writes;
    }
    scene::display::DisplayObjectContainer* root() const override { return nullptr; }
    int writes = 0;

  private:
    std::shared_ptr<ui::core::UIControl> mFocus;
};

// Opens the input's protected members to the tests.
class OpenTextInput : public TextInput {
  public:
    using TextInput::_focusManager;
    using TextInput::actualHeight;
    using TextInput::actualWidth;
    using TextInput::autoSizeIfNeeded;
    using TextInput::focusInHandler;
    using TextInput::focusOutHandler;
    using TextInput::isInvalid;
};

// The test's classes, filled once, before the first test that uses them.
void registerTextInputTestClasses() {
    // SetUp() runs before each test, but the class tables live as long as the process, so this
    // flag limits the filling to the first call.
    static bool registered = false;
    if (registered) return;
    registered = true;
    FakeEditor::registerClass();
    FakeRenderer::registerClass();
}

// Owns one input with fake factories, and a scene for the tests that need touches. Members are
// destroyed in reverse order, so the fixture lets go of the input before the scene. The factories
// capture the fixture and must not be called after it is gone.
class TextInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerTextInputTestClasses();
        // Runs when the input builds its editor, not here. editorSetup is applied before the
        // editor is handed over, so a test has to assign it before its first validate().
        input->setTextEditorFactory(Function::make(0, [this](auto) {
            lastEditor = std::make_shared<FakeEditor>();
            if (editorSetup) editorSetup(*lastEditor);
            ++editorsMade;
            return Value(lastEditor);
        }));
        input->setPromptFactory(Function::make(0, [this](auto) {
            lastPrompt = std::make_shared<FakeRenderer>();
            return Value(lastPrompt);
        }));
    }
    // lastEditor is null until a factory has run, so a test validates its input before it calls
    // this.
    FakeEditor& editor() const { return *lastEditor; }
    scene::display::Stage& stage() const { return scene.stage(); }
    scene::events::TouchProcessor& touches() const { return *scene.recording.driver->touchProcessor(); }
    // Queues one touch in stage coordinates and advances the processor, so the handlers have run
    // when the call returns.
    void touch(int id, std::string_view phase, double x, double y) {
        touches().enqueue(id, phase, x, y);
        touches().advanceTime(1.0 / 60);
    }

    ui_test::UiScene scene;
    std::shared_ptr<OpenTextInput> input = std::make_shared<OpenTextInput>();
    std::shared_ptr<FakeEditor> lastEditor;
    std::shared_ptr<FakeRenderer> lastPrompt;
    std::function<void(FakeEditor&)> editorSetup;
    int editorsMade = 0;
    test::ListenerSpy spy;
};

TEST_F(TextInputTest, TextFromCodeDispatchesChangeAtOnceAndOnlyForADifferentText) {
    input->addEventListener(scene::events::Event::CHANGE, spy.listener("change"));
    // Null and "" both match the initial empty text, so neither dispatches an event nor marks the
    // data invalid.
    input->setText(std::nullopt);
    input->setText("");
    EXPECT_EQ(spy.count("change"), 0u);
    EXPECT_FALSE(input->isInvalid(TextInput::INVALIDATION_FLAG_DATA));
    input->setText("abc");
    input->setText("abc");
    EXPECT_EQ(spy.count("change"), 1u) << "before the stage, once";
    // Null is turned into "", which differs from "abc" and so brings the second event.
    input->setText(std::nullopt);
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(spy.count("change"), 2u);
}

TEST_F(TextInputTest, TextFollowsTheEditorBothWaysWithoutFeedback) {
    input->setText("abc");
    input->validate();
    EXPECT_EQ(editor().text(), "abc");
    input->addEventListener(scene::events::Event::CHANGE, spy.listener("change"));
    input->setText("xyz");
    // Writing "xyz" makes the fake dispatch its own CHANGE. If the input passed that on, the count
    // would be 2 instead of 1.
    input->validate();
    EXPECT_EQ(editor().text(), "xyz");
    EXPECT_EQ(spy.count("change"), 1u) << "the editor's echo of the write is not fed back";
    editor().setText("typed");
    EXPECT_EQ(input->text(), "typed");
    EXPECT_EQ(spy.count("change"), 2u);
    // textWrites counts accepted changes only and stands at 3 here, for "abc", "xyz" and "typed".
    // It would rise if validation pushed an older text over the typed one.
    const int writes = editor().textWrites;
    input->validate();
    EXPECT_EQ(editor().textWrites, writes) << "the same text is not written back";
}

TEST_F(TextInputTest, StatesFollowEnabledAndFocusAndRefuseUnknownNames) {
    // Builds the editor first, so that setFocus() further down acts at once instead of waiting for
    // a validation.
    input->validate();
    EXPECT_EQ(input->currentState(), "enabled");
    // The inner catch checks the message and rethrows, because EXPECT_THROW checks the type only
    // and needs the exception to reach it.
    EXPECT_THROW(
        {
            try {
                input->setCurrentState("pressed");
            } catch (const platform::lang::ArgumentError& e) {
                EXPECT_STREQ(e.what(), "Invalid state: pressed.");
                throw;
            }
        },
        platform::lang::ArgumentError);
    EXPECT_EQ(input->currentState(), "enabled");
    input->setFocus();
    EXPECT_EQ(input->currentState(), "focused");
    EXPECT_TRUE(input->hasFocus());
    input->clearFocus();
    EXPECT_EQ(input->currentState(), "enabled");
    // The state and the focus permission react at once, while the editor's own flag is read after
    // a validation has passed the change down.
    input->setIsEnabled(false);
    EXPECT_EQ(input->currentState(), "disabled");
    EXPECT_FALSE(input->isFocusEnabled());
    input->validate();
    EXPECT_FALSE(editor().isEnabled());
    input->setIsEnabled(true);
    EXPECT_EQ(input->currentState(), "enabled");
    input->setIsEditable(false);
    EXPECT_FALSE(input->isFocusEnabled());
}

TEST_F(TextInputTest, SelectionErrorsAndPendingSelection) {
    // Nothing is validated yet, so there is no editor, and the input has to check and keep the
    // range itself. The text has 5 characters.
    input->setText("hello");
    struct Case {
        int32_t begin, end;
        const char* message;
    };
    // One case breaks each bound: -1 lies below 0, and 7 lies above the length 5. The begin index
    // is still 0 after each failure, so a refused range leaves nothing behind.
    for (const Case& c : {Case{-1, 2, "Expected start index >= 0. Received -1."},
                          Case{2, 7, "Expected end index <= 5. Received 7."}}) {
        try {
            input->selectRange(c.begin, c.end);
            ADD_FAILURE() << "no error for " << c.begin << ", " << c.end;
        } catch (const platform::lang::RangeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(input->selectionBeginIndex(), 0);
    }
    input->selectRange(1, 5);
    EXPECT_EQ(input->selectionBeginIndex(), 1);
    EXPECT_EQ(input->selectionEndIndex(), 5);
    // The pending range of 1 to 5 outlives the text change. "hey" has 3 characters, so validation
    // lowers the end from 5 to 3 and leaves the begin at 1.
    input->setText("hey");
    input->validate();
    EXPECT_EQ(editor().selection, (std::pair<int32_t, int32_t>{1, 3})) << "the end lowered to the text";
    // With one argument the end equals the begin, which gives a caret at 2 and no selected
    // characters.
    input->selectRange(2);
    EXPECT_EQ(editor().selection, (std::pair<int32_t, int32_t>{2, 2})) << "valid: straight to the editor";
}

TEST_F(TextInputTest, FocusFromCodeWaitsForTheEditorAndIsRefusedWhileHiddenOrTouched) {
    input->addEventListener(ui::events::UIEventType::FOCUS_IN, spy.listener("focusIn"));
    input->addEventListener(ui::events::UIEventType::FOCUS_OUT, spy.listener("focusOut"));
    // No editor exists yet, so the request is remembered and carried out in validate(), once the
    // editor is made.
    input->setFocus();
    EXPECT_TRUE(input->isInvalid());
    input->validate();
    EXPECT_TRUE(editor().hasFocus);
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"focusIn"}));

    input->setVisible(false);
    EXPECT_FALSE(editor().hasFocus) << "hiding takes focus";
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"focusIn", "focusOut"}));
    // Goes around the input's own setFocus(). The input hears the editor's FOCUS_IN and clears the
    // focus within the same call, so the flag is already false on the next line.
    editor().setFocus(nullptr);
    EXPECT_FALSE(editor().hasFocus) << "refused at once while hidden";
    EXPECT_FALSE(input->hasFocus());
}

TEST_F(TextInputTest, ATouchFocusesTheEditorAtThePhaseItAsksFor) {
    for (const bool onEnded : {false, true}) {
        SCOPED_TRACE(onEnded ? "ended phase" : "began phase");
        auto field = std::make_shared<OpenTextInput>();
        field->setTextEditorFactory(Function::make(0, [this, onEnded](auto) {
            lastEditor = std::make_shared<FakeEditor>();
            lastEditor->focusOnEnded = onEnded;
            return Value(lastEditor);
        }));
        // The field covers x 10 to 110 and y 10 to 40 on the stage, so a touch at (30, 20) falls
        // inside it.
        field->setSize(100, 30);
        field->setX(10);
        field->setY(10);
        stage().addChild(field);
        field->validate();

        touch(1, TouchPhase::BEGAN, 30, 20);
        EXPECT_EQ(editor().hasFocus, !onEnded);
        // A touch focusing on the began phase has made one call by now, the other kind none.
        // Either count stays as it was, since this request is dropped while the touch is down.
        field->setFocus();
        EXPECT_EQ(editor().focusCalls, onEnded ? 0 : 1) << "code asks nothing while a touch is held";
        touch(1, TouchPhase::ENDED, 30, 20);
        EXPECT_TRUE(editor().hasFocus);
        ASSERT_TRUE(editor().focusPoint);
        // The point arrives in the editor's own coordinates: stage x 30 minus the field's 10 is
        // 20, less the editor's offset within the field.
        EXPECT_DOUBLE_EQ(editor().focusPoint->x, 30 - 10 - editor().x());
        stage().removeChild(field.get());
        EXPECT_FALSE(editor().hasFocus) << "leaving the stage takes focus";
    }
}

TEST_F(TextInputTest, TouchesGiveNoFocusWhenDisabledOrEndingOutside) {
    // Assigned before validate(), which runs the factory. With focus on the ended phase, the place
    // of release decides, and (300, 200) lies outside the 100 x 30 input at the origin.
    editorSetup = [](FakeEditor& e) { e.focusOnEnded = true; };
    input->setSize(100, 30);
    stage().addChild(input);
    input->validate();
    touch(1, TouchPhase::BEGAN, 10, 10);
    touch(1, TouchPhase::ENDED, 300, 200);
    EXPECT_EQ(editor().focusCalls, 0) << "ended outside";
    // The second touch begins and ends inside, so only the disabled state can hold the focus back.
    input->setIsEnabled(false);
    input->validate();
    touch(2, TouchPhase::BEGAN, 10, 10);
    touch(2, TouchPhase::ENDED, 10, 10);
    EXPECT_EQ(editor().focusCalls, 0) << "disabled";
}

TEST_F(TextInputTest, SkinsChangeWithStateAndAreNeverDisposed) {
    input->validate();
    EXPECT_EQ(input->currentBackground(), nullptr);
    EXPECT_TRUE(std::isnan(input->originalSkinWidth()));

    // The different sizes show where the remembered original size comes from: it is the first
    // skin's 200 x 40, and it stays after the switch to the 50 x 10 one.
    auto enabled = std::make_shared<Quad>(200, 40);
    auto focused = std::make_shared<Quad>(50, 10);
    input->setBackgroundSkin(Value(enabled));
    input->setBackgroundSkinForState(TextInput::STATE_FOCUSED, Value(focused));
    input->validate();
    EXPECT_EQ(input->getChildIndex(enabled.get()), 0);
    input->setFocus();
    input->validate();
    // The skin that went out of use is detached from the input; the pointer held here keeps it for
    // the check at the end.
    EXPECT_EQ(enabled->parent(), nullptr);
    EXPECT_EQ(input->getChildIndex(focused.get()), 0);
    EXPECT_EQ(input->originalSkinWidth(), 200);
    EXPECT_EQ(input->originalSkinHeight(), 40);
    EXPECT_EQ(input->width(), 200);
    EXPECT_EQ(focused->width(), 200) << "later skins are stretched to the control";
    enabled->setWidth(10);
    EXPECT_EQ(enabled->width(), 10) << "the removed skin is still usable";
}

TEST_F(TextInputTest, IconSitsBelowTheEditorAndShiftsTheText) {
    auto icon = std::make_shared<Quad>(16, 16);
    input->setDefaultIcon(Value(icon));
    input->setPrompt("hint");
    input->setPaddingLeft(4);
    input->setPaddingRight(3);
    input->setGap(6);
    input->setSize(200, 40);
    input->validate();
    EXPECT_EQ(input->getChildIndex(icon.get()) + 1,
              input->getChildIndex(&dynamic_cast<FakeEditor&>(editor())));
    // The icon starts at the left padding and is centred in the height: (40 - 16) / 2 = 12. The
    // text starts at 4 + 16 + 6 = 26 and ends at the right padding, so it is 200 - 3 - 26 = 171
    // wide.
    EXPECT_EQ(icon->x(), 4);
    EXPECT_EQ(icon->y(), 12);
    EXPECT_EQ(editor().x(), 26);
    EXPECT_EQ(lastPrompt->x(), 26);
    EXPECT_EQ(editor().width(), 200 - 3 - 26);
    EXPECT_EQ(lastPrompt->width(), 200 - 3 - 26);
}

TEST_F(TextInputTest, MeasuresFromSkinPaddingTypicalTextAndPromptOnly) {
    // Explicit sizes come in pairs, both numbers or both NaN, because the loop tests the width
    // alone. The same holds for the skin's sizes.
    struct Case {
        const char* name;
        double skinWidth, skinHeight; // INPUT_NAN: no skin
        double padding;
        std::optional<std::string> typicalText, prompt;
        double explicitWidth, explicitHeight;
        double width, height;
    };
    const std::string hundred(12, 'x'); // 96 points, plus 4 below
    // A text can push the size beyond the skin's. 13 characters are 104 wide, which makes 114 with
    // a padding of 5 on both sides, and the height is 20 + 10 = 30. The wider of typical text and
    // prompt counts: 48 for "abcdef" against 16 for "ab". The ignored empty typical text leaves
    // the height at the skin's 10 instead of raising it to 20.
    for (const Case& c : {
             Case{"explicit size", 200, 40, 0, "abc", "hint", 70, 25, 70, 25},
             Case{"no skin: INPUT_NAN measures nothing", INPUT_NAN, INPUT_NAN, 5, "abc", "hint", INPUT_NAN,
                  INPUT_NAN, 0, 0},
             Case{"skin only", 200, 40, 0, std::nullopt, std::nullopt, INPUT_NAN, INPUT_NAN, 200, 40},
             Case{"typical text and padding", 10, 10, 5, hundred + "x", std::nullopt, INPUT_NAN, INPUT_NAN,
                  114, 30},
             Case{"prompt wider than typical text", 10, 10, 0, "ab", "abcdef", INPUT_NAN, INPUT_NAN, 48, 20},
             Case{"empty typical text is ignored", 10, 10, 0, "", std::nullopt, INPUT_NAN, INPUT_NAN, 10, 10},
         }) {
        SCOPED_TRACE(c.name);
        auto field = std::make_shared<OpenTextInput>();
        field->setTextEditorFactory(
            Function::make(0, [](auto) { return Value(std::make_shared<FakeEditor>()); }));
        field->setPromptFactory(
            Function::make(0, [](auto) { return Value(std::make_shared<FakeRenderer>()); }));
        if (!std::isnan(c.skinWidth))
            field->setBackgroundSkin(Value(std::make_shared<Quad>(c.skinWidth, c.skinHeight)));
        field->setPadding(c.padding);
        field->setTypicalText(c.typicalText);
        field->setPrompt(c.prompt);
        // These 34 characters would measure 272 points, wider than each width expected in the
        // table.
        field->setText("a long text that is never measured");
        if (!std::isnan(c.explicitWidth)) field->setSize(c.explicitWidth, c.explicitHeight);
        field->validate();
        EXPECT_EQ(field->width(), c.width);
        EXPECT_EQ(field->height(), c.height);
        EXPECT_EQ(field->textEditor()->text(), "a long text that is never measured");
        // With both sizes explicit there is nothing left to measure, which the call reports by
        // returning false.
        if (!std::isnan(c.explicitWidth)) {
            EXPECT_FALSE(field->autoSizeIfNeeded());
        }
    }
}

TEST_F(TextInputTest, EditorAndPromptShareOneBaselinePerVerticalAlignment) {
    struct Case {
        const char* align;
        bool multiline;
        double editorY, promptY, editorHeight;
    };
    // Both 20 high, actualHeight 40, padding 0; prompt baseline 15, editor 12.
    for (const Case& c : {
             // The deeper baseline sets the line, so the editor sits 15 - 12 = 3 below the prompt
             // in each case. The prompt's top is 0 for top and justify, 40 - 20 = 20 for bottom
             // and (40 - 20) / 2 = 10 for middle, which the unknown name "sideways" gets too.
             // Justify stretches the editor to the full 40, and so does multiline.
             Case{"top", false, 3, 0, 20},
             Case{"bottom", false, 23, 20, 20},
             Case{"middle", false, 13, 10, 20},
             Case{"sideways", false, 13, 10, 20},
             Case{"justify", false, 3, 0, 40},
             Case{"top", true, 3, 0, 40},
         }) {
        SCOPED_TRACE(std::string(c.align) + (c.multiline ? " multiline" : ""));
        auto field = std::make_shared<OpenTextInput>();
        std::shared_ptr<FakeEditor> made;
        std::shared_ptr<FakeRenderer> prompt;
        // Captures variables of this loop pass by reference, which is enough because validate()
        // runs the factories within the pass.
        field->setTextEditorFactory(Function::make(0, [&](auto) {
            made = std::make_shared<FakeEditor>();
            made->setMultiline(c.multiline);
            return Value(made);
        }));
        field->setPromptFactory(Function::make(0, [&](auto) {
            prompt = std::make_shared<FakeRenderer>();
            prompt->baselineValue = 15;
            return Value(prompt);
        }));
        field->setPrompt("hint");
        field->setVerticalAlign(c.align);
        field->setSize(100, 40);
        field->validate();
        EXPECT_EQ(made->y(), c.editorY);
        EXPECT_EQ(prompt->y(), c.promptY);
        EXPECT_EQ(made->height(), c.editorHeight);
        // The control reports the editor's baseline in its own coordinates. For the top case that
        // is 3 + 12 = 15, the same line as the prompt's 0 + 15.
        EXPECT_EQ(field->baseline(), c.editorY + 12);
    }
}

TEST_F(TextInputTest, PromptShowsOnlyWhileTheTextIsEmptyEvenWhenSetLate) {
    // The renderer is built only once there is a prompt, so lastPrompt is still null after this
    // validation.
    input->validate();
    EXPECT_EQ(input->promptTextRenderer(), nullptr) << "no prompt, no renderer";
    input->setPrompt("Your name");
    input->validate();
    ASSERT_NE(input->promptTextRenderer(), nullptr) << "a prompt set late still shows";
    EXPECT_TRUE(lastPrompt->visible());
    EXPECT_EQ(lastPrompt->text(), "Your name");
    input->setText("J");
    input->validate();
    EXPECT_FALSE(lastPrompt->visible());
    // With the text empty again, only the empty prompt can be what keeps the renderer hidden.
    input->setText("");
    input->setPrompt("");
    input->validate();
    EXPECT_FALSE(lastPrompt->visible()) << "an empty prompt is not shown";
    input->setPrompt(std::nullopt);
    input->validate();
    EXPECT_FALSE(lastPrompt->visible());
    EXPECT_EQ(lastPrompt->text(), std::nullopt);
}

TEST_F(TextInputTest, BagsReachTheirComponentsAndWinOverSettings) {
    // A setting and a bag entry both name maxChars. The editor ends with 3, not 10, so on a clash
    // the bag has the last word.
    input->setMaxChars(10);
    input->textEditorProperties()->setProperty("maxChars", Value(3));
    auto plain = std::make_shared<platform::lang::Object>();
    plain->set("baselineValue", Value(7.0));
    input->setPromptProperties(Value(plain));
    // Changing the source object after the hand-over has no effect: the renderer ends with 7, not
    // 9.
    plain->set("baselineValue", Value(9.0));
    input->setPrompt("p");
    input->setDisplayAsPassword(true);
    input->validate();
    EXPECT_EQ(editor().maxChars(), 3);
    EXPECT_TRUE(editor().displayAsPassword());
    EXPECT_EQ(lastPrompt->baselineValue, 7) << "the bag holds a copy";
    // A write into the live bag marks the styles invalid by itself. The next validation updates
    // the existing editor, and the factory is not run again.
    input->textEditorProperties()->setProperty("maxChars", Value(4));
    EXPECT_TRUE(input->isInvalid(TextInput::INVALIDATION_FLAG_STYLES));
    input->validate();
    EXPECT_EQ(editor().maxChars(), 4);
    EXPECT_EQ(editorsMade, 1);
    input->setPadding(6);
    EXPECT_EQ(input->padding(), 6);
    EXPECT_EQ(input->paddingLeft(), 6);
}

TEST_F(TextInputTest, AFocusManagerTakesTheFocusEvents) {
    auto manager = std::make_shared<FakeFocusManager>();
    input->_focusManager = manager;
    input->addEventListener(ui::events::UIEventType::FOCUS_IN, spy.listener("focusIn"));
    input->setText("abcd");
    input->validate();
    // With a manager present, the editor's FOCUS_IN leads to the manager's setFocus() with this
    // input. The input does not pass the event on as its own, so the spy counts 0.
    editor().setFocus(nullptr);
    EXPECT_EQ(manager->focus(), input) << "the editor's focus becomes the manager's";
    EXPECT_EQ(spy.count("focusIn"), 0u);
    // Selects the whole text, 0 to 4 for "abcd". The editor's focus changed the state and left the
    // input invalid, so the range is held back until validate() hands it over.
    input->showFocus();
    EXPECT_EQ(input->selectionEndIndex(), 4) << "pending: the new state awaits its validation";
    input->validate();
    EXPECT_EQ(editor().selection, (std::pair<int32_t, int32_t>{0, 4}));
    editor().clearFocus();
    EXPECT_EQ(manager->focus(), nullptr);

    // Plays the manager's part, since the fake only stores its focus and sends no events. The
    // handler passes the focus on to the editor, and its counterpart takes it back.
    input->focusInHandler(nullptr);
    EXPECT_TRUE(input->hasFocus());
    EXPECT_TRUE(editor().hasFocus);
    input->focusOutHandler(nullptr);
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(editor().hasFocus);
}

TEST_F(TextInputTest, HoverShowsTheIbeamUntilThePointerLeavesOrTheInputIsDisabled) {
    // The cursor is shared by the whole process, so a known value is set first instead of relying
    // on what ran before.
    platform::ui::Mouse::setCursor("arrow");
    input->setSize(100, 30);
    stage().addChild(input);
    input->validate();
    touch(0, TouchPhase::HOVER, 10, 10);
    EXPECT_EQ(platform::ui::Mouse::cursor(), "ibeam");
    touch(0, TouchPhase::HOVER, 300, 200);
    EXPECT_EQ(platform::ui::Mouse::cursor(), "arrow");
    touch(0, TouchPhase::HOVER, 10, 10);
    // The pointer is still over the input here, so it is the disabling that gives the cursor back.
    input->setIsEnabled(false);
    input->validate();
    EXPECT_EQ(platform::ui::Mouse::cursor(), "arrow");
    input->setIsEnabled(true);
    input->validate();
    touch(0, TouchPhase::HOVER, 20, 10);
    EXPECT_EQ(platform::ui::Mouse::cursor(), "ibeam");
    // Removal while hovered has to reset the cursor by itself, as no hover event follows it.
    stage().removeChild(input.get());
    EXPECT_EQ(platform::ui::Mouse::cursor(), "arrow");
}

} // namespace
