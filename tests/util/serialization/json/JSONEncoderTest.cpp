/*
 * Builds runtime values by hand and compares the exact text JSON::encode returns, so spacing and
 * member order matter as much as content. Two small native classes, one derived from the other,
 * supply properties of different kinds for the test of class instances. They must be entered in
 * the class registry before that test encodes anything.
 */
#include "util/serialization/json/JSON.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using platform::lang::Array;
using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::NativeObject;
using platform::lang::Object;
using platform::lang::Value;
using util::serialization::json::JSON;

namespace {

class Shape : public NativeObject {
  public:
    static ClassInfo& staticClassInfo() {
        // A local static is built on first use, so asking for the derived class's info also builds
        // this one in time to serve as its base.
        static ClassInfo info("test::Shape", &NativeObject::staticClassInfo());
        return info;
    }
    static void registerClass() {
        staticClassInfo().setDynamic().addProperty("name", [](const NativeObject&) { return Value("base"); });
    }
};

class Circle : public Shape {
  public:
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test::Circle", &Shape::staticClassInfo());
        return info;
    }
    static void registerClass() {
        auto& info = staticClassInfo();
        // The casts hold because these accessors are registered on Circle's own info and so are
        // given a Circle.
        info.addProperty(
            "radius", [](const NativeObject& o) { return Value(static_cast<const Circle&>(o).radius); },
            [](NativeObject& o, const Value& v) { static_cast<Circle&>(o).radius = v.toNumber(); });
        info.addProperty("area", [](const NativeObject& o) {
            double r = static_cast<const Circle&>(o).radius;
            // A factor of 3 keeps the result whole: radius 2 gives 2 * 2 * 3 = 12, which prints
            // without a fraction.
            return Value(r * r * 3);
        });
        // Without a getter there is no value to read, so the property must be missing from the
        // output.
        info.addProperty("writeOnly", nullptr, [](NativeObject&, const Value&) {});
        // This one has a getter, yet the expected text lacks it. Having no setter is not the
        // reason, since "area" has none either and is written; the final true makes the
        // difference.
        info.addProperty(
            "cache", [](const NativeObject&) { return Value(1); }, nullptr, true);
    }
    // The encoder sees the object through its base type, so this override is what leads it to
    // Circle's properties.
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    double radius = 2;
};

} // namespace

TEST(JSONEncoder, WritesPrimitives) {
    const double inf = std::numeric_limits<double>::infinity();
    // The control character row passes a length of 3 because its last character is a zero, which
    // would otherwise end the string early. Slash, 0x7f and non-ASCII letters go out unescaped.
    struct Case {
        Value in;
        const char* out;
    } cases[] = {
        {Value::null(), "null"},
        {Value(), "null"},
        {Value(std::nan("")), "null"},
        {Value(inf), "null"},
        {Value(-inf), "null"},
        {Value(3), "3"},
        {Value(3u), "3"},
        {Value(0.5), "0.5"},
        {Value(1e21), "1e+21"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value("\"\\\n"), "\"\\\"\\\\\\n\""},
        {Value("\b\f\r\t"), "\"\\b\\f\\r\\t\""},
        {Value(std::string("\x01\x1f\x00", 3)), "\"\\u0001\\u001f\\u0000\""},
        {Value("/\u00e9\x7f"), "\"/\u00e9\x7f\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JSON::encode(c.in), c.out) << c.out;
}

TEST(JSONEncoder, WritesArraysAndPlainObjectsCompactly) {
    EXPECT_EQ(JSON::encode(Value(Array::make())), "[]");
    EXPECT_EQ(JSON::encode(Value(Object::make())), "{}");
    EXPECT_EQ(JSON::encode(Value(Array::make({1, "s", nullptr, true}))), "[1,\"s\",null,true]");

    auto holes = Array::make({1});
    // Setting index 3 of a one-item array leaves 1 and 2 as holes. They are written as null so
    // that later items keep their positions.
    holes->set(3, Value());
    EXPECT_EQ(JSON::encode(Value(holes)), "[1,null,null,null]");

    // A function member vanishes together with its key, while an undefined one stays as null. Keys
    // come out in insertion order, not sorted.
    auto object =
        Object::make({{"b", 1}, {"f", Value(Function::fromLambda([] {}))}, {"u", Value()}, {"a", "x"}});
    EXPECT_EQ(JSON::encode(Value(object)), "{\"b\":1,\"u\":null,\"a\":\"x\"}");
}

TEST(JSONEncoder, WritesReadablePropertiesOfAClassButNotItsDynamicMembers) {
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<Shape>();
    registry.enter<Circle>();
    auto circle = std::make_shared<Circle>();
    // The dynamic member is really present on the instance, so its absence below shows that the
    // encoder passes over it.
    circle->ensureDynamicMembers().set("extra", 5);
    EXPECT_EQ(JSON::encode(Value(circle)), "{\"name\":\"base\",\"radius\":2,\"area\":12}");
}

TEST(JSONEncoder, RefusesAValueThatContainsItself) {
    auto outer = Array::make();
    auto inner = Object::make();
    // Closes the loop: the array holds the object and the object holds the array. Encoding must
    // end in an error, not in endless recursion.
    inner->set("back", Value(outer));
    outer->push(Value(inner));
    EXPECT_THROW(JSON::encode(Value(outer)), platform::lang::ArgumentError);

    // The same value twice side by side is not a cycle.
    auto shared = Array::make({1});
    EXPECT_EQ(JSON::encode(Value(Array::make({Value(shared), Value(shared)}))), "[[1],[1]]");
    inner->remove("back"); // break the cycle so the test leaks nothing
}
