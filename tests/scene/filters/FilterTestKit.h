#pragma once

#include "platform/display3D/Context3D.h"
#include "platform/display3D/Program3D.h"
#include "scene/RenderTestKit.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Stage.h"
#include "scene/filters/FragmentFilter.h"
#include "scene/textures/Texture.h"
#include "scene/utils/RectangleUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace filter_test {

// What a filter pass or a filtered object's render saw, in order: "object>texture"
// when the object was drawn into a texture, "object>screen" into the back buffer,
// "pass<i>" for each pass.
using Log = std::vector<std::string>;

// A leaf of a fixed size (0, 0, w, h) that logs where it is drawn.
class Leaf : public scene::display::DisplayObject {
  public:
    Leaf(double w, double h, Log* log = nullptr) : mW(w), mH(h), mLog(log) {}

    using DisplayObject::getBounds;
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& result) const override {
        return scene::utils::RectangleUtil::getBounds({0, 0, mW, mH}, getTransformationMatrix(targetSpace),
                                                      result);
    }
    void render(scene::core::RenderSupport& support, double parentAlpha) override {
        lastAlpha = parentAlpha;
        if (mLog) mLog->push_back(support.renderTarget() ? "object>texture" : "object>screen");
    }

    double lastAlpha = 0;

  private:
    double mW, mH;
    Log* mLog;
};

// One pass of a concrete filter as activate() saw it.
struct PassRecord {
    int pass;
    // The pass input and the context's render target then (null: the back buffer).
    const void* input;
    const void* target;
    double inputNativeWidth;
    double inputNativeHeight;
};

// A concrete filter with the standard programs that records its passes.
class ProbeFilter : public scene::filters::FragmentFilter {
  public:
    explicit ProbeFilter(int numPasses = 1, double resolution = 1.0, Log* log = nullptr)
        : FragmentFilter(numPasses, resolution), mLog(log) {}

    using FragmentFilter::setMarginX;
    using FragmentFilter::setMarginY;
    using FragmentFilter::setNumPasses;

    std::vector<PassRecord> passes;
    int programsCreated = 0;

  protected:
    void createPrograms() override {
        ++programsCreated;
        mProgram = assembleAgal();
    }
    void activate(int pass, platform::display3d::Context3D& context,
                  scene::textures::Texture& texture) override {
        passes.push_back({pass, texture.base().get(), context.renderTarget().get(), texture.nativeWidth(),
                          texture.nativeHeight()});
        if (mLog) mLog->push_back("pass" + std::to_string(pass));
        context.setProgram(mProgram);
    }

  private:
    Log* mLog;
    std::shared_ptr<platform::display3d::Program3D> mProgram;
};

// A recording driver with a stage of its back buffer's size.
struct FilterScene {
    FilterScene(int width = 400, int height = 300)
        : gpu(width, height), stage(std::make_shared<scene::display::Stage>(width, height)) {}

    // One frame as the driver draws it.
    void renderFrame() {
        support.nextFrame();
        support.setOrthographicProjection(0, 0, stage->stageWidth(), stage->stageHeight());
        stage->render(support, 1.0);
        support.finishQuadBatch();
    }

    scene_test::RecordingDriver gpu;
    std::shared_ptr<scene::display::Stage> stage;
    scene::core::RenderSupport support;
};

} // namespace filter_test
