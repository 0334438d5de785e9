// Editors in the real window: the scene drawn by the GPU, the focused field
// composited above it by the runtime, the unfocused ones shown as snapshots.
#include "ui/controls/text/TextFieldTextEditor.h"

#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Stage3D.h"
#include "platform/runtime/Screenshot.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/WindowTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "support/PictureFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using platform::runtime::Screenshot;
using ui::controls::text::TextFieldTextEditor;

namespace {

class TextFieldTextEditorWindowTest : public testing::Test {
  protected:
    // The initialisers below run in member order, so the runtime and its 640 by 400 window exist
    // before the driver is started on them here.
    TextFieldTextEditorWindowTest() {
        driver = scene_test::startWindowDriver(runtime);
        // Three bands of colour under the editors.
        const uint32_t colours[] = {0xF2C14E, 0x8FC1E3, 0xB5E48C};
        // Each band is 133.3 high, starting at 0, 133.3 and 266.7, so editors at y 40, 170 and 300
        // each lie over a different colour.
        for (int i = 0; i < 3; ++i) {
            auto band = std::make_shared<scene::display::Quad>(640, 400.0 / 3, colours[i]);
            band->setY(i * 400.0 / 3);
            driver->stage()->addChild(band);
        }
        // Each call of the overlay renderer replaces `shot`, so a test that needs an earlier
        // picture has to copy it before running more frames. The lambda holds `this`, which ties
        // it to the fixture's lifetime.
        runtime.setOverlayRenderer(
            [this] { shot = Screenshot::capture(runtime.drawableWidth(), runtime.drawableHeight()); });
    }
    // Dropping the fixture's own reference does not end the driver, so whichever driver is current
    // gets disposed until none is left. This happens in the destructor body, while `runtime` is
    // still alive.
    ~TextFieldTextEditorWindowTest() override {
        driver.reset();
        while (scene::core::SceneDriver::current())
            scene::core::SceneDriver::current()->dispose();
    }

    std::shared_ptr<TextFieldTextEditor> addEditor(double x, double y, const std::string& text) {
        auto editor = std::make_shared<TextFieldTextEditor>();
        editor->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 20.0, 0x202020));
        editor->setText(text);
        editor->setSize(400, 32);
        editor->setX(x);
        editor->setY(y);
        driver->stage()->addChild(editor);
        return editor;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.advanceToNextFrame();
    }
    // How many pixels of the area differ between two pictures by more than `tolerance` in a channel.
    static int differing(const Screenshot& a, const Screenshot& b, int x0, int y0, int w, int h,
                         int tolerance = 24) {
        // A pixel counts once however many channels differ, because the inner loop breaks at the
        // first one. Shifts 0, 8 and 16 cover the three colour channels and leave the top byte
        // out. A difference of exactly `tolerance` does not count.
        int count = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance) {
                        ++count;
                        break;
                    }
            }
        return count;
    }

    platform::Runtime runtime{scene_test::windowOptions(640, 400)};
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::optional<Screenshot> shot;
};

} // namespace

TEST_F(TextFieldTextEditorWindowTest, TheFocusedFieldLiesExactlyWhereItsSnapshotWas) {
    // The position is fractional in both directions, so the snapshot and the live field must land
    // on the same pixels for the pictures to match.
    auto editor = addEditor(60.4, 50.6, "Resistance 220 ohm");
    frames(3);
    ASSERT_TRUE(shot && editor->textSnapshot() && editor->textSnapshot()->visible());
    // A copy, since the frames after the focus change overwrite `shot`.
    const Screenshot snapshot = *shot;

    editor->setFocus();
    frames(2);
    // Field and snapshot swap visibility: with both shown the text would be drawn twice, with
    // neither it would vanish.
    ASSERT_TRUE(editor->textField()->visible());
    ASSERT_TRUE(editor->textSnapshot() && !editor->textSnapshot()->visible());
    // The caret sits at the start: the text beyond it must not move by a pixel.
    EXPECT_LE(differing(snapshot, *shot, 66, 48, 400, 36), 4);
    // The picture changed at all (the caret shows): the field is really there.
    EXPECT_GT(differing(snapshot, *shot, 56, 48, 10, 36), 0);
}

TEST_F(TextFieldTextEditorWindowTest, AScreenshotShowsFocusedUnfocusedAndChineseEditors) {
    auto focused = addEditor(60, 40, "Battery voltage 4.5 V");
    auto unfocused = addEditor(60, 170, "Unfocused: a snapshot in the scene");
    auto chinese = addEditor(60, 300, "电阻和电流：欧姆定律");
    frames(3);
    focused->setFocus();
    // Index 8 is the "v" of "voltage" and 15 the space after it, so one word is selected.
    focused->selectRange(8, 15);
    frames(2);
    ASSERT_TRUE(focused->textField()->visible());
    EXPECT_FALSE(unfocused->textField()->visible());
    EXPECT_TRUE(unfocused->textSnapshot()->visible());
    EXPECT_TRUE(chinese->textSnapshot()->visible());

    const char* file = std::getenv("TEXT_EDITOR_PICTURE");
    const std::string path = file ? file : (test::pictureFolder() / "text_field_text_editors.png").string();
    // Stays false if the callback has not run by the end of the single frame below, so a late
    // screenshot fails the test as a failed write does.
    bool written = false;
    runtime.requestScreenshot(path, [&](bool ok) { written = ok; });
    frames(1);
    EXPECT_TRUE(written) << path;
}
