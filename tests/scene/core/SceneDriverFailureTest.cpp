// A frame whose render throws, on the real loop: the error reaches the loop's
// uncaught-error path once per failing frame, and the next frame starts clean.
#include "scene/core/DriverFixture.h"

#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "scene/SceneTestObjects.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/filters/FilterTestKit.h"
#include "scene/textures/Texture.h"

#include <functional>

using drivertest::DriverTest;
using platform::geom::Rectangle;
using scene::display::Quad;
using scene::display::Sprite;

namespace {

// A filter whose passes throw while `failing` is set.
class FailingFilter : public filter_test::ProbeFilter {
  public:
    bool failing = true;

  protected:
    void activate(int pass, platform::display3d::Context3D& context,
                  scene::textures::Texture& texture) override {
        if (failing) throw platform::lang::Error("the filter failed");
        ProbeFilter::activate(pass, context, texture);
    }
};

class FailedFrame : public DriverTest {
  protected:
    FailedFrame() {
        testing::internal::CaptureStdout();
        ready();
        testing::internal::GetCapturedStdout();
        runtime.uncaughtErrorEvents()->addEventListener(
            platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
            platform::lang::Function::fromLambda([this](const std::shared_ptr<platform::events::Event>& e) {
                auto& event = static_cast<platform::events::UncaughtErrorEvent&>(*e);
                errors.push_back(event.error().toString());
                event.preventDefault();
            }));
    }

    // One turn of the loop; whether the scene was presented.
    bool frame() {
        const int before = host.presented();
        runtime.advanceToNextFrame();
        return host.presented() > before;
    }

    // `faulty` fails each frame at draw time with an error of `kind` until
    // `mend` runs; then the frame is drawn in `draws` calls.
    void expectRecovery(const std::shared_ptr<Quad>& faulty, const std::string& kind,
                        const std::function<void()>& mend, int draws) {
        // First: kept after the failure, its quads would be the first batch of
        // every later frame.
        driver->stage()->addChild(faulty);
        driver->stage()->addChild(std::make_shared<Quad>(10, 10));
        EXPECT_FALSE(frame());
        EXPECT_FALSE(frame());
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].rfind(kind + ":", 0), 0u) << errors[0];

        mend();
        context().clearCalls();
        EXPECT_TRUE(frame());
        EXPECT_EQ(errors.size(), 2u);
        EXPECT_EQ(context().count("drawTriangles"), draws);
    }

    std::vector<std::string> errors;
};

} // namespace

TEST_F(FailedFrame, AThrowInsideAClippedSpriteLeavesLaterFramesUnclipped) {
    auto clipped = std::make_shared<Sprite>();
    Rectangle clip(0, 0, 10, 10);
    clipped->setClipRect(&clip);
    auto leaf = std::make_shared<scene_test::FailingBox>(5, 5);
    clipped->addChild(leaf);
    driver->stage()->addChild(clipped);
    auto quad = std::make_shared<Quad>(20, 20);
    quad->setX(100);
    driver->stage()->addChild(quad);

    EXPECT_FALSE(frame());
    EXPECT_EQ(errors, std::vector<std::string>{"Error: the box failed"});

    leaf->failing = false;
    EXPECT_TRUE(frame());
    EXPECT_EQ(errors.size(), 1u);
    // The quad beside the sprite was drawn without a scissor.
    EXPECT_FALSE(context().scissorRectangle().has_value());
    EXPECT_EQ(context().count("drawTriangles"), 1);
}

TEST_F(FailedFrame, AnUnknownBlendModeFailsOnlyTheFramesThatShowIt) {
    auto quad = std::make_shared<Quad>(20, 20);
    quad->setBlendMode("glow");
    expectRecovery(
        quad, "ArgumentError", [&] { quad->setBlendMode("normal"); }, 1);
}

TEST_F(FailedFrame, ADisposedTextureStillShownFailsOnlyTheFramesThatShowIt) {
    auto texture = scene_test::solidTexture(8, 8);
    auto image = std::make_shared<scene::display::Image>(texture);
    texture->dispose();
    expectRecovery(
        image, "Error", [&] { image->setTexture(scene_test::solidTexture(8, 8)); }, 2);
}

TEST_F(FailedFrame, AFailingFilterLeavesNoTargetOrClipBehind) {
    auto filter = std::make_shared<FailingFilter>();
    auto filtered = std::make_shared<Quad>(20, 20);
    filtered->setFilter(filter);
    driver->stage()->addChild(filtered);
    auto quad = std::make_shared<Quad>(20, 20);
    quad->setX(300);
    driver->stage()->addChild(quad);

    EXPECT_FALSE(frame());
    EXPECT_EQ(errors, std::vector<std::string>{"Error: the filter failed"});

    filter->failing = false;
    EXPECT_TRUE(frame());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(context().renderTarget(), nullptr);
    EXPECT_FALSE(context().scissorRectangle().has_value());
}
