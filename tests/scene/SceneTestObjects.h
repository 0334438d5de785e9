#pragma once

#include "platform/lang/Error.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Stage.h"
#include "scene/filters/FragmentFilter.h"
#include "scene/utils/RectangleUtil.h"
#include "support/ListenerSpy.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scene_test {

using scene::display::DisplayObject;
using scene::display::DisplayObjectContainer;
using scene::display::Stage;

// What a render pass handed to the leaves, in order.
struct RenderRecord {
    std::string name;
    platform::geom::Matrix modelView;
    std::string blendMode;
    double alpha;
};

// A leaf with a rectangle of its own, (0, 0, w, h) in its space.
class Box : public DisplayObject {
  public:
    Box(double w = 10, double h = 10, std::string n = {}) : mW(w), mH(h) { setName(n); }
    static std::shared_ptr<Box> make(double w = 10, double h = 10, std::string n = {}) {
        return std::make_shared<Box>(w, h, std::move(n));
    }

    using DisplayObject::getBounds;
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& result) const override {
        scene::utils::RectangleUtil::getBounds({0, 0, mW, mH}, getTransformationMatrix(targetSpace), result);
        if (onMeasure) onMeasure();
        return result;
    }
    DisplayObject* hitTest(const platform::geom::Point& p, bool forTouch = false) override {
        DisplayObject* hit = DisplayObject::hitTest(p, forTouch);
        if (onMeasure) onMeasure();
        return hit;
    }
    void render(scene::core::RenderSupport& support, double parentAlpha) override {
        if (log)
            log->push_back({name(), support.modelViewMatrix(), support.blendMode(), parentAlpha * alpha()});
        if (onMeasure) onMeasure();
    }
    void dispose() override {
        ++disposeCount;
        if (disposeLog) disposeLog->push_back(name());
        DisplayObject::dispose();
    }

    double mW, mH;
    std::vector<RenderRecord>* log = nullptr;
    std::vector<std::string>* disposeLog = nullptr;
    // Runs inside bounds, hit tests and rendering: the place where a misbehaving
    // subclass changes the tree under the caller's loop.
    std::function<void()> onMeasure;
    int disposeCount = 0;
};

// A box whose render throws while `failing` is set: an error in the middle of a frame.
class FailingBox : public Box {
  public:
    using Box::Box;
    void render(scene::core::RenderSupport& support, double parentAlpha) override {
        if (failing) throw platform::lang::Error("the box failed");
        Box::render(support, parentAlpha);
    }
    bool failing = true;
};

// A plain container; the base class itself is abstract.
class Group : public DisplayObjectContainer {
  public:
    explicit Group(std::string n = {}) { setName(n); }
    static std::shared_ptr<Group> make(std::string n = {}) { return std::make_shared<Group>(std::move(n)); }
};

class RecordingFilter : public scene::filters::FragmentFilter {
  public:
    void render(DisplayObject& object, scene::core::RenderSupport&, double parentAlpha) override {
        rendered.push_back(object.name());
        lastAlpha = parentAlpha;
    }
    scene::display::QuadBatchPtr compile(DisplayObject& object) override {
        compiled.push_back(object.name());
        return output;
    }
    void dispose() override { ++disposeCount; }
    void createPrograms() override {}
    void activate(int, platform::display3d::Context3D&, scene::textures::Texture&) override {}

    std::vector<std::string> rendered;
    std::vector<std::string> compiled;
    // What compile() hands out.
    scene::display::QuadBatchPtr output;
    double lastAlpha = 0;
    int disposeCount = 0;
};

// "Kind: message" of the error `f` throws, or "no error".
template <typename F> std::string errorText(F f) {
    try {
        f();
    } catch (const platform::lang::Error& e) {
        return std::string(e.name()) + ": " + e.message();
    }
    return "no error";
}

// Records `tag` on the shared spy from inside a listener, for what the listener
// saw at that moment.
inline void recordTag(test::ListenerSpy& spy, std::string tag) {
    spy.listener(std::move(tag), 0)->call();
}

// Makes `stage` the current driver's stage for the lifetime of the guard.
struct CurrentStage {
    explicit CurrentStage(Stage* stage) {
        DisplayObject::setCurrentStageSource([stage] { return stage; });
    }
    ~CurrentStage() { DisplayObject::setCurrentStageSource(nullptr); }
};

} // namespace scene_test
