// The runtime's frames draw again only over what changed, on the picture kept
// from the frames before: each such frame must read back exactly as the same
// scene drawn whole.
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/events/Event.h"
#include "platform/geom/Rectangle.h"
#include "scene/DriverTestKit.h"
#include "scene/RenderTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/filters/BlurFilter.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "support/ManualRuntime.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using platform::geom::Rectangle;
using scene::core::SceneDriver;
using scene::display::Image;
using scene::display::MovieClip;
using scene::display::Quad;
using scene::display::Sprite;

namespace {

constexpr int W = 240, H = 160;

// A quad that counts the times it is drawn.
class CountedQuad : public Quad {
  public:
    using Quad::Quad;
    // Counts calls, so a test can tell an object that was passed over from one that was drawn
    // again with the same result.
    void render(scene::core::RenderSupport& support, double parentAlpha) override {
        ++renders;
        Quad::render(support, parentAlpha);
    }
    int renders = 0;
};

// Sets up a driver on a headless GL host with a small but varied scene, and compares frames pixel
// by pixel. A test changes something, calls frame() to let the driver draw as the loop would, then
// drawnAsWhole() to hold the result against a full render() of the same scene. The driver's
// counters tell which way a frame was drawn; the pixels tell whether it was drawn right.
class DrawnInPart : public testing::Test {
  protected:
    void SetUp() override {
        SceneDriver::setHandleLostContext(true);
        host = test::HeadlessGl::makeHost();
        stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
        native = scene_test::nativeStage(W, H);
        driver = std::make_shared<SceneDriver>(&scene_test::emptyRootClass(), native, nullptr, stage3D);
        // Answers the driver's request for a context; the bench and the first drawing below come
        // after it.
        host->runPending();
        driver->start();
        driver->stage()->setColor(0x203040);
        buildBench();
        // Gives the frames that follow a complete picture to keep and draw over.
        driver->render();
    }
    void TearDown() override {
        // The flag is static and outlives the test, so it is put back, after the driver that
        // worked under it is gone.
        driver.reset();
        SceneDriver::setHandleLostContext(false);
    }

    // A bench: a table top, apparatus (pictures, a playing clip, a label), a
    // group under a blur and a clipped group.
    void buildBench() {
        auto& stage = *driver->stage();
        bench = std::make_shared<Sprite>();
        stage.addChild(bench);
        auto top = std::make_shared<Quad>(W - 20, H - 30, 0x806040);
        top->setX(10);
        top->setY(20);
        bench->addChild(top);
        // The pictures are 12, 15, 18 and 21 wide, and their red runs 0x10, 0x40, 0x70, 0xA0, so
        // no two look alike. Alpha 0xCC lets the table top show through: drawing one again without
        // first restoring what lies below would blend it twice and change the pixels.
        for (int i = 0; i < 4; ++i) {
            auto picture = std::make_shared<Image>(
                scene_test::solidTexture(12 + 3 * i, 10, 0xCC10A0F0u + 0x300000u * i));
            picture->setX(20 + 45 * i);
            picture->setY(30 + 7 * i);
            bench->addChild(picture);
            pictures.push_back(picture);
        }
        // Three frames of one size, the last half transparent, so changing to it must also bring
        // back the table top underneath.
        frames = {scene_test::solidTexture(11, 10, 0xFFFF0000), scene_test::solidTexture(11, 10, 0xFF00FF00),
                  scene_test::solidTexture(11, 10, 0x800000FF)};
        clip = std::make_shared<MovieClip>(frames, 30);
        // A position between whole pixels: the edges cover some pixels only in part, and the
        // changed area has to take those in as well. The clip is given to no juggler here, so it
        // plays only when a test advances it.
        clip->setX(100.5);
        clip->setY(90.25);
        bench->addChild(clip);
        label = std::make_shared<scene::text::TextField>(60, 12, "12.5 V", scene::text::BitmapFont::MINI, 10);
        label->setX(150);
        label->setY(120);
        bench->addChild(label);

        blurred = std::make_shared<Sprite>();
        blurred->setX(30);
        blurred->setY(100);
        // The blur spreads past the 14x14 quad, so a change to the quad touches more pixels than
        // its own bounds.
        blur = std::make_shared<scene::filters::BlurFilter>(2, 2);
        blurred->setFilter(blur);
        blurredPart = std::make_shared<Quad>(14, 14, 0xFFFFFF);
        blurred->addChild(blurredPart);
        bench->addChild(blurred);

        clipped = std::make_shared<Sprite>();
        clipped->setX(170);
        clipped->setY(40);
        // The part starts at 20 and is 30 wide, so it reaches to 50 while the window ends at 40.
        // Only stage x from 190 to 210 shows, and the rest must stay hidden when the area is drawn
        // again.
        const Rectangle window(0, 0, 40, 30);
        clipped->setClipRect(&window);
        clippedPart = std::make_shared<Quad>(30, 30, 0x00FFFF);
        clippedPart->setX(20);
        clipped->addChild(clippedPart);
        bench->addChild(clipped);
    }

    // One frame of the runtime's loop.
    void frame() {
        // Goes through the driver's own frame listener. Calling driver->render() instead would
        // draw the scene whole and prove nothing about frames drawn in part.
        native->dispatchEvent(
            std::make_shared<platform::events::Event>(platform::events::Event::ENTER_FRAME));
    }

    platform::display::BitmapData picture() {
        platform::display::BitmapData shot(W, H, true, 0);
        driver->context3D()->drawToBitmapData(shot);
        return shot;
    }

    // The frame drawn (in part or whole) against the same scene drawn whole:
    // the first pixel that differs, if any.
    testing::AssertionResult drawnAsWhole() {
        // The picture has to be read before render() replaces it. Afterwards the whole drawing is
        // what stands, so an error in one step is not carried into the next. The call itself
        // draws, so tests read the counters they compare after it, not before.
        const platform::display::BitmapData drawn = picture();
        driver->render();
        const platform::display::BitmapData whole = picture();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (drawn.getPixel32(x, y) != whole.getPixel32(x, y)) {
                    char text[96];
                    std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%08x, drawn whole 0x%08x", x, y,
                                  drawn.getPixel32(x, y), whole.getPixel32(x, y));
                    return testing::AssertionFailure() << text;
                }
        return testing::AssertionSuccess();
    }

    // Declared ahead of stage3D, which is made from it: members are destroyed in reverse order, so
    // the host goes after it.
    std::unique_ptr<platform::display3d::ManualStage3DHost> host;
    test::ManualRuntime runtime;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<platform::display::Stage> native;
    std::shared_ptr<SceneDriver> driver;
    std::shared_ptr<Sprite> bench, blurred, clipped;
    std::vector<std::shared_ptr<Image>> pictures;
    std::vector<scene::textures::TexturePtr> frames;
    std::shared_ptr<MovieClip> clip;
    std::shared_ptr<scene::text::TextField> label;
    std::shared_ptr<scene::filters::BlurFilter> blur;
    std::shared_ptr<Quad> blurredPart, clippedPart;
};

} // namespace

TEST_F(DrawnInPart, EachKindOfChangeDrawsAsTheWholeSceneWould) {
    // Kept outside the table, because one case creates the object and a later one removes it.
    std::shared_ptr<Quad> added;
    std::shared_ptr<Sprite> popup;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool inPart; // drawn over the changed area only
    };
    // The cases run in order on one scene and build on each other: "shown again" needs "hidden",
    // and "the popup closed" needs "a popup". Moving or dropping one can leave another with
    // nothing to change. The clip advances by 1.5 frame lengths, 0.05 s at 30 frames a second, to
    // land in the middle of a frame rather than on its edge.
    const Case cases[] = {
        {"a clip's next frame", [&] { clip->advanceTime(1.5 / 30); }, true},
        {"a picture's texture", [&] { pictures[0]->setTexture(frames[1]); }, true},
        {"a move", [&] { pictures[1]->setX(pictures[1]->x() + 17.5); }, true},
        {"a rotation", [&] { pictures[2]->setRotation(0.7); }, true},
        {"a scale", [&] { pictures[3]->setScaleX(2.5); }, true},
        {"an alpha", [&] { clip->setAlpha(0.4); }, true},
        {"hidden", [&] { pictures[1]->setVisible(false); }, true},
        {"shown again", [&] { pictures[1]->setVisible(true); }, true},
        {"a colour", [&] { blurredPart->setColor(0xFF8000); }, true},
        {"a child added",
         [&] {
             added = std::make_shared<Quad>(9, 7, 0x10FF10);
             added->setX(60);
             added->setY(60);
             bench->addChild(added);
         },
         true},
        {"a child removed", [&] { added->removeFromParent(); }, true},
        {"an order", [&] { bench->setChildIndex(pictures[0].get(), bench->numChildren() - 1); }, true},
        {"a text", [&] { label->setText("-3.75 A"); }, true},
        {"a text's box", [&] { label->setWidth(30); }, true},
        {"a part under a filter", [&] { blurredPart->setX(9); }, true},
        {"the filtered group moved", [&] { blurred->setY(104); }, true},
        {"a filter's input changed", [&] { blur->setBlurX(4); }, false},
        {"a part of a clipped group", [&] { clippedPart->setX(4); }, true},
        {"the clip moved",
         [&] {
             const Rectangle window(5, 5, 20, 20);
             clipped->setClipRect(&window);
         },
         true},
        {"a filter removed", [&] { blurred->setFilter(nullptr); }, true},
        {"a popup",
         [&] {
             popup = std::make_shared<Sprite>();
             auto face = std::make_shared<Quad>(70, 40, 0xEEEEEE);
             popup->addChild(face);
             auto text =
                 std::make_shared<scene::text::TextField>(60, 12, "Save?", scene::text::BitmapFont::MINI, 10);
             text->setColor(0x000000);
             text->setX(5);
             text->setY(10);
             popup->addChild(text);
             popup->setX(80);
             popup->setY(50);
             driver->stage()->addChild(popup);
         },
         true},
        {"the popup closed", [&] { popup->removeFromParent(); }, true},
        {"a panel over the bench",
         [&] {
             // 200 by 140 is 28000 of the 38400 pixels, well over half, so the frame is expected
             // to be drawn whole. The popup, at 70 by 40, covers 2800 and is drawn in part.
             auto panel = std::make_shared<Quad>(W - 40, H - 20, 0x404040);
             panel->setX(20);
             panel->setY(10);
             bench->addChild(panel);
         },
         false},
        {"the text overlay", [&] { driver->showFatalError("lost", false); }, false},
        {"a stage resized", [&] { driver->stage()->setStageWidth(W - 20); }, false},
        {"a window resized", [&] { driver->setViewPort(Rectangle(0, 0, W - 10, H)); }, false},
        {"a lost context",
         [&] {
             stage3D->simulateContextLoss();
             // A frame without a context must count neither as whole nor as in part: the one whole
             // frame expected below is the frame after the new context has come.
             frame();
             host->runPending();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settles the scene, so that the next frame has the case's own change to deal with and
        // nothing left over.
        frame();
        ASSERT_TRUE(drawnAsWhole());
        const uint64_t inPart = driver->framesDrawnInPart(), whole = driver->framesDrawnWhole();
        c.change();
        frame();
        // Exactly one of the two counters goes up, and by one: the frame was drawn, once, and in
        // the expected way.
        EXPECT_EQ(driver->framesDrawnInPart() - inPart, c.inPart ? 1u : 0u);
        EXPECT_EQ(driver->framesDrawnWhole() - whole, c.inPart ? 0u : 1u);
        // Part of the scene must stay below 19200 pixels, half of 240 by 160. A whole frame must
        // equal the back buffer, whose size is asked for rather than taken as W * H, since one
        // case resizes the view port.
        if (c.inPart)
            EXPECT_LT(driver->pixelsDrawnLastFrame(), W * H / 2u);
        else
            EXPECT_EQ(driver->pixelsDrawnLastFrame(),
                      static_cast<uint64_t>(driver->context3D()->backBufferWidth()) *
                          driver->context3D()->backBufferHeight());
        EXPECT_TRUE(drawnAsWhole());
    }
}

TEST_F(DrawnInPart, AFrameWithoutChangeDrawsNothing) {
    // Takes up whatever is still open from the setup, so the two frames after it have nothing to
    // draw.
    frame();
    const uint64_t drawn = driver->framesDrawn();
    frame();
    frame();
    EXPECT_EQ(driver->framesDrawn(), drawn);
}

TEST_F(DrawnInPart, TwoFarApartAnimationsDrawOnlyTheirOwnAreas) {
    frame();
    // The picture is 12 by 10 at (20, 30) and the label 60 by 12 at (150, 120): about 840 pixels
    // in two areas. A single rectangle around both would be 190 by 102, or 19380, far above the
    // limit below.
    pictures[0]->setTexture(frames[2]);
    label->setText("0.00 W");
    frame();
    // The corners of the bench between them are not drawn.
    EXPECT_LT(driver->pixelsDrawnLastFrame(), 3000u);
    EXPECT_TRUE(drawnAsWhole());
}

TEST_F(DrawnInPart, ALongRandomRunOfSmallChangesDrawsAsWholeAfterEachStep) {
    // A fixed seed repeats the same run each time with the same standard library, so a step named
    // in a failure can be reached again.
    std::mt19937 random(20261219);
    std::vector<std::shared_ptr<scene::display::DisplayObject>> movable(pictures.begin(), pictures.end());
    movable.push_back(clip);
    movable.push_back(label);
    movable.push_back(blurredPart);
    movable.push_back(clippedPart);
    std::uniform_int_distribution<size_t> pick(0, movable.size() - 1);
    std::uniform_real_distribution<double> step(-6.0, 6.0);
    std::uniform_int_distribution<int> kind(0, 3);
    const auto start = std::chrono::steady_clock::now();
    int inPart = 0;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // One, two or three changes before a frame, so that several areas, near or far apart, also
        // come together in one drawing.
        for (int n = 0; n < 1 + i % 3; ++n) {
            auto& object = *movable[pick(random)];
            switch (kind(random)) {
            case 0:
                object.setX(object.x() + step(random));
                object.setY(object.y() + step(random) / 2);
                break;
            case 1:
                // This kind leaves the picked object alone and changes the clip and a picture
                // instead. The remainders bring an index from 0 to 7 into the range of the smaller
                // lists: 7 gives picture 3 and frame 1.
                clip->advanceTime(1.0 / 30);
                pictures[pick(random) % pictures.size()]->setTexture(frames[pick(random) % frames.size()]);
                break;
            case 2:
                // Stays between 0.25 and 1, so nothing fades out altogether: a step of -3 gives
                // 0.25 + 0.75 * 3 / 6 = 0.625.
                object.setAlpha(0.25 + 0.75 * std::abs(step(random)) / 6);
                break;
            default:
                object.setRotation(object.rotation() + step(random) / 20);
                break;
            }
        }
        const uint64_t before = driver->framesDrawnInPart();
        frame();
        // Adds one for a frame drawn in part and nothing for one drawn whole.
        inPart += static_cast<int>(driver->framesDrawnInPart() - before);
        ASSERT_TRUE(drawnAsWhole());
        // A bound on the time: the run is meant to take well under a second or two.
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    }
    // Without this floor the pixel checks would also pass if each frame were simply drawn whole.
    EXPECT_GT(inPart, 200) << "most small changes are drawn in part";
}

TEST_F(DrawnInPart, PassesOverWhatLiesWhollyOutsideTheChangedAreas) {
    auto& stage = *driver->stage();
    // Far from the first picture; beside it, with a gap only a blur's margin
    // crosses; and on a parent that lies outside while the child reaches in.
    auto far = std::make_shared<CountedQuad>(10, 10, 0xF0F000);
    far->setX(200);
    far->setY(130);
    stage.addChild(far);
    auto glowing = std::make_shared<Sprite>();
    // The first picture spans x from 20 to 32 and will move by 1, so the change ends at 33. This
    // quad starts at 38: its bare bounds miss the change and only its blur reaches over the gap.
    glowing->setX(38);
    glowing->setY(30);
    glowing->setFilter(std::make_shared<scene::filters::BlurFilter>(4, 4));
    auto glowingPart = std::make_shared<CountedQuad>(6, 6, 0xFFFFFF);
    glowing->addChild(glowingPart);
    stage.addChild(glowing);
    auto holder = std::make_shared<Sprite>();
    holder->setX(180);
    holder->setY(0);
    auto reaching = std::make_shared<CountedQuad>(8, 8, 0xFF00FF);
    // 180 - 160 puts the child at x 20, y 32, on top of the first picture. Judging by the parent's
    // position alone would skip it.
    reaching->setX(-160);
    reaching->setY(32);
    holder->addChild(reaching);
    stage.addChild(holder);
    frame();
    ASSERT_TRUE(drawnAsWhole());
    frame();

    // Read after drawnAsWhole(), whose full render() draws the quads too and would be mixed into
    // the counts.
    const int farBefore = far->renders, glowingBefore = glowingPart->renders,
              reachingBefore = reaching->renders;
    const uint64_t inPart = driver->framesDrawnInPart();
    pictures[0]->setX(pictures[0]->x() + 1);
    frame();
    // Has to hold for the counts below to mean anything: a whole frame would draw the far quad as
    // well.
    ASSERT_EQ(driver->framesDrawnInPart(), inPart + 1);
    EXPECT_EQ(far->renders, farBefore);
    // More than before, not exactly one more: how often a part under a filter is rendered for one
    // frame is left open.
    EXPECT_GT(glowingPart->renders, glowingBefore);
    EXPECT_GT(reaching->renders, reachingBefore);
    // Comes last, because it draws the whole scene and would raise the far quad's count.
    EXPECT_TRUE(drawnAsWhole());
}
