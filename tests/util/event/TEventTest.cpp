/*
 * Checks the event that carries a payload in its data field. The payload must be reachable as a
 * C++ field and by name, and must still be there when a listener passes the event on to a second
 * dispatcher. Event types are free text.
 */
#include "util/event/TEvent.h"

#include "platform/events/EventDispatcher.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"

#include <gtest/gtest.h>

using platform::lang::Value;
using util::event::TEvent;

TEST(TEvent, DefaultsAndExplicitUndefined) {
    TEvent plain("change");
    EXPECT_TRUE(plain.data.isNull());
    EXPECT_FALSE(plain.bubbles());
    EXPECT_FALSE(plain.cancelable());
    // Leaving the payload out gives null, but an undefined passed on purpose stays undefined.
    TEvent undefinedPayload("change", Value());
    EXPECT_TRUE(undefinedPayload.data.isUndefined());
    TEvent full("any type at all", Value(3), true, true);
    EXPECT_EQ(full.type(), "any type at all");
    EXPECT_TRUE(full.bubbles() && full.cancelable());
}

TEST(TEvent, PayloadSurvivesByNameAndWhenSentOn) {
    auto payload = platform::lang::Object::make({{"k", "v"}});
    auto event = std::make_shared<TEvent>("ready", Value(payload));
    EXPECT_EQ(Value(event).get("data").asObject(), payload);
    // A write by name must reach the C++ field, not a separate property.
    Value(event).set("data", Value(7));
    EXPECT_EQ(event->data.toNumber(), 7);

    // Sending the event on from inside a listener dispatches a clone.
    auto first = std::make_shared<platform::events::EventDispatcher>();
    auto second = std::make_shared<platform::events::EventDispatcher>();
    Value received;
    second->addEventListener("ready", platform::lang::Function::fromLambda([&](Value e) { received = e; }));
    first->addEventListener("ready", platform::lang::Function::fromLambda([&](Value e) {
                                second->dispatchEvent(e.asNative<platform::events::Event>());
                            }));
    first->dispatchEvent(event);
    auto copy = received.asNative<TEvent>();
    // Null here would mean that the clone was a plain event and had lost its payload.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, event);
    // The clone carries the 7 set later, not the object given at construction.
    EXPECT_EQ(copy->data.toNumber(), 7);
}
