// When two bench snapshots show the same bench: what the history compares a
// new step with before it keeps it.
#include "laboratory/command/SameBench.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using laboratory::command::SameBench;
using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;

// A closed switch and a wire whose line still swings, as a snapshot lists them,
// with members changed in order ("swap" then lists the two the other way
// round, "drop" leaves out the member it names).
Value bench(const std::vector<std::pair<std::string, Value>>& changes = {}) {
    // Built afresh on each call, so changing one bench can't reach the other side of a comparison.
    // The list of options nests an array in an object in an array, which makes the comparison go
    // all the way down.
    auto knife = Object::make(
        {{"isDamage", Value(false)},
         {"classType", Value("experimentalApparatus.Electricity::Switch")},
         {"rotation", Value(0.0)},
         {"x", Value(500)},
         {"y", Value(400)},
         {"numerical", Value(Array::make({Value(Object::make({{"label", Value("20Ω")},
                                                              {"data", Value(Array::make({Value(20)}))}})),
                                          Value(0)}))}});
    auto wire = Object::make({{"classType", Value("experimentalApparatus.Electricity::ElecWire")},
                              {"h1_x", Value(10)},
                              {"lineShapeArray", Value(Array::make({Value::null(), Value(1.5)}))},
                              {"flagT", Value(true)},
                              {"lap_n", Value(3)},
                              {"labelTextArray", Value(Array::make({Value("3")}))}});
    // A key goes to the switch if the switch has it, otherwise to the wire: "rotation" changes the
    // switch, "h1_x" the wire. A key that neither has would be added to the wire.
    for (const auto& [key, value] : changes) {
        // Returns at once, so "swap" has to be the last change; anything listed after it would be
        // lost.
        if (key == "swap") return Value(Array::make({Value(wire), Value(knife)}));
        if (key == "drop") {
            // Only the switch can lose a member this way.
            knife->remove(value.toString());
            continue;
        }
        (knife->has(key) ? knife : wire)->set(key, value);
    }
    return Value(Array::make({Value(knife), Value(wire)}));
}

TEST(SameBench, TellsABenchSomeoneChangedFromOneThatMovedByItself) {
    // NaN is unequal even to itself, so a plain number comparison would take an untouched bench
    // for a changed one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Value a, b;
        bool same;
        // As a tap that brings an apparatus to the front leaves it.
        bool inAnyOrder;
    };
    // The wire's line, the alternating flag, the meter's count and its label change while nobody
    // touches the bench, so they are ignored, even when the lists differ in length. Other members
    // count: 500 equals 500.0 but not the text "500", and a missing member is a difference. Order
    // counts for `same` only, so the swapped bench gives false and then true, while a turned blade
    // gives false for both.
    const Case cases[] = {
        {"the same records", bench(), bench(), true, true},
        {"a whole number and the same as a fraction", bench({{"x", Value(500.0)}}), bench(), true, true},
        {"no number on both sides", bench({{"rotation", Value(nan)}}), bench({{"rotation", Value(nan)}}),
         true, true},
        {"a wire's line swung on", bench({{"lineShapeArray", Value(Array::make({Value(2.5)}))}}), bench(),
         true, true},
        {"the alternating output turned over", bench({{"flagT", Value(false)}}), bench(), true, true},
        {"an energy meter counted on",
         bench({{"lap_n", Value(40)}, {"labelTextArray", Value(Array::make())}}), bench(), true, true},
        {"null and an empty list are both the empty bench", Value::null(), Value(Array::make()), true, true},
        {"a blade turned", bench({{"rotation", Value(-0.52)}}), bench(), false, false},
        {"another order and a blade turned", bench({{"rotation", Value(-0.52)}, {"swap", Value()}}), bench(),
         false, false},
        {"a wire end moved", bench({{"h1_x", Value(11)}}), bench(), false, false},
        {"an option relabelled", bench({{"numerical", Value(Array::make({Value(0)}))}}), bench(), false,
         false},
        {"a member only one side has", bench({{"drop", Value("isDamage")}}), bench(), false, false},
        {"a number and its text", bench({{"x", Value("500")}}), bench(), false, false},
        {"the same apparatus in another order", bench({{"swap", Value()}}), bench(), false, true},
        {"an empty bench and a placed one", Value::null(), bench(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameBench::same(c.a, c.b), c.same);
        // Asked both ways round because a comparison that walks the members of one side only would
        // miss one that just the other side has, as in the "drop" case.
        EXPECT_EQ(SameBench::same(c.b, c.a), c.same);
        EXPECT_EQ(SameBench::sameInAnyOrder(c.a, c.b), c.inAnyOrder);
        EXPECT_EQ(SameBench::sameInAnyOrder(c.b, c.a), c.inAnyOrder);
    }
}

} // namespace
