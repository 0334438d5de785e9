// A form of text inputs in the real window: nine-slice skins per state drawn by
// the GPU, prompts from native text fields, editors shown as snapshots, and the
// focused editor's field composited above the scene by the runtime.
#include "ui/controls/TextInput.h"

#include "platform/Runtime.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/lang/Function.h"
#include "platform/runtime/Screenshot.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/WindowTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/textures/Texture.h"
#include "support/PictureFolder.h"
#include "ui/controls/text/StageTextTextEditor.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/controls/text/TextFieldTextRenderer.h"
#include "ui/display/Scale9Image.h"
#include "ui/textures/Scale9Textures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::geom::Rectangle;
using platform::lang::Function;
using platform::lang::Value;
using platform::runtime::Screenshot;
using ui::controls::TextInput;
using ui::controls::text::StageTextTextEditor;
using ui::controls::text::TextFieldTextEditor;

// A 24 x 24 rounded-looking frame: a border of `border`, a fill of `fill`,
// stretched by its 8-pixel corners.
ui::textures::Scale9TexturesPtr frameTextures(uint32_t border, uint32_t fill) {
    auto bitmap = std::make_shared<platform::display::BitmapData>(24, 24, true, 0);
    // The two border rectangles overlap in a cross that leaves only the four corner pixels
    // transparent. The fill starts 2 pixels in, so a 2-pixel border stays visible. The 0xFF000000
    // makes each colour opaque.
    bitmap->fillRect(Rectangle(1, 0, 22, 24), 0xFF000000 | border);
    bitmap->fillRect(Rectangle(0, 1, 24, 22), 0xFF000000 | border);
    bitmap->fillRect(Rectangle(2, 2, 20, 20), 0xFF000000 | fill);
    // The middle 8 x 8 cell stretches, and 24 - 8 - 8 = 8 pixels remain for each corner. It is
    // static because its address is passed on and stays valid after the return.
    static const Rectangle grid(8, 8, 8, 8);
    return std::make_shared<ui::textures::Scale9Textures>(
        scene::textures::Texture::fromBitmapData(bitmap, false), &grid);
}

// Keeps a window runtime, a scene in it and the latest picture of that scene. The runtime is
// declared first, so it is destroyed last, after the members that depend on it.
class TextInputWindowTest : public testing::Test {
  protected:
    TextInputWindowTest() {
        driver = scene_test::startWindowDriver(runtime);
        driver->stage()->addChild(std::make_shared<scene::display::Quad>(640, 400, 0xDDE3EA));
        enabledSkin = frameTextures(0x8090A0, 0xFFFFFF);
        focusedSkin = frameTextures(0x2070E0, 0xFFFFFF);
        disabledSkin = frameTextures(0xB0B4B8, 0xEEEEEE);
        // Replaces the picture whenever the overlay is drawn, so shot holds the latest frame. It
        // has the drawable's size, so scene coordinates address its pixels directly only while the
        // drawable is 640 x 400.
        runtime.setOverlayRenderer(
            [this] { shot = Screenshot::capture(runtime.drawableWidth(), runtime.drawableHeight()); });
    }
    ~TextInputWindowTest() override {
        // Gives up the fixture's driver first, then disposes whichever driver is still current
        // until none is left, all while the runtime still exists.
        driver.reset();
        while (scene::core::SceneDriver::current())
            scene::core::SceneDriver::current()->dispose();
    }

    // An input of the form at (x, y): skins per state, a grey native prompt, the
    // forms' text field editor unless `defaultEditor`.
    std::shared_ptr<TextInput> addInput(double x, double y, const std::optional<std::string>& prompt,
                                        bool defaultEditor = false) {
        auto input = std::make_shared<TextInput>();
        // Each input gets images of its own, because a display object can have only one parent;
        // the textures behind them are shared.
        input->setBackgroundSkin(Value(std::make_shared<ui::display::Scale9Image>(enabledSkin)));
        input->setBackgroundSkinForState(TextInput::STATE_FOCUSED,
                                         Value(std::make_shared<ui::display::Scale9Image>(focusedSkin)));
        input->setBackgroundSkinForState(TextInput::STATE_DISABLED,
                                         Value(std::make_shared<ui::display::Scale9Image>(disabledSkin)));
        if (defaultEditor) {
            // No factory is set in this branch, so the input makes its own editor, and font size
            // and colour go in through the bag.
            input->textEditorProperties()->setProperty("fontSize", Value(18));
            input->textEditorProperties()->setProperty("color", Value(0x202020u));
        } else {
            input->setTextEditorFactory(Function::make(0, [](auto) {
                auto editor = std::make_shared<TextFieldTextEditor>();
                editor->setTextFormat(
                    std::make_shared<platform::text::TextFormat>("Verdana", 18.0, 0x202020));
                return Value(editor);
            }));
        }
        // The prompt uses size 14 against the editor's 18, so their baselines differ, and the
        // shared line checked in the test has to come from the layout.
        input->setPromptFactory(Function::make(0, [](auto) {
            auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
            renderer->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 14.0, 0x9098A0));
            return Value(renderer);
        }));
        input->setPrompt(prompt);
        input->setPadding(8);
        input->setSize(280, 40);
        input->setX(x);
        input->setY(y);
        driver->stage()->addChild(input);
        inputs.push_back(input);
        return input;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.advanceToNextFrame();
    }
    // The cast gives access to position and visibility and throws std::bad_cast for an object of
    // another type. The editor exists only after a validation, so frames have to run first.
    ui::core::UIControl& editorOf(const TextInput& input) const {
        return dynamic_cast<ui::core::UIControl&>(*input.textEditor());
    }
    // The renderer is null for an input that had no prompt, so the caller has to check that
    // before.
    ui::core::UIControl& promptOf(const TextInput& input) const {
        return dynamic_cast<ui::core::UIControl&>(*input.promptTextRenderer());
    }
    // How many pixels of the area differ between two pictures by more than 24 in a channel.
    static int differing(const Screenshot& a, const Screenshot& b, int x0, int y0, int w, int h) {
        // The break leaves only the channel loop, so a pixel that is off in several channels
        // counts once. A channel going from 100 to 124 is still accepted, one going to 125 is not.
        // The bytes become int before the subtraction, which could wrap around with unsigned
        // values. The area must lie within both pictures.
        int count = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(int((a.pixel(x, y) >> shift) & 0xFF) -
                                 int((b.pixel(x, y) >> shift) & 0xFF)) > 24) {
                        ++count;
                        break;
                    }
        return count;
    }

    platform::Runtime runtime{scene_test::windowOptions(640, 400)};
    std::shared_ptr<scene::core::SceneDriver> driver;
    ui::textures::Scale9TexturesPtr enabledSkin, focusedSkin, disabledSkin;
    std::vector<std::shared_ptr<TextInput>> inputs;
    std::optional<Screenshot> shot;
};

} // namespace

TEST_F(TextInputWindowTest, AFormOfInputsInEveryStateOnBothEditors) {
    auto empty = addInput(20, 20, "Account name");
    auto password = addInput(20, 80, "Password");
    password->setDisplayAsPassword(true);
    password->setText("secret");
    auto focused = addInput(20, 140, "Resistance");
    focused->setText("Resistance 220");
    auto disabled = addInput(20, 200, "Not editable here");
    disabled->setText("Disabled field");
    disabled->setIsEnabled(false);
    auto withIcon = addInput(20, 260, "Search apparatus");
    withIcon->setDefaultIcon(Value(std::make_shared<scene::display::Quad>(16, 16, 0xF0A020)));
    withIcon->setGap(6);
    auto native = addInput(20, 320, "Default editor", true);
    native->setText("Native view 4.5 V");
    auto nativeEmpty = addInput(330, 20, "Default editor, empty", true);
    frames(4);
    ASSERT_TRUE(shot);
    // A copy, because the next frame overwrites shot.
    const Screenshot unfocused = *shot;

    // The input at (20, 140) is compared over x 34 to 284 and y 146 to 174. That leaves out the
    // border, whose colour changes with the focus, while the fill is white in both skins.
    focused->setFocus();
    frames(3);
    ASSERT_TRUE(focused->hasFocus());
    auto& editor = dynamic_cast<TextFieldTextEditor&>(*focused->textEditor());
    ASSERT_TRUE(editor.textField()->visible());
    ASSERT_FALSE(editor.textSnapshot()->visible());
    // The field sits exactly where its snapshot was, on its skin: beyond the caret
    // (at the start) not a pixel of the text moves.
    EXPECT_LE(differing(unfocused, *shot, 34, 146, 250, 28), 4);
    EXPECT_EQ(focused->currentState(), "focused");

    ASSERT_TRUE(std::dynamic_pointer_cast<StageTextTextEditor>(native->textEditor()));
    // Hidden prompts have their baselines compared as well. Both sums are in the input's own
    // coordinates, so they can be set against each other directly.
    for (const auto& input : inputs) {
        if (!input->promptTextRenderer()) continue;
        SCOPED_TRACE(input->prompt().value_or(""));
        auto& prompt = promptOf(*input);
        EXPECT_EQ(prompt.visible(), input->text().empty());
        const double promptBaseline = prompt.y() + input->promptTextRenderer()->baseline();
        const double editorBaseline = editorOf(*input).y() + input->textEditor()->baseline();
        EXPECT_NEAR(promptBaseline, editorBaseline, 1e-9) << "one line for editor and prompt";
    }
    EXPECT_EQ(withIcon->currentIcon()->x(), 8);
    // Padding 8, icon 16 and gap 6 put the text at 30.
    EXPECT_EQ(editorOf(*withIcon).x(), 8 + 16 + 6);
    EXPECT_EQ(disabled->currentState(), "disabled");

    const char* file = std::getenv("TEXT_INPUT_FORM_PICTURE");
    const std::string path = file ? file : (test::pictureFolder() / "text_input_form.png").string();
    bool written = false;
    // The callback writes to a local by reference, so the frame that completes the request has to
    // run before this scope ends.
    runtime.requestScreenshot(path, [&](bool ok) { written = ok; });
    frames(1);
    EXPECT_TRUE(written) << path;

    // The default editor's view, focused, lies where its snapshot was too.
    native->setFocus();
    // The picture from before any focus still serves here, as the area covers this input alone, at
    // the same offset of (14, 6) from its corner.
    frames(3);
    auto& view = *dynamic_cast<StageTextTextEditor&>(*native->textEditor()).stageText();
    ASSERT_TRUE(native->hasFocus());
    ASSERT_TRUE(view.visible());
    EXPECT_LE(differing(unfocused, *shot, 34, 326, 250, 28), 4);

    // Typing hides a prompt at the next validation, on either editor.
    empty->setFocus();
    frames(2);
    // Types into the inner field, below the editor and the input, so the text has to travel up
    // through both before input text() shows it.
    dynamic_cast<TextFieldTextEditor&>(*empty->textEditor()).textField()->typeText("ohm");
    nativeEmpty->setFocus();
    frames(3);
    ASSERT_TRUE(nativeEmpty->hasFocus());
    dynamic_cast<StageTextTextEditor&>(*nativeEmpty->textEditor()).stageText()->textField()->typeText("volt");
    frames(2);
    EXPECT_EQ(empty->text(), "ohm");
    EXPECT_EQ(nativeEmpty->text(), "volt");
    EXPECT_FALSE(promptOf(*empty).visible());
    EXPECT_FALSE(promptOf(*nativeEmpty).visible());
}
