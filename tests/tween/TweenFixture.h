#pragma once

#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "support/ListenerSpy.h"
#include "tween/BasicTween.h"
#include "tween/TweenEngine.h"
#include "tween/core/SimpleTimeline.h"
#include "tween/core/TweenHost.h"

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
        core::TweenHost::setClock([this] { return now; });
        core::TweenHost::setErrorReporter([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                errors.push_back(ex.what());
            }
        });
    }
    void TearDown() override {
        TweenEngine::reset();
        core::TweenHost::setClock({});
        core::TweenHost::setErrorReporter({});
    }

    // Advances the clock and runs one frame: the frame update, then the garbage pass.
    void frame(int ms = 0) {
        now += ms;
        core::Animation::_updateRoot();
        BasicTween::_dumpGarbage();
    }

    static ObjectPtr obj(std::initializer_list<std::pair<std::string, Value>> members) { return Object::make(members); }
    static double num(const ObjectPtr& o, const char* name) { return o->get(name).toNumber(); }

    // A callback without parameters recorded by the spy under its name.
    Value logger(std::string name) { return Value(spy.listener(std::move(name), 0)); }
    std::vector<std::string> log() const { return spy.tags(); }

    int now = 1000;
    ::test::ListenerSpy spy;
    std::vector<std::string> errors;
};

} // namespace tween::test
