/*
 * Checks the record that maps gesture kinds and options to their values before it is handed to the
 * manager. The constructor copies its source, and the chained setters then add, replace or remove
 * keys in that copy.
 */
#include "gesture/data/GestureVars.h"

#include "gesture/data/Gesture.h"
#include "platform/lang/Function.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using gesture::data::Gesture;
using gesture::data::GestureVars;
using platform::lang::Value;
using testing::ElementsAre;

TEST(GestureVars, CopiesItsRecordAndFilesGesturesUnderTheirKinds) {
    auto record = platform::lang::Object::make({{"pan", Value(Gesture::create("pan"))}, {"x", 1}});
    GestureVars vars(record);
    // Changing the source after construction shows whether the two share storage.
    record->set("y", 2);
    EXPECT_FALSE(vars.vars()->has("y")) << "a copy, not the record itself";
    auto f = platform::lang::Function::fromLambda([] {});
    vars.onTap(Gesture::create("tap"))
        .onDoubleTap(Gesture::create("doubleTap"))
        .onSwipe(Gesture::create("swipe"))
        .onHold(Gesture::create("hold"))
        .onPinch(Gesture::create("pinch"))
        .onRotation(Gesture::create("rotate"))
        .onTouch(f)
        .onTrigger(f)
        .dispatchEvent(false);
    // ElementsAre also fixes the order: copied keys first, then the new ones as they were added.
    // onRotation() files under "rotate", and the false given to dispatchEvent() is kept as a
    // value.
    EXPECT_THAT(vars.vars()->keys(), ElementsAre("pan", "x", "tap", "doubleTap", "swipe", "hold", "pinch",
                                                 "rotate", "onTouch", "onTrigger", "dispatchEvent"));
    // A null deletes the key, through the generic setter and a named one alike.
    vars._set("x", Value::null()).onPan(nullptr).prop("any", "thing");
    EXPECT_FALSE(vars.vars()->has("x"));
    EXPECT_FALSE(vars.vars()->has("pan"));
    EXPECT_EQ(vars.vars()->get("any").toString(), "thing");
}
