// Frames in which nothing changed draw nothing and show nothing; every kind of
// change is drawn and shown in the frame it happens, and then the scene rests again.
#include "scene/WindowTestKit.h"

#include "platform/Runtime.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/Value.h"
#include "platform/runtime/OverlayCompositor.h"
#include "platform/runtime/Screenshot.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/animation/Juggler.h"
#include "scene/animation/Tween.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/text/TextField.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

using platform::Runtime;
using scene::core::SceneDriver;
using scene::display::Image;
using scene::display::MovieClip;
using scene::display::Quad;
using scene::display::Sprite;
using scene::textures::Texture;

namespace {

struct Frame {
    uint64_t drawn = 0; // frames the scene drew
    uint64_t shown = 0; // frames that reached the window
};

// Runs the scene in a real 64 x 48 window and counts, frame by frame, what is drawn and what is
// shown. A test first lets the scene come to rest with rests(), then makes one change and looks at
// the counts of the frames after it, so that earlier changes are not mistaken for this one.
class IdleFrames : public testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the driver is created, because the setter throws while an instance
        // exists.
        SceneDriver::setHandleLostContext(true);
        runtime = std::make_unique<Runtime>(scene_test::windowOptions(64, 48));
        driver = scene_test::startWindowDriver(*runtime);
        // The root is created some time after start-up, so a few frames are allowed for it.
        for (int i = 0; i < 3 && !driver->root(); ++i)
            runtime->advanceToNextFrame();
        root = std::dynamic_pointer_cast<Sprite>(driver->root());
        ASSERT_TRUE(root);
        quad = std::make_shared<Quad>(10, 10, 0xFF0000);
        root->addChild(quad);
    }
    // Runs even when SetUp stopped early, hence the test for a driver. The driver goes before the
    // runtime it works on, and the class switch is reset last, when no instance is left to make
    // the setter throw.
    void TearDown() override {
        if (driver) driver->dispose();
        driver.reset();
        runtime.reset();
        SceneDriver::setHandleLostContext(false);
    }

    Frame frame() {
        const Frame before{driver->framesDrawn(), runtime->framesShown()};
        runtime->advanceToNextFrame();
        return {driver->framesDrawn() - before.drawn, runtime->framesShown() - before.shown};
    }
    // Runs frames until one draws nothing; false when none does within `limit`.
    bool rests(int limit = 10) {
        for (int i = 0; i < limit; ++i) {
            const Frame f = frame();
            if (f.drawn == 0 && f.shown == 0) return true;
        }
        return false;
    }
    void type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and the last byte is not written, so the text stays terminated;
        // longer input is cut.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        runtime->handleEvent(e);
    }

    std::unique_ptr<Runtime> runtime;
    std::shared_ptr<SceneDriver> driver;
    std::shared_ptr<Sprite> root;
    std::shared_ptr<Quad> quad;
};

} // namespace

TEST_F(IdleFrames, AFrameWithoutChangeDrawsAndShowsNothingAndTheScreenshotReadsTheLastPicture) {
    ASSERT_TRUE(rests());
    for (int i = 0; i < 5; ++i) {
        const Frame f = frame();
        EXPECT_EQ(f.drawn, 0u);
        EXPECT_EQ(f.shown, 0u);
    }
    EXPECT_GE(driver->framesKept(), 5u);
    std::optional<uint32_t> pixel;
    bool written = false;
    runtime->requestScreenshot(testing::TempDir() + "idle-frames.png", [&](bool ok) { written = ok; });
    // Called while a frame is being shown, which lets it read the window's pixels. An idle frame
    // shows nothing, so the screenshot request above is what brings this about.
    runtime->setOverlayRenderer([&] {
        pixel = platform::runtime::Screenshot::capture(runtime->drawableWidth(), runtime->drawableHeight())
                    .pixel(5, 5);
    });
    const Frame f = frame();
    EXPECT_EQ(f.drawn, 0u) << "the scene is not drawn again for a screenshot";
    EXPECT_EQ(f.shown, 1u);
    EXPECT_TRUE(written);
    ASSERT_TRUE(pixel);
    // The mask drops alpha. Pixel (5, 5) lies inside the red 10 x 10 quad at the origin.
    EXPECT_EQ(*pixel & 0xFFFFFF, 0xFF0000u) << "the picture drawn before is shown again";
}

TEST_F(IdleFrames, EachKindOfChangeIsDrawnInTheFrameItHappens) {
    auto texture = Texture::fromColor(8, 8, 0xFF00FF00, false, 1);
    auto image = std::make_shared<Image>(texture);
    image->setX(20);
    root->addChild(image);
    auto clip =
        std::make_shared<MovieClip>(std::vector{Texture::fromColor(4, 4, 0xFF0000FF, false, 1),
                                                Texture::fromColor(4, 4, 0xFFFFFF00, false, 1)},
                                    // A little faster than the frames, so every frame shows the next picture.
                                    61);
    clip->setY(20);
    // The clip is on stage but not yet in the juggler, so it stands still and does not disturb the
    // cases before its own.
    root->addChild(clip);
    auto label = std::make_shared<scene::text::TextField>(40, 12, "a");
    label->setY(30);
    root->addChild(label);

    struct Case {
        const char* what;
        std::function<void()> change;
        int frames; // consecutive frames the change keeps drawing
        // Ends a change that would go on by itself, such as a playing clip; the default does
        // nothing.
        std::function<void()> stop = [] {};
    };
    std::shared_ptr<scene::animation::Tween> tween;
    const Case cases[] = {
        {"a moved child", [&] { quad->setX(3); }, 1},
        {"a property set by name", [&] { quad->setProperty("alpha", platform::lang::Value(0.5)); }, 1},
        {"a child added above (a popup's layer)", [&] { root->addChild(std::make_shared<Quad>(5, 5)); }, 1},
        {"a texture upload",
         [&] {
             // Writes to the texture alone and touches no display object, so the upload itself has
             // to mark the scene as changed.
             texture->root()->uploadBitmapData(*platform::display::BitmapData::make(8, 8, true, 0xFF0000FF));
         },
         1},
        {"a tween step",
         [&] {
             // 0.05 seconds is three frames at 60 per second, after which the tween ends without a
             // `stop`.
             tween = std::make_shared<scene::animation::Tween>(platform::lang::Value(quad), 0.05);
             tween->animate("y", 20);
             driver->mainJuggler().add(tween);
         },
         3},
        {"a playing clip", [&] { driver->mainJuggler().add(clip); }, 3,
         [&] { driver->mainJuggler().remove(clip); }},
        {"a text changed", [&] { label->setText("b"); }, 1},
        {"a stage resized", [&] { driver->stage()->setStageWidth(32); }, 1},
        {"a view port moved", [&] { driver->setViewPort(platform::geom::Rectangle(2, 0, 62, 48)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene and run in order, so the drawing caused by the previous one
        // must be over first.
        ASSERT_TRUE(rests());
        c.change();
        for (int i = 0; i < c.frames; ++i) {
            const Frame f = frame();
            EXPECT_EQ(f.drawn, 1u) << "frame " << i;
            EXPECT_EQ(f.shown, 1u) << "frame " << i;
        }
        c.stop();
        // A single change has to settle within two frames. Changes that run over several frames
        // get ten, since their last step may still be drawn after the counted ones.
        EXPECT_TRUE(rests(c.frames > 1 ? 10 : 2)) << "the change keeps the scene from resting";
    }
}

TEST_F(IdleFrames, TheWindowAndTheOverlayReachTheScreenWithoutTheSceneBeingDrawn) {
    auto field = platform::text::TextField::make();
    field->setType("input");
    field->setDefaultTextFormat(platform::text::TextFormat("Verdana", 12, 0x000000));
    field->setWidth(40);
    field->setHeight(16);
    runtime->stage()->addChild(field);
    ASSERT_TRUE(rests());
    // Focus gives the field its caret and directs typed text to it, which the first two cases
    // need.
    runtime->stage()->setFocus(field);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"typed text", [&] { type("x"); }},
        {"the caret's blink",
         [&] {
             // The caret turns off once its half period is over.
             runtime->advanceTime(platform::runtime::OverlayCompositor::BLINK_MS);
         }},
        {"an exposed window",
         [&] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             runtime->handleEvent(e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rests());
        // Both counters are read before the change, because letting time pass may itself show a
        // frame, which the result of frame() would leave out.
        const uint64_t shown = runtime->framesShown();
        const uint64_t drawn = driver->framesDrawn();
        c.change();
        frame();
        EXPECT_GE(runtime->framesShown() - shown, 1u);
        EXPECT_EQ(driver->framesDrawn(), drawn) << "the scene's picture is shown again, not drawn";
    }
}

TEST_F(IdleFrames, AResizedWindowAndALostContextAreDrawnAgain) {
    ASSERT_TRUE(rests());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 60;
    e.window.data2 = 40;
    runtime->handleEvent(e);
    Frame f = frame();
    EXPECT_EQ(f.shown, 1u) << "a resized window";
    ASSERT_TRUE(rests());

    const uint64_t drawn = driver->framesDrawn();
    // SetUp switched on the handling of lost contexts, so the driver asks for a new one instead of
    // stopping. The four frames below give it time to arrive and be drawn to.
    runtime->stage()->stage3Ds()[0]->simulateContextLoss();
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_GT(driver->framesDrawn(), drawn) << "the new context's first frame is drawn";
    EXPECT_TRUE(rests());
}
