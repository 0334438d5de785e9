#pragma once

// A plain stage on a manual clock with a touch processor that scripts touches
// one event at a time, and a fresh tween engine per test.
#include "platform/lang/Object.h"
#include "platform/lang/Value.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "support/ManualRuntime.h"
#include "tween/BasicTween.h"
#include "tween/TweenEngine.h"
#include "tween/core/Animation.h"

#include <gtest/gtest.h>

#include <memory>

namespace labtest {

using scene::events::TouchPhase;

class TouchStage {
  public:
    TouchStage(double width = 1024, double height = 768)
        : stage(std::make_shared<scene::display::Stage>(width, height)) {
        tween::TweenEngine::reset();
        runtime.clock().set(1000);
        processor = std::make_shared<scene::events::TouchProcessor>(stage);
    }
    ~TouchStage() {
        processor->dispose();
        tween::TweenEngine::reset();
    }

    // One touch event at (x, y) after `ms` milliseconds of the clock.
    void touch(std::string_view phase, double x, double y, double ms = 16) {
        runtime.clock().advance(ms);
        processor->enqueue(0, phase, x, y);
        processor->advanceTime(ms / 1000);
    }
    void press(double x, double y, double ms = 16) { touch(TouchPhase::BEGAN, x, y, ms); }
    void move(double x, double y, double ms = 16) { touch(TouchPhase::MOVED, x, y, ms); }
    void release(double x, double y, double ms = 16) { touch(TouchPhase::ENDED, x, y, ms); }
    // Runs the tweens `ms` milliseconds on.
    void frame(double ms) {
        runtime.clock().advance(ms);
        tween::core::Animation::_updateRoot();
        tween::BasicTween::_dumpGarbage();
    }

    test::ManualRuntime runtime;
    std::shared_ptr<scene::display::Stage> stage;
    std::shared_ptr<scene::events::TouchProcessor> processor;
};

} // namespace labtest
