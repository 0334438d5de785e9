/*
 * Checks the gesture records that hold callbacks and settings, without a stage or any touches.
 * Values go in by field name or through chained setters, and both routes write the same fields,
 * which are then read back. Names and value types are checked as they are set, so a mistake shows
 * up as an exception at that call.
 */
#include "gesture/data/Gesture.h"

#include "gesture/GestureClasses.h"
#include "gesture/data/PanGesture.h"
#include "gesture/data/TapGesture.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"

#include <gtest/gtest.h>

using gesture::data::Gesture;
using gesture::data::PanGesture;
using gesture::data::TapGesture;
using platform::lang::Function;
using platform::lang::Value;

TEST(Gesture, FieldsAreSetByNameAndANullLeavesThemAsTheyWere) {
    auto f = Function::fromLambda([](const Value&) {});
    auto g = Function::fromLambda([](const Value&) {});
    Gesture gesture("tap");
    // The config is an empty object from the start, not null, so setConfig() has somewhere to
    // write.
    EXPECT_TRUE(gesture.config && gesture.config->empty());
    gesture._set("recognized", f).prop("ended", g).onBegan(f).onCancelled(g).setConfig("max_dist", 20);
    EXPECT_EQ(gesture.recognized, f);
    EXPECT_EQ(gesture.ended, g);
    EXPECT_EQ(gesture.began, f);
    EXPECT_EQ(gesture.cancelled, g);
    // Null is ignored by both routes, so a callback once set cannot be cleared this way.
    // GestureVars differs: there a null removes the entry.
    gesture._set("recognized", Value::null()).onEnded(nullptr);
    EXPECT_EQ(gesture.recognized, f);
    EXPECT_EQ(gesture.ended, g);
    EXPECT_EQ(gesture.getProperty("type").toString(), "tap");
    EXPECT_EQ(gesture.config->get("max_dist").toInt32(), 20);

    auto other = Gesture::create("doubleTap");
    // The two calls store in different places: the other gesture becomes a field, the touch filter
    // an entry of the config.
    gesture.requireGestureRecognizerToFail(other).gestureRecognizerShouldReceiveTouch(f);
    EXPECT_EQ(gesture.requireGestureToFail, other);
    EXPECT_EQ(gesture.config->get("shouldReceiveTouch").asFunction(), f);
}

TEST(Gesture, AnUnknownFieldIsAnErrorNamingIt) {
    Gesture gesture;
    try {
        gesture._set("recognised", Function::fromLambda([] {}));
        FAIL() << "no error";
    } catch (const platform::lang::ReferenceError& e) {
        EXPECT_NE(std::string(e.message()).find("recognised"), std::string::npos) << e.message();
    }
    // The name is valid here and the value is not, hence a TypeError instead of the ReferenceError
    // above.
    EXPECT_THROW(gesture.prop("began", 3), platform::lang::TypeError) << "a callback must be a function";
}

TEST(Gesture, PanAndTapBuildersFillTheirCallbacks) {
    auto a = Function::fromLambda([](const Value&) {});
    auto b = Function::fromLambda([](const Value&) {});
    PanGesture pan(a, b);
    EXPECT_EQ(pan.type, "pan");
    EXPECT_EQ(pan.began, a);
    EXPECT_EQ(pan.changed, b);
    // Callbacks left out of the constructor stay null.
    EXPECT_EQ(pan.ended, nullptr);
    TapGesture tap(a, b);
    EXPECT_EQ(tap.type, "tap");
    EXPECT_EQ(tap.recognized, a);
    EXPECT_EQ(tap.possible, b);
    // The runtime class name has its own package prefix, which differs from the C++ namespace.
    EXPECT_EQ(tap.classInfo().name(), "vornGesture.data::TapGesture");
}
