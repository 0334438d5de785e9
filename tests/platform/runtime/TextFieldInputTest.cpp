/*
 * Tests editable text fields from SDL input to pixels on the screen, in a real runtime with a
 * window and a GL context. Helpers add a field to the stage and push mouse, key and text events
 * through handleEvent, which acts at once; drawing happens only when a test advances to the next
 * frame. The first tests follow focus, caret, typing, Tab and clipboard, with a spy showing what
 * still reaches the scene. The last ones count the overlay's work and read back or save the
 * finished frame.
 */
#include "platform/Runtime.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/lang/Function.h"
#include "platform/runtime/OverlayCompositor.h"
#include "platform/runtime/Screenshot.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "support/ListenerSpy.h"
#include "support/PictureFolder.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

using platform::Runtime;
using platform::events::Event;
using platform::events::FocusEvent;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;
using platform::runtime::Screenshot;
using platform::text::TextField;

namespace {

// The real runtime with an off-screen window on a manual clock; input comes as
// SDL events pushed through the loop's door.
class TextFieldInputTest : public testing::Test {
  protected:
    static Runtime::Options options() {
        // The last argument 0 keeps a driver already set in the environment. This has to happen
        // before the runtime opens its window, and it does, because options() is evaluated to
        // construct the member below.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Runtime::Options o;
        o.window = true;
        o.manualClock = true;
        o.vsync = false;
        return o;
    }

    Runtime runtime{options()};
    test::ListenerSpy spy;
    std::optional<Screenshot> shot;

    void SetUp() override { runtime.runOnce(); }

    // Every field is 400 x 40, so one at 100, 100 covers x 100 to 500 and y 100 to 140; the click
    // positions in the tests rely on that. Later fields lie above earlier ones.
    std::shared_ptr<TextField> addField(double x, double y, std::string_view text = "") {
        auto field = TextField::make();
        field->setType("input");
        field->setDefaultTextFormat(platform::text::TextFormat("Verdana", 16, 0x000000));
        field->setBackground(true);
        field->setBorder(true);
        field->setX(x);
        field->setY(y);
        field->setWidth(400);
        field->setHeight(40);
        field->setText(text);
        runtime.stage()->addChild(field);
        return field;
    }

    void mouse(uint32_t type, int x, int y, int clicks = 1) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in;
        // motion and button keep their coordinates in different structures.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.clicks = uint8_t(clicks);
        }
        runtime.handleEvent(e);
    }
    void click(int x, int y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    // With composing set, the text is an input method's unfinished composition; otherwise it is
    // committed text.
    void text(const char* utf8, bool composing = false) {
        SDL_Event e{};
        if (composing) {
            e.type = SDL_TEXTEDITING;
            // Copying one byte less than the buffer holds leaves the last zero of the cleared
            // structure in place, so the text stays terminated even when it is cut.
            std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        } else {
            e.type = SDL_TEXTINPUT;
            std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        }
        runtime.handleEvent(e);
    }
    // Sends the press and the release, so no key is left held down between steps.
    void key(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        runtime.handleEvent(e);
        e.type = SDL_KEYUP;
        runtime.handleEvent(e);
    }
    void captureEachFrame() {
        // Each frame overwrites shot, so a test reads the picture of the latest frame. It stays
        // empty until the first frame after this call.
        runtime.setOverlayRenderer(
            [this] { shot = Screenshot::capture(runtime.drawableWidth(), runtime.drawableHeight()); });
    }
};

} // namespace

TEST_F(TextFieldInputTest, APressFocusesTheFieldPlacesTheCaretAndNeverReachesTheScene) {
    auto field = addField(100, 100, "hello");
    field->addEventListener(FocusEvent::FOCUS_IN, spy.listener("focusIn"));
    runtime.stage()->addEventListener(MouseEvent::MOUSE_DOWN, spy.listener("stage mouseDown"));
    runtime.stage()->addEventListener(MouseEvent::MOUSE_MOVE, spy.listener("stage mouseMove"));
    runtime.stage()->addEventListener(MouseEvent::MOUSE_UP, spy.listener("stage mouseUp"));

    // The press lands in the field but to the right of the word, which puts the caret at the end,
    // index 5. Dragging back to x 101 extends the selection to index 0.
    mouse(SDL_MOUSEBUTTONDOWN, 450, 120);
    mouse(SDL_MOUSEMOTION, 101, 120);
    mouse(SDL_MOUSEBUTTONUP, 101, 120);
    EXPECT_EQ(runtime.stage()->focus(), field);
    // Had any of the press, drag or release gone on to the stage, its tag would show up here.
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"focusIn"});
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 5);
    EXPECT_TRUE(SDL_IsTextInputActive());
}

TEST_F(TextFieldInputTest, TypedAndCommittedChineseChangesOncePerEditAndACompositionNothing) {
    auto field = addField(100, 100);
    field->addEventListener(Event::CHANGE, spy.listener("change"));
    click(120, 120);
    // An unfinished composition is not part of text() yet and sends no change event; each of the
    // three commits below sends exactly one.
    text("ni", true);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(spy.count("change"), 0u);
    text("你");
    text("好");
    text("a");
    EXPECT_EQ(field->text(), "你好a");
    EXPECT_EQ(spy.count("change"), 3u);
}

TEST_F(TextFieldInputTest, KeysReachTheFocusedFieldFirstAndEnterReachesListeners) {
    auto field = addField(100, 100, "abc");
    field->addEventListener(KeyboardEvent::KEY_DOWN, spy.listener("field keyDown"));
    runtime.stage()->addEventListener(KeyboardEvent::KEY_DOWN, spy.listener("stage keyDown"));
    // Clicking right of the text puts the caret after the c, which matters for the Backspace
    // below.
    click(450, 120);
    key(SDLK_RETURN);
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"field keyDown", "stage keyDown"}));
    EXPECT_EQ(spy.calls()[0].args[0].asNative<KeyboardEvent>()->keyCode(), 13u);
    // Enter goes to the listeners as a key but puts no line break into this field.
    EXPECT_EQ(field->text(), "abc");
    // A listener that prevents the key keeps it from editing.
    field->addEventListener(KeyboardEvent::KEY_DOWN,
                            platform::lang::Function::fromLambda([](const platform::lang::Value& e) {
                                e.asNative<Event>()->preventDefault();
                            }));
    // With the caret at the end this would leave "ab" if the listener did not prevent it. The edit
    // therefore has to wait until the listeners have run.
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(TextFieldInputTest, APressOutsideTakesFocusAndThenReachesTheScene) {
    auto field = addField(100, 100);
    field->addEventListener(FocusEvent::FOCUS_OUT, spy.listener("focusOut"));
    runtime.stage()->addEventListener(MouseEvent::MOUSE_DOWN, spy.listener("stage mouseDown"));
    click(120, 120);
    click(700, 700);
    // The field loses focus before the scene hears of the press. The first click, inside the
    // field, leaves no stage entry at all.
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"focusOut", "stage mouseDown"}));
    EXPECT_EQ(runtime.stage()->focus(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
    // Typing now goes nowhere near the field.
    text("x");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldInputTest, TabMovesFocusAmongTabEnabledObjectsUnlessTheChangeIsCancelled) {
    auto first = addField(10, 10), second = addField(10, 60);
    auto label = addField(10, 110);
    label->setType("dynamic"); // not a tab stop by default
    runtime.stage()->addEventListener(FocusEvent::KEY_FOCUS_CHANGE, spy.listener("keyFocusChange"));
    // With nothing focused, Tab starts at the first tab stop.
    key(SDLK_TAB);
    EXPECT_EQ(runtime.stage()->focus(), first);
    key(SDLK_TAB);
    EXPECT_EQ(runtime.stage()->focus(), second);
    key(SDLK_TAB);
    EXPECT_EQ(runtime.stage()->focus(), first) << "wrapped";
    // Going backwards from the first stop wraps to the last one, which is second, as the label is
    // skipped.
    key(SDLK_TAB, KMOD_SHIFT);
    EXPECT_EQ(runtime.stage()->focus(), second);
    // One event for each Tab so far, including the first, when no object had focus.
    EXPECT_EQ(spy.count("keyFocusChange"), 4u);
    auto& last = spy.calls().back();
    auto event = last.args[0].asNative<FocusEvent>();
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->shiftKey());
    EXPECT_EQ(event->keyCode(), 9u);

    // The event is sent before focus moves, so preventing it leaves focus where it was.
    auto cancel = platform::lang::Function::fromLambda(
        [](const platform::events::EventPtr& e) { e->preventDefault(); });
    runtime.stage()->addEventListener(FocusEvent::KEY_FOCUS_CHANGE, cancel);
    runtime.stage()->addEventListener(FocusEvent::MOUSE_FOCUS_CHANGE, cancel);
    key(SDLK_TAB);
    EXPECT_EQ(runtime.stage()->focus(), second);
    click(20, 20);
    EXPECT_EQ(runtime.stage()->focus(), second) << "the press moved nothing";
    // Clicking on empty space would clear the focus, and that change can be cancelled in the same
    // way.
    click(700, 700);
    EXPECT_EQ(runtime.stage()->focus(), second);
    // Only the mouse listener is removed. The click then works although Tab is still blocked, so
    // the two kinds of change are cancelled separately.
    runtime.stage()->removeEventListener(FocusEvent::MOUSE_FOCUS_CHANGE, cancel);
    click(20, 20);
    EXPECT_EQ(runtime.stage()->focus(), first);
}

TEST_F(TextFieldInputTest, TheTopmostVisibleFieldTakesThePress) {
    auto below = addField(100, 100);
    // Same place and size as the field below, so only the stacking order can decide which one is
    // hit.
    auto above = addField(100, 100);
    click(120, 120);
    EXPECT_EQ(runtime.stage()->focus(), above);
    above->setVisible(false);
    click(120, 120);
    EXPECT_EQ(runtime.stage()->focus(), below);
}

TEST_F(TextFieldInputTest, ClipboardCopiesCutsAndPastesButNeverAPassword) {
    auto field = addField(100, 100, "secret");
    auto other = addField(100, 200);
    // A known text to begin with, so that a copy or cut that wrongly went through would show.
    SDL_SetClipboardText("before");
    field->setDisplayAsPassword(true);
    click(120, 120);
    key(SDLK_a, KMOD_LCTRL);
    key(SDLK_c, KMOD_LCTRL);
    key(SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(field->text(), "secret");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "before");
    // SDL hands over a copy of the clipboard text that the caller has to free.
    SDL_free(clip);

    field->setDisplayAsPassword(false);
    // The selection made by Ctrl+A is still there, so the whole word is cut, and it reaches the
    // clipboard now that the field is no longer a password.
    key(SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(field->text(), "");
    other->setRestrict("a-z");
    other->setMaxChars(4);
    click(120, 220);
    key(SDLK_v, KMOD_LCTRL);
    // Pasting obeys the same limits as typing: all of "secret" passes a-z, but only four
    // characters fit.
    EXPECT_EQ(other->text(), "secr");
}

TEST_F(TextFieldInputTest, TheOverlayCostsNothingWhileTheListShowsNothing) {
    // Held as a reference, so later reads see the current counts and not a snapshot.
    const auto& stats = runtime.overlayCompositor()->stats();
    // A sprite with nothing in it: the display list is not empty, but there is no field for the
    // overlay to show.
    runtime.stage()->addChild(platform::display::Sprite::make());
    runtime.advanceToNextFrame();
    runtime.advanceToNextFrame();
    EXPECT_EQ(stats.frames, 0u);
    auto field = addField(100, 100, "shown");
    runtime.advanceToNextFrame();
    EXPECT_EQ(stats.frames, 1u);
    uint64_t uploads = stats.uploads;
    // An unfocused field that does not change is not drawn or sent again.
    runtime.advanceToNextFrame();
    EXPECT_EQ(stats.uploads, uploads);
    field->setVisible(false);
    runtime.advanceToNextFrame();
    // Read one frame after the field was hidden, so that a last frame spent on removing it does
    // not count; from then on the number must stand still.
    uint64_t frames = stats.frames;
    runtime.advanceToNextFrame();
    EXPECT_EQ(stats.frames, frames);
}

TEST_F(TextFieldInputTest, AKeystrokeShowsInTheNextFrame) {
    runtime.stage()->setColor(0x336699);
    auto field = addField(100, 100);
    field->setBackgroundColor(0xFFFFFF);
    captureEachFrame();
    runtime.advanceToNextFrame();
    ASSERT_TRUE(shot);
    // pixel() gives alpha, red, green and blue from the top byte down, so the opaque stage colour
    // 0x336699 reads as 0xFF336699.
    EXPECT_EQ(shot->pixel(50, 50), 0xFF336699u);
    EXPECT_EQ(shot->pixel(300, 130), 0xFFFFFFFFu);
    click(110, 120);
    // Eight wide letters with upright strokes, so a single row of pixels is sure to cross some of
    // them.
    text("MMMMMMMM");
    runtime.advanceToNextFrame();
    // Some pixel of the typed text is dark now.
    bool dark = false;
    // Starting at x 104 keeps clear of the field's dark border at 100. The low byte is blue: 0xFF
    // on the white background and near 0 in black text.
    for (int x = 104; x < 200 && !dark; ++x)
        dark = (shot->pixel(x, 110) & 0xFF) < 0x80;
    EXPECT_TRUE(dark);
}

TEST_F(TextFieldInputTest, WritesAPictureOfFieldsOverAColouredScene) {
    // The "scene": coloured bands the GPU draws before the overlay.
    runtime.stage()->addEventListener(
        Event::ENTER_FRAME, platform::lang::Function::fromLambda([this] {
            glEnable(GL_SCISSOR_TEST);
            const float colours[3][3] = {{0.9f, 0.5f, 0.2f}, {0.2f, 0.6f, 0.4f}, {0.3f, 0.3f, 0.7f}};
            for (int i = 0; i < 3; ++i) {
                // GL counts y from the bottom: the first band starts at 768 - 256 = 512 and is the
                // top one, the last starts at 0. The scissor box confines glClear to its band.
                glScissor(0, 768 - 256 * (i + 1), 1024, 256);
                glClearColor(colours[i][0], colours[i][1], colours[i][2], 1);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            // Left enabled, the scissor box of the last band would also clip whatever is drawn
            // after this listener.
            glDisable(GL_SCISSOR_TEST);
            runtime.markPresented();
        }));
    auto focused = addField(100, 100, "focused, with a selection");
    auto unfocused = addField(100, 300, "unfocused");
    auto chinese = addField(100, 500, "中文输入：电阻和电流");
    chinese->setRotation(5);
    click(110, 120);
    // Indices 9 to 25 cover "with a selection", the rest of the text after "focused, ".
    focused->setSelection(9, 25);
    // The environment variable gives the full path of the picture; without it the file goes into
    // the tests' picture folder.
    const char* dir = std::getenv("TEXT_FIELD_PICTURE");
    std::string path = dir ? dir : (test::pictureFolder() / "native_text_fields.png").string();
    bool written = false;
    // The request is served while the next frame runs. written stays false both when saving fails
    // and when the callback is never called, so the check catches either; the picture's content is
    // not compared.
    runtime.requestScreenshot(path, [&](bool ok) { written = ok; });
    runtime.advanceToNextFrame();
    EXPECT_TRUE(written);
}
