/*
 * Exercises DeepCopy::copy on primitives, arrays, plain objects, byte arrays, dates, XML,
 * functions and native classes. The tests build a source, copy it, then compare contents for
 * equality and pointers for inequality, since a shared pointer would mean that the copy was
 * shallow. The two native classes defined here differ in whether they have a factory, which
 * decides what their copies turn into. The nesting test takes Amf3Writer as its reference: a depth
 * must be accepted or refused by both.
 */
#include "util/DeepCopy.h"
#include "platform/lang/ClassRegistry.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Date.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/utils/Amf3.h"
#include "platform/utils/Amf3Writer.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>
#include <optional>

using platform::lang::Array;
using platform::lang::ClassInfo;
using platform::lang::NativeObject;
using platform::lang::Object;
using platform::lang::Value;
using util::DeepCopy;

namespace {

// A dynamic class that can be made by name, with one copied member, one
// transient member and one read-only member; and a class without a factory.
class Part : public NativeObject {
  public:
    Value label() const { return mLabel; }
    void setLabel(Value v) { mLabel = std::move(v); }
    // There is no setter for this, so it is registered as read-only and a copy gets its 7 from the
    // code, not from the source object.
    double size() const { return 7; }
    std::string scratch;
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    // The function-local static is built on first use and returned by non-const reference, so that
    // registerClass can add members to the same description that classInfo reports for an
    // instance.
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.copy::Part", &NativeObject::staticClassInfo());
        return info;
    }
    // The factory is what allows a copy to be a Part again, setDynamic is what allows undeclared
    // members such as "extra", and the final true on "scratch" is what marks it as transient.
    static void registerClass() {
        staticClassInfo()
            .setDynamic()
            .setFactory([] { return std::make_shared<Part>(); })
            .property<Part>("label", &Part::label, &Part::setLabel)
            .property<Part>("size", &Part::size)
            .addProperty(
                "scratch", [](const NativeObject& o) { return Value(static_cast<const Part&>(o).scratch); },
                [](NativeObject& o, const Value& v) { static_cast<Part&>(o).scratch = v.toString(); }, true);
    }

  private:
    Value mLabel;
};

// Has a readable and writable member but no factory, so its copy falls back to a plain object that
// carries n.
class Unmade : public NativeObject {
  public:
    int32_t n() const { return 3; }
    void setN(int32_t) {}
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.copy::Unmade", &NativeObject::staticClassInfo());
        return info;
    }
    static void registerClass() { staticClassInfo().property<Unmade>("n", &Unmade::n, &Unmade::setN); }
};

} // namespace

TEST(DeepCopy, PrimitivesComeBackAsTheyAre) {
    // 4000000000 is above the int32 maximum of 2147483647, so the type check below would notice a
    // copy that passed through a signed integer.
    for (const Value& v : {Value(), Value::null(), Value(true), Value(int32_t(-5)),
                           Value(uint32_t(4000000000u)), Value(0.5), Value("text")}) {
        Value c = DeepCopy::copy(v);
        EXPECT_EQ(c.type(), v.type());
        EXPECT_TRUE(c.strictEquals(v) || (v.isUndefined() && c.isUndefined()));
    }
}

TEST(DeepCopy, ArraysKeepHolesAndNamedMembersObjectsKeepOrderAndClassName) {
    auto arr = Array::make({1, "two"});
    // The array has length 2, so writing index 3 stretches it to 4 and leaves index 2 as a hole,
    // which must not come back as a stored undefined.
    arr->set(3, 4);
    arr->named().set("key", "value");
    // The keys are given as z, a because sorting would yield a, z; only insertion order satisfies
    // the check on keys().
    auto obj = Object::make({{"z", 1}, {"a", arr}});
    obj->setClassName("some.unknown.Alias");

    Value c = DeepCopy::copy(Value(obj));
    ASSERT_TRUE(c.isObject());
    EXPECT_EQ(c.asObject()->keys(), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(c.asObject()->className(), "some.unknown.Alias");
    auto carr = c.asObject()->get("a").asArray();
    ASSERT_NE(carr, arr);
    EXPECT_EQ(carr->length(), 4u);
    EXPECT_TRUE(carr->isHole(2));
    EXPECT_EQ(carr->get(3).toNumber(), 4);
    EXPECT_EQ(carr->named().get("key").toString(), "value");
}

TEST(DeepCopy, SharedObjectsStaySharedAndCyclesAreRefused) {
    auto shared = Object::make({{"n", 1}});
    // Both slots hold the same pointer. The copy must hold one new object in both slots, not two
    // equal ones.
    auto outer = Array::make({shared, shared});
    Value c = DeepCopy::copy(Value(outer));
    auto items = c.asArray();
    EXPECT_EQ(items->get(0).asObject(), items->get(1).asObject());
    EXPECT_NE(items->get(0).asObject(), shared);

    auto loop = Object::make();
    // Sharing is accepted above, but an object that contains itself is refused with ArgumentError.
    loop->set("self", loop);
    EXPECT_THROW(DeepCopy::copy(Value(loop)), platform::lang::ArgumentError);
    loop->remove("self"); // lets the test free it
}

TEST(DeepCopy, RefusesNestingTheSerialiserWouldRefuse) {
    // Arrays nested `levels` deep, the innermost holding `leaf` when it is given.
    auto nest = [](int levels, std::optional<Value> leaf) {
        auto root = Array::make();
        auto at = root;
        // Counting starts at 1 because root is already the first level: levels = 3 runs the loop
        // twice and gives root plus two nested arrays.
        for (int i = 1; i < levels; ++i) {
            auto next = Array::make();
            at->push(next);
            at = next;
        }
        if (leaf) at->push(*leaf);
        return Value(root);
    };
    // Gives the reference answer. Only RangeError becomes false; another exception escapes and
    // fails the test.
    auto stores = [](const Value& v) {
        try {
            platform::utils::Amf3Writer().write(v);
            return true;
        } catch (const platform::lang::RangeError&) {
            return false;
        }
    };
    auto copies = [](const Value& v) {
        try {
            DeepCopy::copy(v);
            return true;
        } catch (const platform::lang::RangeError&) {
            return false;
        }
    };
    const int limit = platform::utils::amf3::kMaxDepth;
    // The cases straddle the limit: one level below it, exactly on it with and without a leaf, and
    // beyond it. The function leaf is listed separately because copying drops functions, yet at
    // the limit it must still be judged as the writer judges it.
    struct Case {
        int levels;
        std::optional<Value> leaf;
    } cases[] = {
        {limit - 1, Value(1)},     {limit, std::nullopt},
        {limit, Value(1)},         {limit, Value(platform::lang::Function::fromLambda([] {}))},
        {limit + 1, std::nullopt}, {300, Value(1)},
    };
    for (const Case& c : cases) {
        Value v = nest(c.levels, c.leaf);
        EXPECT_EQ(copies(v), stores(v)) << c.levels << (c.leaf ? " with a leaf" : "");
    }
    // The loop proves only that both sides agree, which would also hold if neither refused
    // anything. This pins down that 300 levels are refused.
    EXPECT_FALSE(copies(nest(300, std::nullopt)));
}

TEST(DeepCopy, BytesDatesXmlAndFunctions) {
    auto bytes = std::make_shared<platform::utils::ByteArray>(std::vector<uint8_t>{1, 2, 3});
    // Moving the position to 2 shows that the copy carries all three bytes but starts again at
    // position 0.
    bytes->setPosition(2);
    auto fn = platform::lang::Function::fromLambda([] {});
    auto obj = Object::make({{"b", Value(bytes)},
                             {"d", Value(platform::lang::Date::make(1000))},
                             {"x", Value(platform::lang::XML::parse("<a><b/></a>"))},
                             {"f", Value(fn)}});
    auto c = DeepCopy::copy(Value(obj)).asObject();
    auto cb = c->get("b").asByteArray();
    ASSERT_NE(cb, bytes);
    EXPECT_EQ(cb->data(), bytes->data());
    EXPECT_EQ(cb->position(), 0u);
    EXPECT_EQ(c->get("d").template asNative<platform::lang::Date>()->time(), 1000);
    EXPECT_TRUE(c->get("x").template asNative<platform::lang::XML>()->equals(
        *platform::lang::XML::parse("<a><b/></a>")));
    // Uses has() because the member must be absent from the copy, not present with an undefined
    // value. A function copied on its own gives undefined.
    EXPECT_FALSE(c->has("f"));
    EXPECT_TRUE(DeepCopy::copy(Value(fn)).isUndefined());
}

TEST(DeepCopy, NativeObjectsKeepTheirClassAndSerialisableMembers) {
    auto& registry = platform::lang::ClassRegistry::instance();
    // Both classes are entered before the first copy. Nothing here takes them out again, so the
    // shared registry keeps them after this test.
    registry.enter<Part>();
    registry.enter<Unmade>();
    auto part = std::make_shared<Part>();
    part->setLabel(Array::make({1, 2}));
    part->scratch = "not copied";
    part->setProperty("extra", "dynamic");

    Value c = DeepCopy::copy(Value(part));
    auto copy = c.asNative<Part>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, part);
    // The label is itself an array, so this checks that the copy goes down into the members of a
    // native object.
    EXPECT_NE(copy->label().asArray(), part->label().asArray());
    EXPECT_EQ(copy->label().asArray()->join(), "1,2");
    EXPECT_EQ(copy->scratch, "");
    EXPECT_EQ(copy->getProperty("extra").toString(), "dynamic");

    Value unmade = DeepCopy::copy(Value(std::make_shared<Unmade>()));
    ASSERT_TRUE(unmade.isObject());
    EXPECT_EQ(unmade.asObject()->get("n").toNumber(), 3);
}
