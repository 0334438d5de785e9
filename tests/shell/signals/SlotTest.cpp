/*
 * Exercises Slot as a unit that holds a listener, a signal, a once flag and a priority, and passes
 * values on to the listener when executed. The first test covers what the constructor and
 * setListener refuse. The second drives one slot through its execute calls in sequence, so each
 * expected call depends on the params and enabled state set before it.
 */
#include "shell/signals/Slot.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "shell/signals/NativeSignal.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

using platform::lang::Function;
using platform::lang::Value;
using shell::signals::Slot;

TEST(Slot, RefusesAMissingListenerOrSignal) {
    shell::signals::NativeSignal signal;
    auto listener = Function::fromLambda([] {});
    try {
        Slot(nullptr, &signal);
        FAIL();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Given listener is null.");
    }
    try {
        Slot(listener, nullptr);
        FAIL();
    } catch (const platform::lang::ArgumentError&) {
        // This handler comes before the general one, so an ArgumentError fails here instead of
        // being accepted below.
        FAIL() << "a missing signal is a general error";
    } catch (const platform::lang::Error& e) {
        EXPECT_EQ(e.message(), "Internal signal reference has not been set yet.");
    }
    Slot slot(listener, &signal);
    try {
        slot.setListener(nullptr);
        FAIL();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Given listener is null.\nDid you want to set enabled to false instead?");
    }
    // A refused null leaves the earlier listener in place.
    EXPECT_EQ(slot.listener(), listener);
}

TEST(Slot, CallsItsListenerWithTheValuesThenTheParams) {
    shell::signals::NativeSignal signal;
    test::ListenerSpy spy;
    Slot slot(spy.listener("l", 3), &signal, false, 4);
    slot.execute1(Value("event"));
    slot.setParams({Value(1), Value(2)});
    slot.execute1(Value("event"));
    slot.execute0();
    const Value values[] = {Value("a")};
    slot.execute(values);
    slot.setEnabled(false);
    slot.execute1(Value("ignored"));

    auto texts = [](const test::ListenerSpy::Call& c) {
        std::string s;
        for (const auto& v : c.args)
            s += v.toString() + ";";
        return s;
    };
    // Five executions give four calls, because the one made after setEnabled(false) never reaches
    // the listener.
    ASSERT_EQ(spy.calls().size(), 4u);
    // The listener takes three parameters, so places that neither values nor params fill arrive as
    // undefined.
    EXPECT_EQ(texts(spy.calls()[0]), "event;undefined;undefined;");
    EXPECT_EQ(texts(spy.calls()[1]), "event;1;2;");
    EXPECT_EQ(texts(spy.calls()[2]), "1;2;undefined;");
    EXPECT_EQ(texts(spy.calls()[3]), "a;1;2;");
    EXPECT_EQ(slot.toString(),
              "[Slot listener: function Function() {}, once: false, priority: 4, enabled: false]");
}
