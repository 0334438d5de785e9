/*
 * Covers the binding of methods and lambdas into Function objects: when two are the same, how
 * arguments are fitted to the parameter count, and what a call does once the target is gone. A
 * binding watches its target through a weak token instead of owning it, so a call after the
 * target's end returns undefined without entering the method.
 */
#include "platform/lang/Function.h"

#include <gtest/gtest.h>
#include <string>

using namespace platform::lang;

namespace {
struct Counter : NativeObject {
    int hits = 0;
    void hit() { ++hits; }
    int add(int a, int b) { return a + b; }
};

// Calls a binding to itself from its own destructor, as a dispatch started by a
// member's teardown would.
struct Dying : NativeObject {
    std::string state = "whole";
    FunctionPtr self;
    std::string seen = "not called";
    ~Dying() override {
        // Destroys the state first, so a call that wrongly got through would be seen reporting an
        // empty state.
        state.clear();
        // The last shared owner is already gone when a destructor runs, so the binding counts as
        // dead although the members still exist.
        EXPECT_FALSE(self->alive());
        self->call();
        *report = seen;
    }
    void touch() { seen = "called with state '" + state + "'"; }
    std::string* report = nullptr;
};
} // namespace

TEST(Function, IdentityAndArity) {
    auto c = std::make_shared<Counter>();
    auto other = std::make_shared<Counter>();
    // Identity is the pair of object and method; binding through a shared or a raw pointer makes
    // no difference.
    EXPECT_TRUE(Function::bind(c, &Counter::hit)->sameAs(*Function::bind(c.get(), &Counter::hit)));
    EXPECT_FALSE(Function::bind(c, &Counter::hit)->sameAs(*Function::bind(other, &Counter::hit)));
    EXPECT_FALSE(Function::bind(c, &Counter::hit)->sameAs(*Function::bind(c, &Counter::add)));
    auto lambda = Function::fromLambda([] {});
    EXPECT_TRUE(Function::same(lambda, lambda));
    // Two lambdas with the same text are still different functions.
    EXPECT_FALSE(lambda->sameAs(*Function::fromLambda([] {})));

    auto add = Function::bind(c, &Counter::add);
    EXPECT_EQ(add->length(), 2);
    std::vector<Value> three{Value(1), Value(2), Value(3)};
    EXPECT_EQ(add->callWithArity(three).toInt32(), 3); // cut to two
    EXPECT_EQ(add->callWithArity(std::span<const Value>(three).first(1)).toInt32(),
              1); // padded: undefined -> 0
}

TEST(Function, BindingToADeadOrDyingObjectDoesNothing) {
    auto c = std::make_shared<Counter>();
    auto hit = Function::bind(c, &Counter::hit);
    hit->call();
    EXPECT_EQ(c->hits, 1);
    c.reset();
    EXPECT_FALSE(hit->alive());
    EXPECT_TRUE(hit->call().isUndefined());

    std::string report = "not called";
    auto d = std::make_shared<Dying>();
    // The object holds a binding to itself. If that owned its target, d.reset() would leave a
    // cycle and the destructor would never run.
    d->self = Function::bind(d, &Dying::touch);
    // Must be set before the reset, because the destructor writes through it.
    d->report = &report;
    d.reset();
    EXPECT_EQ(report, "not called");
}

namespace {
struct Plain {
    void hit() {}
};
struct Tokened {
    // The token is a member, so it expires with the object even when that lives on the stack.
    std::shared_ptr<int> life = std::make_shared<int>(0);
    int hits = 0;
    std::weak_ptr<void> lifeToken() const { return life; }
    void hit() { ++hits; }
};
// Turns "does this bind compile?" into a value. This works only while bind() rejects a type in its
// signature; an error inside its body would stop the build instead.
template <typename T>
concept Bindable = requires(T* object) {
    Function::bind(object, &T::hit);
};
} // namespace

// A binding that could outlive its object without noticing does not compile.
TEST(Function, BindsOnlyObjectsWithALifeToken) {
    static_assert(!Bindable<Plain>);
    static_assert(Bindable<Tokened>);
    static_assert(Bindable<Counter>);

    Tokened object;
    FunctionPtr f = Function::bind(&object, &Tokened::hit);
    f->call();
    // Only the token goes away; the object itself is still there, so hits can be read to show that
    // the second call did nothing.
    object.life.reset();
    EXPECT_FALSE(f->alive());
    f->call();
    EXPECT_EQ(object.hits, 1);
}
