/*
 * Checks an editor that keeps its text, selection and style itself and passes them to a platform
 * text view made for it. Tests build an editor, usually put it on a recording stage, and read back
 * the view, the measuring field and the snapshot image. Validation carries stored values to the
 * view, which has to complete before focus and selection can reach it; snapshots come with the
 * next frame, and so does following a moved parent. The order of setting, validating and advancing
 * a frame is therefore part of what the tests check.
 */
#include "ui/controls/text/StageTextTextEditor.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/Function.h"
#include "platform/system/Capabilities.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "scene/RenderTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "support/ListenerSpy.h"
#include "ui/core/UIControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::geom::Point;
using platform::geom::Rectangle;
using ui::controls::text::StageTextTextEditor;

// The emulation, counting the writes that a view of the platform would not
// check for equal values itself.
class CountingView : public ui::text::StageTextField {
  public:
    using StageTextField::StageTextField;
    // Counts before forwarding, so writing a value the view already holds counts too. This shows
    // whether the editor itself skips equal values.
    void setFontSize(int32_t value) override {
        ++fontSizeWrites;
        StageTextField::setFontSize(value);
    }
    // Called for an equal rectangle as well, so a count of 0 proves that the editor made no call,
    // not merely that the result is the same.
    void setViewPort(const Rectangle* value) override {
        ++viewPortWrites;
        StageTextField::setViewPort(value);
    }
    // Running totals; a test sets both to 0 once its setup writes are done.
    int fontSizeWrites = 0;
    int viewPortWrites = 0;
};

// Opens the editor's fields to the tests; `desktop` false stands for a mobile
// system, whose native view has no gutter to make room for.
class OpenEditor : public StageTextTextEditor {
  public:
    // Overwrites the flag before a layout runs, so the results do not depend on the system running
    // the tests. With true the view port gets 2 more on each side: a width of 100 becomes 104.
    explicit OpenEditor(bool desktop = true) { _stageTextIsTextField = desktop; }
    using StageTextTextEditor::_stageTextIsTextField;
    using StageTextTextEditor::isInvalid;
    // The cast holds because makeStageTextField() below creates a CountingView. Call this only
    // while a view exists: stageText() is null after dispose().
    CountingView& view() const { return static_cast<CountingView&>(*stageText()); }
    int snapshots = 0;

  protected:
    // A texture's restore callback comes through here as well, so the total covers restores
    // besides changes of text or size.
    void refreshSnapshot() override {
        ++snapshots;
        StageTextTextEditor::refreshSnapshot();
    }
    // Being the editor's factory method, this also supplies the replacement view after a change of
    // multiline, so view() keeps working then.
    ui::text::StageTextFieldPtr makeStageTextField(const platform::lang::Value& initOptions) override {
        return std::make_shared<CountingView>(initOptions);
    }
};

// The test framework builds the fixture anew for each test, so focus, stage size and event counts
// do not carry over between tests.
class StageTextTextEditorTest : public ::testing::Test {
  protected:
    // Returns an editor that is neither on the stage nor validated, so a test can still change
    // multiline or ask for focus before the view completes.
    std::shared_ptr<OpenEditor> make(const std::string& text, double width = 120, double height = 24,
                                     bool desktop = true) {
        auto editor = std::make_shared<OpenEditor>(desktop);
        editor->setText(text);
        editor->setSize(width, height);
        return editor;
    }
    // On the stage and validated twice: the view reports "complete" in the
    // first validation, which asks for the second.
    std::shared_ptr<OpenEditor> ready(const std::string& text, double width = 120, double height = 24) {
        auto editor = make(text, width, height);
        stage().addChild(editor);
        editor->validate();
        // Checked between the validations: without completion, a focus or selection set later by
        // the test would stay pending.
        EXPECT_TRUE(editor->stageTextIsComplete());
        editor->validate();
        return editor;
    }
    scene::display::Stage& stage() const { return *driver.driver->stage(); }
    platform::display::Stage& nativeStage() const { return *driver.driver->nativeStage(); }
    // Validates first, so the frame takes its snapshot from a view that already has the new text
    // and size.
    void frame(ui::core::UIControl& control) const {
        control.validate();
        driver.driver->nextFrame();
    }
    // The third argument makes the event cancelable; otherwise isDefaultPrevented() would stay
    // false whatever the editor did. The character code is 0, so the editor has only the key code
    // to go by.
    static std::shared_ptr<platform::events::KeyboardEvent> key(const char* type, uint32_t code) {
        return std::make_shared<platform::events::KeyboardEvent>(type, true, true, 0, code);
    }

    scene_test::RecordingDriver driver;
    test::ListenerSpy spy;
};

} // namespace

// Uses the plain class, since the constructor of OpenEditor overwrites the system flag. Nothing is
// validated, so these are the values an editor starts with.
TEST_F(StageTextTextEditorTest, ANewEditorHasTheDocumentedDefaults) {
    StageTextTextEditor editor;
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(editor.color(), 0x000000u);
    EXPECT_EQ(editor.disabledColor(), 0x999999u);
    EXPECT_EQ(editor.fontSize(), 12);
    EXPECT_EQ(editor.fontFamily(), std::nullopt);
    EXPECT_EQ(editor.fontPosture(), "normal");
    EXPECT_EQ(editor.fontWeight(), "normal");
    EXPECT_EQ(editor.locale(), "en");
    EXPECT_EQ(editor.autoCapitalize(), "none");
    EXPECT_EQ(editor.returnKeyLabel(), "default");
    EXPECT_EQ(editor.softKeyboardType(), "default");
    EXPECT_EQ(editor.textAlign(), "start");
    EXPECT_TRUE(editor.isEditable());
    EXPECT_EQ(editor.maxChars(), 0);
    EXPECT_TRUE(editor.setTouchFocusOnEndedPhase());
    EXPECT_EQ(editor.selectionBeginIndex(), 0);
    EXPECT_EQ(editor.selectionEndIndex(), 0);
    EXPECT_EQ(editor.baseline(), 0) << "nothing to measure with yet";

    // The accepted names have a version after the system's name. Plain Linux and Linuxish 1 are
    // refused, so comparing only the first letters would not be enough.
    struct Os {
        const char* name;
        bool textField;
    };
    for (const Os& os : {Os{"Linux 6.1.0-18-amd64", true}, Os{"Windows 10", true}, Os{"Mac OS 10.15.7", true},
                         Os{"iPhone OS 16.1 iPhone14,2", false}, Os{"Linux", false}, Os{"Linuxish 1", false}})
        EXPECT_EQ(StageTextTextEditor::isTextFieldOs(os.name), os.textField) << os.name;
    // Asks about the system running the test, so this expectation holds only on a desktop.
    EXPECT_TRUE(StageTextTextEditor::isTextFieldOs(platform::system::Capabilities::os())) << "this desktop";
}

// A change must be reported once per edit, whether it comes from setText() or from typing, and not
// at all for an equal text.
TEST_F(StageTextTextEditorTest, TextChangesOnceAndTypingComesBack) {
    auto editor = ready("");
    editor->addEventListener("change", spy.listener("change"));
    editor->setText("a");
    editor->setText("a");
    EXPECT_EQ(spy.count("change"), 1u);
    // Writes the a into the view. The editor has to tell this write from typing, or it would come
    // back as a second change.
    editor->validate();
    EXPECT_EQ(editor->stageText()->text(), "a");
    EXPECT_EQ(spy.count("change"), 1u) << "the editor's own write is not an edit";
    editor->setFocus();
    editor->validate();
    // The caret has to stand behind the a: typed at index 0, the b would give ba.
    editor->selectRange(1, 1);
    editor->stageText()->textField()->typeText("b");
    EXPECT_EQ(editor->text(), "ab");
    EXPECT_EQ(spy.count("change"), 2u);
}

// Until the view has completed, the getters answer with the requested range, 2 to 5. The view
// itself receives it in the validation that completion asks for.
TEST_F(StageTextTextEditorTest, FocusAndSelectionWaitForTheViewToComplete) {
    auto editor = make("abcdefgh");
    editor->selectRange(2, 5);
    EXPECT_EQ(editor->selectionBeginIndex(), 2);
    EXPECT_EQ(editor->selectionEndIndex(), 5);
    stage().addChild(editor);
    editor->validate();
    ASSERT_TRUE(editor->stageTextIsComplete());
    EXPECT_TRUE(editor->isInvalid()) << "completion asks for a validation";
    editor->validate();
    EXPECT_EQ(editor->stageText()->selectionAnchorIndex(), 2);
    EXPECT_EQ(editor->stageText()->selectionActiveIndex(), 5);

    // Focus and a selection both asked before completion: the deferred focus,
    // which has no point, drops the selection.
    auto late = make("abcdefgh");
    late->setFocus();
    late->selectRange(1, 3);
    EXPECT_FALSE(late->stageTextHasFocus());
    stage().addChild(late);
    // The emulation completes inside the validation's layout, before its
    // pending actions run.
    late->validate();
    EXPECT_TRUE(late->stageTextHasFocus());
    EXPECT_EQ(nativeStage().focus(), late->stageText()->textField());
    // Begin equals end, so the range 1 to 3 is gone. To keep a range, select it after the focus
    // has been applied.
    EXPECT_EQ(late->selectionBeginIndex(), late->selectionEndIndex());
}

// Both texts have eight characters, so the range 2 to 4 is valid in each. Writing the new text
// must not leave the view with a moved caret.
TEST_F(StageTextTextEditorTest, ReplacingTheTextKeepsTheSelection) {
    auto editor = ready("abcdefgh");
    editor->selectRange(2, 4);
    editor->setText("ABCDEFGH");
    editor->validate();
    EXPECT_EQ(editor->stageText()->text(), "ABCDEFGH");
    EXPECT_EQ(editor->stageText()->selectionAnchorIndex(), 2);
    EXPECT_EQ(editor->stageText()->selectionActiveIndex(), 4);
}

// A change of multiline replaces the view, so the font size and the character limit must be
// written again although they have not changed since the last validation.
TEST_F(StageTextTextEditorTest, ChangingMultilineMakesANewViewThatMustCompleteAgain) {
    auto editor = ready("one");
    editor->setFontSize(20);
    editor->setMaxChars(9);
    editor->validate();
    // This pointer keeps the replaced view alive, so that its textField() can still be read after
    // the editor has dropped it.
    const auto old = editor->stageText();
    editor->setMultiline(true);
    editor->validate();
    const auto made = editor->stageText();
    ASSERT_NE(made, old);
    EXPECT_EQ(old->textField(), nullptr) << "the old view is disposed";
    EXPECT_TRUE(made->multiline());
    EXPECT_EQ(made->fontSize(), 20) << "every property at once";
    EXPECT_EQ(made->maxChars(), 9);
    editor->validate();
    EXPECT_EQ(made->text(), "one") << "the text at the latest one validation later";
    EXPECT_TRUE(editor->stageTextIsComplete());
    editor->setMultiline(false);
    editor->validate();
    EXPECT_NE(editor->stageText(), made);
    EXPECT_FALSE(editor->stageText()->multiline());
    EXPECT_TRUE(editor->stageTextIsComplete()) << "placed on the stage, the new view completed";
}

// Sends keys straight to the native field and checks which of them the editor takes for itself.
// Enter in a multiline editor has to stay unprevented, since there it belongs to the field as a
// line break.
TEST_F(StageTextTextEditorTest, EnterAndBackKeys) {
    // The prevented column is for the key down. The key up follows it except for back, whose key
    // up stays unprevented.
    struct Case {
        const char* name;
        bool multiline;
        uint32_t code;
        bool enter, prevented, keepsFocus;
    } cases[] = {
        {"enter", false, 13, true, true, true},
        {"next", false, 16777230, true, true, true},
        {"enter in a multiline editor", true, 13, false, false, true},
        {"back", false, 16777238, false, true, false},
        {"a letter", false, 65, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = make("keys");
        // Set before the first validation, so that no view has to be replaced and one validation
        // is enough to complete it.
        editor->setMultiline(c.multiline);
        stage().addChild(editor);
        editor->validate();
        editor->setFocus();
        editor->validate();
        ASSERT_TRUE(editor->stageTextHasFocus());
        // The cases share the spy; without clearing it, the second enter case would count 2.
        spy.clear();
        editor->addEventListener("enter", spy.listener("enter"));
        auto down = key("keyDown", c.code), up = key("keyUp", c.code);
        editor->stageText()->textField()->dispatchEvent(down);
        editor->stageText()->textField()->dispatchEvent(up);
        EXPECT_EQ(spy.count("enter"), c.enter ? 1u : 0u);
        EXPECT_EQ(down->isDefaultPrevented(), c.prevented);
        EXPECT_EQ(up->isDefaultPrevented(), c.prevented && c.code != 16777238);
        EXPECT_EQ(editor->stageTextHasFocus(), c.keepsFocus);
        // Takes the focused view off the stage, so that the next case starts with the focus free.
        editor->removeFromParent(true);
    }
}

// The expected carets are worked out from the measured character boxes, not from fixed pixels, so
// they do not depend on the font. The third character has index 2: its left half gives caret 2,
// its right half 3.
TEST_F(StageTextTextEditorTest, ATouchPlacesTheCaret) {
    auto editor = ready("abcdef");
    editor->setFocus();
    editor->validate();
    const auto& measure = *editor->measureTextField();
    const auto third = *measure.getCharBoundaries(2);
    const double mid = third.y + third.height / 2 - 2; // the editor adds 2 to the point
    // Points are in the editor's coordinates. With the 2 added, -3 becomes -1, still left of the
    // text, so the caret is 0; 110 lies past all six characters, so it is 6.
    struct Touch {
        const char* name;
        double x, y;
        int caret;
    } touches[] = {
        {"right half of the third", third.x + third.width * 0.75 - 2, mid, 3},
        {"left half of the third", third.x + third.width * 0.25 - 2, mid, 2},
        {"left of the text", -3, mid, 0},
        {"right of the text", 110, mid, 6},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.name);
        const Point at(t.x, t.y);
        // The view has the focus already. setFocus() must not stop at that, or a second touch
        // could not move the caret.
        editor->setFocus(&at);
        EXPECT_EQ(editor->selectionBeginIndex(), t.caret) << "pending until the validation";
        EXPECT_TRUE(editor->isInvalid()) << "a focused view still gets the caret";
        editor->validate();
        EXPECT_EQ(editor->stageText()->selectionAnchorIndex(), t.caret);
        EXPECT_EQ(editor->stageText()->selectionActiveIndex(), t.caret);
    }

    // The text has 7 characters with its line break, so its end is index 7. Four line heights down
    // is below both lines, where no character can be found; that must not throw.
    auto lines = make("one\ntwo", 120, 60);
    lines->setMultiline(true);
    stage().addChild(lines);
    lines->validate();
    lines->validate();
    const double lineHeight = lines->measureTextField()->getLineMetrics(0)->height;
    const Point below(10, lineHeight * 4);
    EXPECT_NO_THROW(lines->setFocus(&below));
    EXPECT_EQ(lines->selectionBeginIndex(), 7) << "below the last line: the end";
}

// vx to vh are the expected view port after scaling and rounding; snapshotX and snapshotY are the
// snapshot's offset within the editor.
struct ViewPortCase {
    const char* name;
    bool desktop;
    double x, y, width, height;
    double stageWidth; // of a 400-pixel back buffer: 200 gives a content scale of 2
    double vx, vy, vw, vh;
    double snapshotX, snapshotY;
};

// In the mobile case 10.4 and 20.6 times 2 are 20.8 and 41.2, rounded to 21 and 41, and 100 by 20
// becomes 200 by 40. On the desktop 10 and 20 lose 2, and 100 by 20 gains 4 each way. A size of 0
// is raised to 1.
TEST_F(StageTextTextEditorTest, TheViewPortIsRoundedAndOffsetByTheGutterOnADesktop) {
    const ViewPortCase cases[] = {
        {"desktop: 2 up and left, 4 wider", true, 10, 20, 100, 20, 400, 8, 18, 104, 24, -2, -2},
        {"mobile, content scale 2", false, 10.4, 20.6, 100, 20, 200, 21, 41, 200, 40, -0.4, 0.4},
        {"empty editor: 1 by 1", false, 0, 0, 0, 0, 400, 0, 0, 1, 1, 0, 0},
    };
    for (const ViewPortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A driver per case, so that one case's stage size does not reach the next.
        scene_test::RecordingDriver local;
        local.driver->stage()->setStageWidth(int32_t(c.stageWidth));
        local.driver->stage()->setStageHeight(int32_t(c.stageWidth * 0.75));
        auto editor = make("placed", c.width, c.height, c.desktop);
        editor->setX(c.x);
        editor->setY(c.y);
        local.driver->stage()->addChild(editor);
        editor->validate();
        local.driver->nextFrame();
        const Rectangle& port = editor->stageText()->viewPort();
        EXPECT_EQ(port.x, c.vx);
        EXPECT_EQ(port.y, c.vy);
        EXPECT_EQ(port.width, c.vw);
        EXPECT_EQ(port.height, c.vh);
        if (editor->textSnapshot()) {
            // The offset is the gutter's -2 on the desktop. In the mobile case it makes up for
            // rounding: 10 - 10.4 = -0.4 and 21 - 20.6 = 0.4. Such differences are inexact in
            // floating point, hence the tolerance.
            EXPECT_NEAR(editor->textSnapshot()->x(), c.snapshotX, 1e-9);
            EXPECT_NEAR(editor->textSnapshot()->y(), c.snapshotY, 1e-9);
        }
        editor->removeFromParent(true);
    }
}

// A moving parent does not invalidate the editor, so the frame itself has to compare positions and
// move the view.
TEST_F(StageTextTextEditorTest, TheViewFollowsAMovingContainerEveryFrameWithoutValidation) {
    auto panel = std::make_shared<scene::display::Sprite>();
    stage().addChild(panel);
    auto editor = make("moving");
    // Chosen to give a fraction: 12 x 1.1 = 13.2. Compared with the 13 in the view, it would
    // differ in each frame and be written again each time.
    editor->setScaleX(1.1);
    editor->setScaleY(1.1);
    panel->addChild(editor);
    editor->validate();
    editor->validate();
    editor->setFocus();
    editor->validate();
    driver.driver->nextFrame();
    ASSERT_TRUE(editor->stageText()->visible());
    EXPECT_EQ(editor->stageText()->fontSize(), 13) << "12 x 1.1, truncated";
    CountingView& view = editor->view();
    // Drops the writes made during setup, so the two frames below have to add none.
    view.fontSizeWrites = view.viewPortWrites = 0;
    const uint64_t revision = view.textField()->revision();
    // A copy, so that the panel's move cannot alter the value it is compared with.
    const Rectangle before = view.viewPort();
    driver.driver->nextFrame();
    driver.driver->nextFrame();
    EXPECT_EQ(view.fontSizeWrites, 0) << "13.2 is compared as the 13 the view keeps";
    EXPECT_EQ(view.viewPortWrites, 0) << "a view that did not move is not written to";
    EXPECT_EQ(view.textField()->revision(), revision);

    // Only the parent moves. One content unit is one pixel here, so the view port shifts by 30 in
    // a single write.
    panel->setX(30);
    driver.driver->nextFrame();
    EXPECT_EQ(view.viewPortWrites, 1);
    EXPECT_FALSE(editor->isInvalid());
    EXPECT_EQ(editor->stageText()->viewPort().x, before.x + 30);
    EXPECT_EQ(editor->stageText()->viewPort().width, before.width) << "the size waits for a layout";
}

// The bitmap is as wide as the editor plus 2 of gutter on each side, times the content scale: (120
// + 4) x 2 = 248, and (100 + 4) x 2 = 208 after the resize.
TEST_F(StageTextTextEditorTest, SnapshotsShowTheTextAndReuseTheTextureOfTheSamePixels) {
    stage().setStageWidth(200);
    stage().setStageHeight(150);
    ASSERT_EQ(scene::core::SceneDriver::contentScaleFactor(), 2);
    auto editor = make("");
    stage().addChild(editor);
    frame(*editor);
    EXPECT_EQ(editor->textSnapshot(), nullptr) << "an empty text is not drawn";
    EXPECT_FALSE(editor->stageText()->visible());

    editor->setText("reuse");
    frame(*editor);
    ASSERT_TRUE(editor->textSnapshot());
    EXPECT_EQ(editor->textSnapshot()->alpha(), 1);
    const auto first = editor->textSnapshot()->texture();
    EXPECT_EQ(first->root()->nativeWidth(), (120 + 4) * 2);
    // The bitmap's size follows the editor, not its text, so one more letter leaves it at 248
    // pixels and the texture can be filled again.
    editor->setText("reused");
    frame(*editor);
    EXPECT_EQ(editor->textSnapshot()->texture(), first) << "same pixels: uploaded into the same texture";

    editor->setSize(100, 24);
    frame(*editor);
    EXPECT_NE(editor->textSnapshot()->texture(), first);
    EXPECT_EQ(editor->textSnapshot()->texture()->root()->nativeWidth(), (100 + 4) * 2);

    // Base for the counts below. Emptying the text draws nothing and only turns the old picture
    // transparent; the text restored adds one snapshot and the restore callback another, hence
    // taken + 2.
    const int taken = editor->snapshots;
    editor->setText("");
    frame(*editor);
    EXPECT_EQ(editor->snapshots, taken);
    EXPECT_EQ(editor->textSnapshot()->alpha(), 0);

    editor->setText("restored");
    frame(*editor);
    const auto& restore = editor->textSnapshot()->texture()->root()->onRestore();
    ASSERT_TRUE(restore);
    restore();
    EXPECT_EQ(editor->snapshots, taken + 2);
}

// At a native scale of 2 the view cannot draw a bitmap of twice its view port:
// it draws one of the view port's size, shown scaled up.
TEST_F(StageTextTextEditorTest, AViewRefusingTheFullResolutionBitmapIsDrawnSmallAndScaledUp) {
    auto& d = *driver.driver;
    d.nativeStage()->setSize(400, 300, 2);
    d.setSupportHighResolutions(true);
    ASSERT_EQ(scene::core::SceneDriver::contentScaleFactor(), 2);
    auto editor = make("sharp", 100, 20);
    stage().addChild(editor);
    frame(*editor);
    ASSERT_TRUE(editor->textSnapshot());
    const Rectangle& port = editor->stageText()->viewPort();
    // (100 + 4) x 2 / 2 = 104, so the view port is in native points and not in pixels.
    EXPECT_EQ(port.width, 104) << "content scale 2 over native scale 2";
    EXPECT_EQ(editor->textSnapshot()->texture()->root()->nativeWidth(), port.width);
    // At content scale 2 the 104 pixels of the texture cover only 52 points; the image's scale of
    // 2 brings them back to 104.
    EXPECT_EQ(editor->textSnapshot()->scaleX(), 2);
    EXPECT_EQ(editor->textSnapshot()->scaleY(), 2);
    EXPECT_EQ(editor->textSnapshot()->width(), 104) << "the view port's size in points";
    const auto texture = editor->textSnapshot()->texture();
    editor->setText("sharper");
    frame(*editor);
    // The comparison must use the small bitmap's 104 pixels. Against the full 208 they would not
    // match, and the edit would make a new texture.
    EXPECT_EQ(editor->textSnapshot()->texture(), texture) << "the small texture is reused";
}

// The editor is neither on the stage nor validated: measureText() has to create the measuring
// field itself, and baseline() reads from it afterwards.
TEST_F(StageTextTextEditorTest, MeasuresOneLineForAnEmptyTextAndReportsTheBaseline) {
    auto editor = std::make_shared<OpenEditor>();
    Point empty;
    editor->measureText(empty);
    ASSERT_TRUE(editor->measureTextField());
    EXPECT_GT(empty.y, 0) << "a single space is measured";
    EXPECT_GT(editor->baseline(), 0);
    editor->setText("measured text");
    Point size;
    editor->measureText(size);
    EXPECT_GT(size.x, empty.x);
    // The height equals that of the empty text, so an editor does not jump when its first
    // character is typed.
    EXPECT_EQ(size.y, empty.y);
    editor->setSize(50, 30);
    // An explicit size wins over the measured one. The result is both written to the argument and
    // returned.
    EXPECT_EQ(editor->measureText(size).x, 50);
    EXPECT_EQ(size.y, 30);
}

// Leaving the stage only detaches the view, and the same field is attached again later. dispose()
// gives up the view, the measuring field and the snapshot for good.
TEST_F(StageTextTextEditorTest, LeavingTheStageDetachesTheViewAndDisposeReleasesEverything) {
    auto editor = ready("lives");
    editor->setFocus();
    editor->validate();
    editor->addEventListener("focusOut", spy.listener("focusOut"));
    const auto view = editor->stageText();
    // Held here because the editor's own pointer is null after dispose(), when the field's parent
    // still has to be read.
    auto field = view->textField();
    editor->removeFromParent();
    EXPECT_EQ(field->parent(), nullptr);
    EXPECT_EQ(nativeStage().focus(), nullptr) << "a view off the stage keeps no keyboard";
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"focusOut"});
    stage().addChild(editor);
    editor->validate();
    EXPECT_EQ(field->parent(), &nativeStage()) << "the layout attaches it again";

    const auto measure = editor->measureTextField();
    ASSERT_EQ(measure->parent(), &nativeStage());
    editor->dispose();
    EXPECT_EQ(measure->parent(), nullptr);
    EXPECT_EQ(field->parent(), nullptr);
    EXPECT_EQ(editor->stageText(), nullptr);
    EXPECT_EQ(editor->textSnapshot(), nullptr);
    // A second call finds the pointers already null and has to cope with that.
    editor->dispose();
}
