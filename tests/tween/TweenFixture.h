#pragma once

#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"
#include "tween/BasicTween.h"
#include "tween/TweenEngine.h"
#include "tween/core/SimpleTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace tween::test {

using platform::lang::Array;
using platform::lang::Function;
using platform::lang::Object;
using platform::lang::ObjectPtr;
using platform::lang::Value;

// A fresh engine per test on a manual clock; frame() is one ticker frame.
class TweenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        TweenEngine::reset();
        runtime.clock().set(1000);
        mErrorListener = Function::make(1, [this](std::span<const Value> args) {
            auto event = args[0].asNative<platform::events::UncaughtErrorEvent>();
            try {
                std::rethrow_exception(event->exception());
            } catch (const std::exception& ex) {
                errors.push_back(ex.what());
            }
            event->preventDefault();
            return Value();
        });
        runtime.uncaughtErrorEvents()->addEventListener("uncaughtError", mErrorListener);
    }
    void TearDown() override { TweenEngine::reset(); }

    void advanceClock(double ms) { runtime.clock().advance(ms); }
    // Advances the clock and runs what one ticker frame runs: the frame update,
    // then the garbage pass (the ticker's wiring has tests of its own).
    void frame(double ms = 0) {
        advanceClock(ms);
        core::Animation::_updateRoot();
        BasicTween::_dumpGarbage();
    }

    static ObjectPtr obj(std::initializer_list<std::pair<std::string, Value>> members) {
        return Object::make(members);
    }
    static double num(const ObjectPtr& o, const char* name) { return o->get(name).toNumber(); }

    // A callback without parameters recorded by the spy under its name.
    Value logger(std::string name) { return Value(spy.listener(std::move(name), 0)); }
    std::vector<std::string> log() const { return spy.tags(); }

    ::test::ManualRuntime runtime;
    ::test::ListenerSpy spy;
    std::vector<std::string> errors;

  private:
    platform::lang::FunctionPtr mErrorListener;
};

} // namespace tween::test
