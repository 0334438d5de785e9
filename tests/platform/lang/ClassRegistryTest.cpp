/*
 * Builds small class tables for native objects and checks that reads, writes, method calls and
 * lookups by name go through them. Each class hands out one static ClassInfo linked to its base's
 * and returns it from classInfo(), so the table can be found from an object in hand;
 * registerClass() puts the members in. The registry and its registration check are shared by the
 * whole process, so a test that switches the check off has to switch it on again before it ends.
 */
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <gtest/gtest.h>

using namespace platform::lang;

namespace {

class Shape : public NativeObject {
  public:
    // Classes are compared by the address of this object, so there must be exactly one per class.
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.shapes::Shape", &NativeObject::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        // "x" has a getter and a setter; "area" has a getter alone, which makes it read-only by
        // name.
        info.property<Shape>("x", &Shape::x, &Shape::setX)
            .property<Shape>("area", &Shape::area)
            .addMethod("moveBy", [](NativeObject& o, std::span<const Value> a) {
                // The cast relies on the method being called on a Shape or a class derived from
                // it. The caller must pass one argument, since a[0] is read without looking at the
                // size.
                auto& s = static_cast<Shape&>(o);
                s.setX(s.x() + a[0].toNumber());
                return Value(s.x());
            });
    }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    double x() const { return mX; }
    void setX(double v) { mX = v; }
    virtual double area() const { return 0; }

  private:
    double mX = 0;
};

class Square : public Shape {
  public:
    static ClassInfo& staticClassInfo() {
        // Asking for the base's info here constructs it first, whichever class is touched first.
        static ClassInfo info("test.shapes::Square", &Shape::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        // Only the member Square adds is listed; "x", "area" and "moveBy" are found through the
        // base link.
        info.property<Square>("side", &Square::side, &Square::setSide);
        info.setFactory([] { return std::make_shared<Square>(); });
    }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    double side() const { return mSide; }
    void setSide(double v) { mSide = v; }
    double area() const override { return mSide * mSide; }

  private:
    double mSide = 1;
};

// A class without declared members that accepts new ones at run time, in contrast to the sealed
// Shape and Square.
class Bag : public NativeObject {
  public:
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.shapes::Bag", &NativeObject::staticClassInfo());
        return info;
    }
    static void registerClass() { staticClassInfo().setDynamic(); }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
};

// A class whose list entry was forgotten: its table is filled only by the
// registration that never ran.
class Circle : public NativeObject {
  public:
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.shapes::Circle", &NativeObject::staticClassInfo());
        return info;
    }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
};

// The shapes' tables, filled once, as a layer's class list fills its classes.
void registerShapes() {
    // Several tests call this and can run in any order or alone. registerClass() has no guard of
    // its own against adding the same members twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Shape::registerClass();
    Square::registerClass();
}

// A class list's two entries: one class with a fill of its own, and one
// without, whose registerClass() is its base's.
class EnteredGadget : public NativeObject {
  public:
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.entered::Gadget", &NativeObject::staticClassInfo());
        return info;
    }
    static void registerClass() {
        ++fills;
        staticClassInfo()
            .addProperty("size", [](const NativeObject&) { return Value(3); })
            .addMethod("poke", [](NativeObject&, std::span<const Value>) { return Value(); });
    }
    // Counts the runs of registerClass(), including those made through EnteredWidget, which
    // inherits both the function and this counter.
    static inline int fills = 0;
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
};

// EnteredWidget::registerClass() is a valid name but resolves to the base's function, which fills
// the base's table and not this one.
class EnteredWidget : public EnteredGadget {
  public:
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.entered::Widget", &EnteredGadget::staticClassInfo());
        return info;
    }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
};

} // namespace

// A list entered again, or a class whose fill is its base's, fills no table twice.
TEST(ClassRegistry, EnteringAClassFillsItsTableOnce) {
    auto& registry = ClassRegistry::instance();
    // The second round repeats the entries and must find the same state as the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The derived class goes first, the harder order: its inherited fill belongs to a class
        // that has not been entered itself yet.
        EXPECT_EQ(&registry.enter<EnteredWidget>(), &EnteredWidget::staticClassInfo());
        registry.enter<EnteredGadget>();
        EXPECT_EQ(EnteredGadget::fills, 1);
        EXPECT_EQ(EnteredGadget::staticClassInfo().ownProperties().size(), 1u);
        EXPECT_EQ(EnteredGadget::staticClassInfo().ownMethods().size(), 1u);
        EXPECT_TRUE(EnteredGadget::staticClassInfo().filled());
        // Members filled by the inherited function must land in the base's table and not be
        // repeated here.
        EXPECT_TRUE(EnteredWidget::staticClassInfo().ownProperties().empty());
        EXPECT_EQ(registry.find("test.entered::Widget"), &EnteredWidget::staticClassInfo());
        EXPECT_EQ(registry.find("test.entered::Gadget"), &EnteredGadget::staticClassInfo());
    }
}

TEST(ClassRegistry, PropertiesByNameWalkTheBaseChain) {
    registerShapes();
    // Square's table is already filled by registerShapes(), so it is just added; Bag still needs
    // its fill, which enter() runs.
    ClassRegistry::instance().add(Square::staticClassInfo());
    ClassRegistry::instance().enter<Bag>();
    Value sq(std::make_shared<Square>());
    EXPECT_TRUE(sq.set("side", 3));
    EXPECT_TRUE(sq.set("x", "2.5")); // converted as the setter's type
    // The table holds a pointer to the virtual Shape::area, so the call reaches Square's version:
    // 3 * 3 = 9.
    EXPECT_EQ(sq.get("area").toNumber(), 9);
    EXPECT_EQ(sq.get("x").toNumber(), 2.5);
    // moveBy sits in Shape's table and is found from a Square: 2.5 + 1 = 3.5.
    EXPECT_EQ(sq.asNative()->callMethod("moveBy", std::vector<Value>{Value(1)}).toNumber(), 3.5);

    // Unknown names and read-only members report failure; a sealed class takes no new members.
    EXPECT_TRUE(sq.get("colour").isUndefined());
    EXPECT_FALSE(sq.has("colour"));
    EXPECT_FALSE(sq.set("colour", 1));
    EXPECT_FALSE(sq.set("area", 1));
    // A missing method throws, unlike a missing property, which reads as undefined.
    EXPECT_THROW(sq.asNative()->callMethod("spin", {}), TypeError);

    Value bag(std::make_shared<Bag>());
    // The same name that the sealed Square refused is created here, because Bag was marked
    // dynamic.
    EXPECT_TRUE(bag.set("colour", "red"));
    EXPECT_EQ(bag.get("colour").toString(), "red");

    std::vector<std::string> names;
    for (auto* p : Square::staticClassInfo().allProperties())
        names.push_back(p->name);
    // The base's properties come first, and within one class they keep the order in which they
    // were added.
    EXPECT_EQ(names, (std::vector<std::string>{"x", "area", "side"}));
    EXPECT_TRUE(Square::staticClassInfo().isSubclassOf(Shape::staticClassInfo()));
    EXPECT_FALSE(Shape::staticClassInfo().isSubclassOf(Square::staticClassInfo()));
}

TEST(ClassRegistry, NamesAliasesAndLookup) {
    registerShapes();
    auto& registry = ClassRegistry::instance();
    registerClassAlias("test.alias::Sq", Square::staticClassInfo());
    EXPECT_EQ(registry.findByAlias("test.alias::Sq"), &Square::staticClassInfo());
    EXPECT_EQ(registry.aliasOf(Square::staticClassInfo()), "test.alias::Sq");
    EXPECT_EQ(&getDefinitionByName("test.shapes.Square"), &Square::staticClassInfo());
    // The factory makes an object without knowing its type at the call; its name then comes from
    // the object's own classInfo().
    auto made = getDefinitionByName("test.shapes::Square").factory()();
    EXPECT_EQ(getQualifiedClassName(Value(made)), "test.shapes::Square");

    // A release build reads a missing name as the runtime does.
    ClassRegistry::setCheckRegistration(false);
    try {
        getDefinitionByName("test.shapes.Circle");
        // FAIL() returns from the test at once, so the check has to be switched on again before
        // it. The path through the catch block reaches the restoring call further down.
        ClassRegistry::setCheckRegistration(true);
        FAIL() << "no ReferenceError";
    } catch (const ReferenceError& e) {
        EXPECT_STREQ(e.what(), "Error #1065: Variable test.shapes.Circle is not defined.");
        EXPECT_EQ(e.errorID(), 1065);
    }
    ClassRegistry::setCheckRegistration(true);

    // A whole double such as 3.0 counts as "int", while -0.0 stays "Number" because an integer
    // cannot hold the sign of zero. An unsigned 7 keeps its own name, "uint".
    struct Case {
        Value v;
        const char* name;
    } cases[] = {
        {Value(), "void"},       {Value::null(), "null"}, {Value(3.0), "int"},    {Value(3.5), "Number"},
        {Value(-0.0), "Number"}, {Value(7u), "uint"},     {Value("s"), "String"}, {Value(true), "Boolean"},
    };
    for (auto& c : cases)
        EXPECT_EQ(getQualifiedClassName(c.v), c.name) << c.v.toString();
}

TEST(ClassRegistry, NeverRegisteredClassFailsNamingIt) {
    // The check is a process-wide switch, so make sure it is on before relying on the errors
    // below.
    ASSERT_TRUE(ClassRegistry::checkRegistration());
    Value circle(std::make_shared<Circle>());
    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // mix four types and the loop would not compile.
    for (auto read :
         {+[](const Value& v) { (void)v.get("radius"); }, +[](const Value& v) { (void)v.set("radius", 1); },
          +[](const Value&) { (void)getDefinitionByName("test.shapes.Circle"); },
          // What code that reads a table itself asks before it trusts a miss.
          +[](const Value& v) { ClassRegistry::requireEntered(v.asNative()->classInfo()); }}) {
        try {
            read(circle);
            FAIL() << "no UnregisteredClassError";
        } catch (const UnregisteredClassError& e) {
            // The message names the class with "::" even when it was looked up with a dot.
            EXPECT_STREQ(e.what(), "class test.shapes::Circle was never registered");
        }
    }
    // Probing for an optional class stays quiet.
    EXPECT_EQ(findDefinitionByName("test.shapes.Circle"), nullptr);

    ClassRegistry::setCheckRegistration(false);
    // With the check off, the same read that threw above is an ordinary miss.
    EXPECT_TRUE(circle.get("radius").isUndefined());
    EXPECT_NO_THROW(ClassRegistry::requireEntered(Circle::staticClassInfo()));
    ClassRegistry::setCheckRegistration(true);
}
