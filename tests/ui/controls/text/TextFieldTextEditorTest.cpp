/*
 * Checks an editor that shows its text as a snapshot while idle and lays a native text field over
 * the same place while focused. The first validation or measurement creates the field, which sits
 * on the native stage as long as the editor is on the scene stage. Validation passes text and
 * selection to the field; a frame then takes the snapshot and places the field. Swapping back from
 * field to picture takes more than one frame, so the number of frames matters in the tests.
 */
#include "ui/controls/text/TextFieldTextEditor.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/Function.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "scene/RenderTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::geom::Point;
using ui::controls::text::TextFieldTextEditor;

// Counts the snapshots taken.
class CountingEditor : public TextFieldTextEditor {
  public:
    // Also counts the snapshots drawn again by a texture's restore callback.
    int snapshots = 0;

  protected:
    // Counts before calling the base, so a request counts whatever the base then does with it.
    void refreshSnapshot() override {
        ++snapshots;
        TextFieldTextEditor::refreshSnapshot();
    }
};

// Rebuilt for each test. The placement test leaves this driver alone and makes one of its own for
// each case, as it varies the view port and the native scale.
class TextFieldTextEditorTest : public ::testing::Test {
  protected:
    // The fixed font and size keep character boxes alike from test to test. No field exists on
    // return; it comes with the first validation or measurement.
    std::shared_ptr<CountingEditor> make(const std::string& text, double width = 120, double height = 24) {
        auto editor = std::make_shared<CountingEditor>();
        editor->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 12.0, 0x000000));
        editor->setText(text);
        editor->setSize(width, height);
        return editor;
    }
    scene::core::SceneDriver& sceneDriver() const { return *driver.driver; }
    scene::display::Stage& stage() const { return *driver.driver->stage(); }
    platform::display::Stage& nativeStage() const { return *driver.driver->nativeStage(); }
    // One frame: validation, "enterFrame" (snapshots), then rendering (placement).
    void frame(ui::core::UIControl& control) const {
        control.validate();
        sceneDriver().nextFrame();
    }
    // The first frame creates the field, so the focus goes to an existing one; the second shows it
    // and puts it in place.
    std::shared_ptr<CountingEditor> focused(const std::string& text) {
        auto editor = make(text);
        stage().addChild(editor);
        frame(*editor);
        editor->setFocus();
        frame(*editor);
        return editor;
    }

    scene_test::RecordingDriver driver;
    test::ListenerSpy spy;
};

// The columns up to highResolutions set up the editor and driver; the last four are the field's
// expected state in native stage units, with the rotation in degrees.
struct Placement {
    const char* name;
    bool useGutter;
    double x, y, scale, rotation;
    double viewPortX, viewPortY;
    double contentScale;  // scene stage pixels per point
    bool highResolutions; // with a native contentsScaleFactor equal to contentScale
    double fieldX, fieldY, fieldRotation, fieldScale;
};

} // namespace

// The field lies over the editor in native stage units: view port origin plus
// the stage point times csf / nsf, less the gutter, rounded; rotation and scale follow.
TEST_F(TextFieldTextEditorTest, TheFocusedFieldIsPlacedOverTheEditorEveryFrame) {
    // With the view port at 5, 7 the field lands at 5 + 10 - 2 = 13 and 7 + 20 - 2 = 25. In the
    // scaled case 10.4 - 2 = 8.4 rounds to 8 and 20.6 - 2 = 18.6 to 19, so the gutter is not
    // scaled with the editor. At content scale 2, x is 10 x 2 / 2 - 2 = 8 with high resolutions
    // and 10 x 2 - 2 = 18 without.
    const Placement cases[] = {
        {"gutter outside", false, 10, 20, 1, 0, 0, 0, 1, false, 8, 18, 0, 1},
        {"gutter kept", true, 10, 20, 1, 0, 0, 0, 1, false, 10, 20, 0, 1},
        {"view port origin", false, 10, 20, 1, 0, 5, 7, 1, false, 13, 25, 0, 1},
        {"scaled", false, 10.4, 20.6, 2, 0, 0, 0, 1, false, 8, 19, 0, 2},
        {"rotated 30", false, 10, 20, 1, 30, 0, 0, 1, false, 8, 18, 30, 1},
        {"rotated 120 reads -60", false, 10, 20, 1, 120, 0, 0, 1, false, 8, 18, -60, 1},
        {"content scale 2, high resolutions", false, 10, 20, 1, 0, 0, 0, 2, true, 8, 18, 0, 1},
        {"content scale 2, native points", false, 10, 20, 1, 0, 0, 0, 2, false, 18, 38, 0, 2},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        scene_test::RecordingDriver local;
        auto& d = *local.driver;
        d.setViewPort({c.viewPortX, c.viewPortY, 400, 300});
        // With high resolutions the view port is in native points, each of
        // `contentScale` pixels; otherwise in pixels.
        const double nativeScale = c.highResolutions ? c.contentScale : 1;
        // Chosen so that the view port's pixels over the stage width give contentScale: 400 x 2 /
        // 400 = 2 with high resolutions, 400 / 200 = 2 without.
        d.stage()->setStageWidth(int32_t(400 * nativeScale / c.contentScale));
        d.stage()->setStageHeight(int32_t(300 * nativeScale / c.contentScale));
        d.nativeStage()->setSize(400, 300, nativeScale);
        d.setSupportHighResolutions(c.highResolutions);
        auto editor = make("placed");
        editor->setUseGutter(c.useGutter);
        editor->setX(c.x);
        editor->setY(c.y);
        editor->setScaleX(c.scale);
        editor->setScaleY(c.scale);
        // The scene takes radians, while the native field's rotation is read in degrees.
        editor->setRotation(c.rotation * M_PI / 180);
        d.stage()->addChild(editor);
        editor->validate();
        d.nextFrame();
        // Guards the setup: with another scale the positions below would fail for reasons that
        // have nothing to do with placement.
        ASSERT_EQ(scene::core::SceneDriver::contentScaleFactor(), c.contentScale);
        editor->setFocus();
        // There is no explicit validation after the focus; the frame has to show and place the
        // field by itself.
        d.nextFrame();
        const auto& field = *editor->textField();
        ASSERT_TRUE(field.visible());
        EXPECT_EQ(field.x(), c.fieldX);
        EXPECT_EQ(field.y(), c.fieldY);
        EXPECT_NEAR(field.rotation(), c.fieldRotation, 1e-9);
        EXPECT_NEAR(field.scaleX(), c.fieldScale, 1e-9);
        EXPECT_NEAR(field.scaleY(), c.fieldScale, 1e-9);
        // It follows the editor frame by frame.
        editor->setX(c.x + 10);
        d.nextFrame();
        EXPECT_NE(field.x(), c.fieldX);
        editor->removeFromParent(true);
    }
}

// The half rule applies only to a point inside the character's box: the right half of the third
// gives 3, the left half 2. At y 200, below the box, the right half still gives 2.
TEST_F(TextFieldTextEditorTest, ATouchPlacesTheCaretAtTheNearerEdgeOfACharacter) {
    auto editor = focused("abcdef");
    const auto& field = *editor->textField();
    const auto third = *field.getCharBoundaries(2);
    const double g = 2; // the touch is in the editor's coordinates, the lookup in the field's
    // The middle of the character's height, moved back by the gutter into the editor's
    // coordinates.
    const double mid = third.y + third.height / 2 - g;
    struct Touch {
        const char* name;
        double x, y;
        int caret;
    } touches[] = {
        {"right half of the third", third.x + third.width * 0.75 - g, mid, 3},
        {"left half of the third", third.x + third.width * 0.25 - g, mid, 2},
        {"left of the text", -3, mid, 0},
        {"right of the text", 110, mid, 6},
        {"below the third, right half: no half rule", third.x + third.width * 0.75 - g, 200, 2},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.name);
        const Point at(t.x, t.y);
        // The field has the focus already, yet each touch must still move the caret, first as a
        // pending value and then in the field.
        editor->setFocus(&at);
        EXPECT_EQ(editor->selectionBeginIndex(), t.caret) << "pending until the validation";
        editor->validate();
        EXPECT_EQ(field.selectionBeginIndex(), t.caret);
        EXPECT_EQ(field.selectionEndIndex(), t.caret);
    }
}

// At x 100 the point is past the three letters of the first line. The caret must be 3, since 4
// would already be the start of the second line.
TEST_F(TextFieldTextEditorTest, AMultilineTouchBesideOrBelowTheLinesGoesToALineEnd) {
    auto editor = make("one\ntwo", 120, 60);
    editor->setMultiline(true);
    stage().addChild(editor);
    frame(*editor);
    editor->setFocus();
    frame(*editor);
    const auto& field = *editor->textField();
    const double lineHeight = field.getLineMetrics(0)->height;
    const Point besideFirst(100, lineHeight / 2);
    editor->setFocus(&besideFirst);
    editor->validate();
    EXPECT_EQ(field.caretIndex(), 3) << "before the first line's break";
    // Three line heights down there is no line left of the two. This must lead to the end of the
    // text, index 7, and not to an exception.
    const Point belowAll(10, lineHeight * 3);
    EXPECT_NO_THROW(editor->setFocus(&belowAll));
    editor->validate();
    EXPECT_EQ(field.caretIndex(), int(field.length()));
}

// With no field to ask, the getters answer from the stored request. The range 1 to 4 survives the
// focus asked before it, whereas the StageTextTextEditor drops a range in the same order of calls.
TEST_F(TextFieldTextEditorTest, FocusAndSelectionAskedBeforeInitialisationComeAtTheFirstValidation) {
    auto editor = make("pending");
    editor->setFocus();
    editor->selectRange(1, 4);
    EXPECT_EQ(editor->textField(), nullptr);
    EXPECT_EQ(editor->selectionBeginIndex(), 1);
    EXPECT_EQ(editor->selectionEndIndex(), 4);
    stage().addChild(editor);
    frame(*editor);
    EXPECT_EQ(nativeStage().focus(), editor->textField());
    EXPECT_TRUE(editor->textFieldHasFocus());
    EXPECT_EQ(editor->textField()->selectionBeginIndex(), 1);
    EXPECT_EQ(editor->textField()->selectionEndIndex(), 4);
}

// The field has to stay until its replacement picture is up, or the text would vanish for a frame.
TEST_F(TextFieldTextEditorTest, FocusSwapsTheSnapshotForTheFieldAndBack) {
    auto editor = make("snap");
    editor->addEventListener("focusIn", spy.listener("focusIn"));
    editor->addEventListener("focusOut", spy.listener("focusOut"));
    stage().addChild(editor);
    frame(*editor);
    ASSERT_TRUE(editor->textSnapshot());
    EXPECT_TRUE(editor->textSnapshot()->visible());
    EXPECT_FALSE(editor->textField()->visible());
    EXPECT_EQ(editor->textField()->parent(), &nativeStage());

    editor->setFocus();
    frame(*editor);
    EXPECT_FALSE(editor->textSnapshot()->visible());
    EXPECT_TRUE(editor->textField()->visible());
    // Base for the counts below: a text set under focus leaves it alone, and losing the focus adds
    // exactly one.
    const int taken = editor->snapshots;
    editor->setText("typed while focused");
    frame(*editor);
    EXPECT_EQ(editor->snapshots, taken) << "no snapshot while focused";

    editor->clearFocus();
    // clearFocus() hands the native focus to the stage itself; an editor removed from the stage
    // leaves it null instead.
    EXPECT_EQ(nativeStage().focus().get(), &nativeStage());
    EXPECT_TRUE(editor->textField()->visible()) << "until the new snapshot shows";
    // This frame draws and shows the new snapshot; the field is hidden only by the one after it.
    frame(*editor);
    EXPECT_EQ(editor->snapshots, taken + 1);
    EXPECT_TRUE(editor->textSnapshot()->visible());
    frame(*editor);
    EXPECT_FALSE(editor->textField()->visible());
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"focusIn", "focusOut"}));
}

// The image stays in place and only its alpha falls to 0, so textSnapshot() can still be read
// after the text is emptied.
TEST_F(TextFieldTextEditorTest, AnEmptyTextLeavesATransparentSnapshot) {
    auto editor = make("text");
    stage().addChild(editor);
    frame(*editor);
    EXPECT_EQ(editor->textSnapshot()->alpha(), 1);
    editor->setText("");
    frame(*editor);
    EXPECT_EQ(editor->textSnapshot()->alpha(), 0);
}

// The listener records the text at the moment of the event, which shows that the new value is in
// place before change is dispatched. Setting a twice adds a single entry.
TEST_F(TextFieldTextEditorTest, TextChangesDispatchChangeOnceAndTypingUpdatesTheText) {
    auto editor = focused("");
    std::vector<std::string> seen;
    editor->addEventListener("change",
                             platform::lang::Function::fromLambda([&] { seen.push_back(editor->text()); }));
    editor->setText("a");
    editor->setText("a");
    editor->validate();
    // Puts the caret behind the a, so that typing gives ab and not ba.
    editor->selectRange(1, 1);
    editor->textField()->typeText("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab"}));
    // Emptying the text is a change like any other and must be reported too.
    editor->setText("");
    EXPECT_EQ(seen.size(), 3u);
}

// The key goes straight to the native field, and the editor has to answer with an enter event of
// its own. This key event is not cancelable, so only the event and the focus are checked.
TEST_F(TextFieldTextEditorTest, EnterDispatchesEnterAndKeepsFocus) {
    auto editor = focused("x");
    editor->addEventListener("enter", spy.listener("enter"));
    auto key = std::make_shared<platform::events::KeyboardEvent>("keyDown", true, false, 13, 13);
    editor->textField()->dispatchEvent(key);
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"enter"});
    EXPECT_TRUE(editor->textFieldHasFocus());
}

// Snapshots are compared with the texture's pixels: at a content scale factor of 2
// an unchanged pixel size reuses the texture; a new size makes a new one.
TEST_F(TextFieldTextEditorTest, ASnapshotOfTheSamePixelSizeReusesTheTexture) {
    stage().setStageWidth(200);
    stage().setStageHeight(150);
    ASSERT_EQ(scene::core::SceneDriver::contentScaleFactor(), 2);
    auto editor = make("reuse");
    stage().addChild(editor);
    frame(*editor);
    const auto first = editor->textSnapshot()->texture();
    // 120 x 2 = 240: this snapshot leaves the gutter out, while the one of a StageTextTextEditor
    // on a desktop adds 4 to the width and has 248.
    EXPECT_EQ(first->root()->nativeWidth(), 240);
    editor->setText("reused");
    frame(*editor);
    EXPECT_EQ(editor->textSnapshot()->texture(), first);
    // 100 x 2 = 200 no longer matches the 240 pixels of the first texture, so it cannot be filled
    // again.
    editor->setSize(100, 24);
    frame(*editor);
    EXPECT_NE(editor->textSnapshot()->texture(), first);
    EXPECT_EQ(editor->textSnapshot()->texture()->root()->nativeWidth(), 200);
}

// One snapshot comes from the frame and one from the callback, hence 2. The size is unchanged, so
// the second goes into the same texture.
TEST_F(TextFieldTextEditorTest, TheRestoreCallbackDrawsTheSnapshotAgain) {
    auto editor = make("restored");
    stage().addChild(editor);
    frame(*editor);
    const auto texture = editor->textSnapshot()->texture();
    const auto& restore = texture->root()->onRestore();
    ASSERT_TRUE(restore);
    restore();
    EXPECT_EQ(editor->snapshots, 2);
    EXPECT_EQ(editor->textSnapshot()->texture(), texture);
}

// The field returns to the native stage as soon as the editor is added again, with no validation
// between, unlike the view of a StageTextTextEditor, whose test validates first.
TEST_F(TextFieldTextEditorTest, TheFieldFollowsTheEditorOnAndOffTheStageAndLeavesItOnDispose) {
    auto editor = make("lives");
    stage().addChild(editor);
    frame(*editor);
    // Held here, since the editor's own pointer is null after dispose().
    auto field = editor->textField();
    EXPECT_EQ(field->parent(), &nativeStage());
    editor->removeFromParent();
    EXPECT_EQ(field->parent(), nullptr);
    stage().addChild(editor);
    EXPECT_EQ(field->parent(), &nativeStage());
    editor->dispose();
    EXPECT_EQ(field->parent(), nullptr);
    EXPECT_EQ(editor->textField(), nullptr);
}

// Removal alone has to end the focus: no clearFocus() is called. Listeners must still hear of it,
// and only once.
TEST_F(TextFieldTextEditorTest, AFocusedEditorLeavingTheStageGivesUpTheKeyboard) {
    auto editor = focused("leaving");
    editor->addEventListener("focusOut", spy.listener("focusOut"));
    ASSERT_TRUE(editor->textFieldHasFocus());
    editor->removeFromParent();
    EXPECT_EQ(nativeStage().focus(), nullptr);
    EXPECT_FALSE(editor->textFieldHasFocus());
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"focusOut"});
}

// Measuring has to create the field and give it the text and format by itself, or the result would
// be the size of an empty field.
TEST_F(TextFieldTextEditorTest, MeasuresItsTextBeforeTheFirstValidation) {
    auto editor = std::make_shared<CountingEditor>();
    editor->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 12.0, 0x000000));
    editor->setText("measured");
    Point size;
    editor->measureText(size);
    ASSERT_TRUE(editor->textField());
    // A separate field with the same font and text supplies the expected size. Auto size makes its
    // width and height follow the text; each includes a gutter of 2 on both sides, hence the 4
    // taken off.
    platform::text::TextField probe;
    probe.setDefaultTextFormat(platform::text::TextFormat("Verdana", 12.0, 0x000000));
    probe.setAutoSize("left");
    probe.setText("measured");
    EXPECT_DOUBLE_EQ(size.x, probe.width() - 4);
    EXPECT_DOUBLE_EQ(size.y, probe.height() - 4);
    EXPECT_GT(editor->baseline(), 0);
    // An explicit size replaces the measured one in both directions.
    editor->setSize(50, 30);
    editor->measureText(size);
    EXPECT_EQ(size.x, 50);
    EXPECT_EQ(size.y, 30);
}
