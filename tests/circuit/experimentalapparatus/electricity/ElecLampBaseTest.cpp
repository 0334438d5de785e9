#include "circuit/experimentalapparatus/electricity/ElecLampBase.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecLampAndHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <cmath>
#include <functional>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecLamp;
using circuit::experimentalapparatus::electricity::ElecLampAndHolder;
using circuit::experimentalapparatus::electricity::ElecLampBase;
using circuit::experimentalapparatus::electricity::ElecLampHolder;
using platform::lang::Value;

namespace {

using ElecLampBaseTest = BenchFixture;

Value option(const char* label, double watts, double volts) {
    return Value(platform::lang::Object::make(
        {{"label", Value(label)},
         {"data", Value(platform::lang::Array::make({Value(watts), Value(volts)}))}}));
}

} // namespace

// A saved option list is outside input: a rating whose resistance is no finite
// number (no watts, or numbers too large) is passed over as an unusable one, so
// the solver is never handed a NaN or infinite lamp.
TEST_F(ElecLampBaseTest, ARatingWithoutAFiniteResistanceIsNotRestored) {
    const std::function<std::shared_ptr<ElecLampBase>()> kinds[] = {
        [] { return std::make_shared<ElecLamp>(); },
        [] { return std::make_shared<ElecLampHolder>(); },
        [] { return std::make_shared<ElecLampAndHolder>(); },
    };
    struct Case {
        Value list;
        double index;
    };
    const Case cases[] = {
        // The saved option has no watts; option 0 stands in.
        {Value(platform::lang::Array::make({option("5W,3V", 5, 3), option("0W,3V", 0, 3), Value(1)})), 1},
        // No option has a finite resistance.
        {Value(platform::lang::Array::make({option("0W,0V", 0, 0), option("x", 1e-300, 1e300), Value(0)})),
         1},
    };
    for (const auto& make : kinds) {
        for (const auto& c : cases) {
            auto lamp = make();
            SCOPED_TRACE(lamp->classType());
            place(lamp);
            lamp->restoreNumerical(c.list);
            auto obj =
                platform::lang::Object::make({{"numIndex", Value(c.index)}, {"lampVisible", Value(true)}});
            EXPECT_NO_THROW(lamp->setData(Value(obj)));
            EXPECT_TRUE(std::isfinite(lamp->myR)) << lamp->myR;
            EXPECT_TRUE(std::isfinite(lamp->Resistance)) << lamp->Resistance;
        }
        auto lamp = make();
        lamp->restoreNumerical(cases[0].list);
        lamp->setData(Value(platform::lang::Object::make({{"numIndex", Value(1)}})));
        EXPECT_EQ(*lamp->label->text(), "5W,3V") << lamp->classType();
    }
}
