#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/NullBackend.h"
#include "platform/display3D/RecordingContext3D.h"
#include "platform/display3D/Stage3D.h"
#include "scene/DriverTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "scene/textures/Texture.h"
#include "support/PictureFolder.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scene_test {

// A current driver on a Stage3D whose context is the recording fake, with a
// back buffer of the given size. Rendering code finds it through SceneDriver.
// Lost contexts are set up again while it lives.
class RecordingDriver {
  public:
    explicit RecordingDriver(int width = 400, int height = 300, const std::string& profile = "baseline")
        : stage3D(std::make_shared<platform::display3d::Stage3D>(host)) {
        // The flag may only change while no driver exists; a second kit inside
        // another finds it set already.
        if (!scene::core::SceneDriver::current()) scene::core::SceneDriver::setHandleLostContext(true);
        driver = driverOn(host, stage3D, width, height, profile);
        context().clearCalls();
    }
    ~RecordingDriver() {
        driver.reset();
        if (!scene::core::SceneDriver::current()) scene::core::SceneDriver::setHandleLostContext(false);
    }

    platform::display3d::RecordingContext3D& context() const {
        return static_cast<platform::display3d::RecordingContext3D&>(*stage3D->context3D());
    }
    // A lost context is replaced by a new recording one on the next turn.
    void loseAndRestoreContext() {
        stage3D->simulateContextLoss();
        host.runPending();
    }

    // The numbers of triangles of every draw call since the last clearCalls().
    std::vector<int> drawnTriangles() const {
        std::vector<int> result;
        for (const auto& call : context().calls())
            if (call.name == "drawTriangles") result.push_back(call.args[2].toInt32());
        return result;
    }
    // The scissor rectangles set, as text ("null" for none).
    std::vector<std::string> scissors() const {
        std::vector<std::string> result;
        for (const auto& call : context().calls())
            if (call.name == "setScissorRectangle")
                result.push_back(call.args[0].isNull() ? "null" : call.args[0].toString());
        return result;
    }

    platform::display3d::ManualStage3DHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

// A current driver on a Stage3D whose context keeps no record of its calls and
// draws nothing, as quiet as the application's: for counting allocations.
class QuietDriver {
  public:
    explicit QuietDriver(int width = 400, int height = 300)
        : host([](std::string_view profile, platform::display3d::Stage3DHost& h) {
              return std::make_shared<platform::display3d::Context3D>(
                  std::make_shared<platform::display3d::NullBackend>(), std::string(profile), &h);
          }),
          stage3D(std::make_shared<platform::display3d::Stage3D>(host)) {
        driver = driverOn(host, stage3D, width, height);
    }
    ~QuietDriver() { driver.reset(); }

    platform::display3d::ManualStage3DHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

// A current driver on a Stage3D whose context draws with a real (headless) GL
// context, with a back buffer of the given size.
class GlDriver {
  public:
    GlDriver(int width, int height) : host(test::HeadlessGl::makeHost()) {
        stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
        driver = driverOn(*host, stage3D, width, height);
    }
    ~GlDriver() { driver.reset(); }

    platform::display3d::Context3D& context() const { return *stage3D->context3D(); }
    // Reads the back buffer back and keeps it as `fileName` in the pictures
    // folder under the build folder, saying where.
    std::shared_ptr<platform::display::BitmapData> screenshot(const std::string& fileName) const {
        auto shot = std::make_shared<platform::display::BitmapData>(context().backBufferWidth(),
                                                                    context().backBufferHeight(), true, 0);
        context().drawToBitmapData(*shot);
        const std::string path = (test::pictureFolder() / fileName).string();
        EXPECT_TRUE(platform::display::ImageCodec::writePng(*shot, path)) << path;
        std::printf("screenshot: %s\n", path.c_str());
        return shot;
    }

    std::unique_ptr<platform::display3d::ManualStage3DHost> host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
};

// A texture of `w` x `h` pixels of one colour (0xAARRGGBB) on the current context.
inline scene::textures::TexturePtr solidTexture(int w, int h, uint32_t argb = 0xFFFFFFFF,
                                                bool mipMaps = false) {
    auto bitmap = std::make_shared<platform::display::BitmapData>(w, h, true, argb);
    return scene::textures::Texture::fromBitmapData(bitmap, mipMaps);
}

// One frame of the whole stage through `support`, its batch flushed.
inline void renderStage(scene::display::Stage& stage, scene::core::RenderSupport& support) {
    support.nextFrame();
    support.setOrthographicProjection(0, 0, stage.stageWidth(), stage.stageHeight());
    stage.render(support, 1.0);
    support.finishQuadBatch();
}

} // namespace scene_test
