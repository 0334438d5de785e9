#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "scene/DriverTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "support/PictureFolder.h"
#include "support/gpu/HeadlessGl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace scene_test {

// A stage drawn by a real OpenGL ES context (headless), read back into a
// bitmap and kept as a PNG under the build folder for a look.
class GlScene {
  public:
    GlScene(int width, int height) : host(test::HeadlessGl::makeHost()), width(width), height(height) {
        stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
        driver = driverOn(*host, stage3D, width, height);
        stage = std::make_shared<scene::display::Stage>(width, height);
    }

    // One frame on `background` (0xRRGGBB), read back.
    platform::display::BitmapData& renderFrame(uint32_t background) {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, width, height);
        scene::core::RenderSupport::clear(background, 1.0);
        stage->render(support, 1.0);
        support.finishQuadBatch();
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }

    // Writes the last frame as `name` in the pictures folder under the build folder.
    void save(const std::string& name) {
        const std::string path = (test::pictureFolder() / name).string();
        ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
        std::printf("screenshot: %s\n", path.c_str());
    }

    std::unique_ptr<platform::display3d::ManualStage3DHost> host;
    int width, height;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<scene::display::Stage> stage;
    scene::core::RenderSupport support;
    platform::display::BitmapData shot{width, height, true, 0};
};

// The channels of 0xAARRGGBB.
inline int red(uint32_t c) {
    return c >> 16 & 0xFF;
}
inline int green(uint32_t c) {
    return c >> 8 & 0xFF;
}
inline int blue(uint32_t c) {
    return c & 0xFF;
}

} // namespace scene_test
