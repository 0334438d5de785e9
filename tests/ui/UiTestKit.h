#pragma once

#include "scene/RenderTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/display/Stage.h"
#include "ui/core/UIControl.h"
#include "ui/core/ValidationQueue.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui_test {

// A control whose draw is scripted by the test: each draw is logged by name and
// then runs the hook.
class TestControl : public ui::core::UIControl {
  public:
    explicit TestControl(std::string name, std::vector<std::string>* log = nullptr) : mLog(log) {
        setName(name);
    }
    static std::shared_ptr<TestControl> make(std::string name, std::vector<std::string>* log = nullptr) {
        return std::make_shared<TestControl>(std::move(name), log);
    }

    std::function<void(TestControl&)> onDraw;
    int draws = 0;

    using UIControl::actualWidth;
    using UIControl::explicitWidth;
    using UIControl::isInvalid;
    using UIControl::setInvalidationFlag;
    using UIControl::setSizeInternal;

  protected:
    void draw() override {
        ++draws;
        if (mLog) mLog->push_back(name());
        if (onDraw) onDraw(*this);
    }

  private:
    std::vector<std::string>* mLog;
};

// A current scene driver (recording GL fake) with its stage; frame() runs one
// pass of the driver's validation queue through its juggler.
class UiScene {
  public:
    UiScene() : recording(400, 300) {}

    scene::display::Stage& stage() const { return *recording.driver->stage(); }
    std::shared_ptr<ui::core::ValidationQueue> queue() const {
        return ui::core::ValidationQueue::forSceneDriver(recording.driver.get());
    }
    void frame() const { recording.driver->mainJuggler().advanceTime(1.0 / 60); }

    scene_test::RecordingDriver recording;
};

// What a throwing draw throws.
struct DrawFailure : std::runtime_error {
    DrawFailure() : std::runtime_error("draw failed") {}
};

} // namespace ui_test
