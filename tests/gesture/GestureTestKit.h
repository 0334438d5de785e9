#pragma once

#include "gesture/GestureManager.h"
#include "gesture/data/Gesture.h"
#include "gesture/data/GestureVars.h"
#include "gesture/events/VornGestureEvent.h"
#include "platform/lang/Value.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace gesturetest {

using gesture::GestureManager;
using gesture::data::Gesture;
using gesture::data::GestureVars;
using gesture::events::VornGestureEvent;
using platform::lang::FunctionPtr;
using platform::lang::Value;
using scene::events::TouchPhase;

// A 1024 x 768 stage with a 200 x 100 quad at (100, 100), a touch processor that
// scripts touches one event at a time, and a manual runtime for the recognisers'
// timers. Callbacks made by cb() write "tag state dx,dy" lines to `log`.
class GestureTest : public testing::Test {
  protected:
    GestureTest() {
        target->setX(100);
        target->setY(100);
        stage->addChild(target);
        processor = std::make_shared<scene::events::TouchProcessor>(stage);
    }
    ~GestureTest() override {
        GestureManager::removeAll(target);
        processor->dispose();
    }

    // A callback that logs under `tag`: the event's state and, when set, dx and dy.
    FunctionPtr cb(const std::string& tag) {
        return spy.listener(tag, 1, [this, tag](std::span<const Value> args) {
            auto event = args.empty() ? nullptr : args[0].asNative<VornGestureEvent>();
            std::ostringstream line;
            line << tag;
            if (event) {
                line << ' ' << event->state;
                if (!std::isnan(event->dx)) line << ' ' << event->dx << ',' << event->dy;
            }
            log.push_back(line.str());
            last = event;
        });
    }

    // One touch event: the input of `id` (0 is the mouse) at (x, y), `dt` seconds later.
    void touch(std::string_view phase, double x, double y, int id = 0, double dt = 0.016) {
        processor->enqueue(id, phase, x, y);
        processor->advanceTime(dt);
    }
    void press(double x, double y, int id = 0) { touch(TouchPhase::BEGAN, x, y, id); }
    void move(double x, double y, int id = 0, double dt = 0.016) { touch(TouchPhase::MOVED, x, y, id, dt); }
    void release(double x, double y, int id = 0) { touch(TouchPhase::ENDED, x, y, id); }
    // Control held: the processor mirrors the mouse through the stage centre as touch 1.
    void holdControl(bool down) {
        stage->dispatchEvent(std::make_shared<scene::events::KeyboardEvent>(
            down ? scene::events::KeyboardEvent::KEY_DOWN : scene::events::KeyboardEvent::KEY_UP, 0, 17));
    }

    std::shared_ptr<GestureManager> attach(const std::shared_ptr<GestureVars>& vars,
                                           bool simultaneous = false) {
        return GestureManager::add(target, vars->vars(), simultaneous);
    }

    test::ManualRuntime runtime;
    std::shared_ptr<scene::display::Stage> stage = std::make_shared<scene::display::Stage>(1024, 768);
    std::shared_ptr<scene::display::Quad> target = std::make_shared<scene::display::Quad>(200, 100);
    std::shared_ptr<scene::events::TouchProcessor> processor;
    test::ListenerSpy spy;
    std::vector<std::string> log;
    std::shared_ptr<VornGestureEvent> last;
};

} // namespace gesturetest
