#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"
#include "platform/lang/ValueCast.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>

namespace platform::lang {

// An object that can tell when it is gone: a member binding to it can never call
// into a dead object.
template <typename T>
concept HasLifeToken = requires(const T& t) {
    { t.lifeToken() } -> std::convertible_to<std::weak_ptr<void>>;
};

// A callable with a declared parameter count and an identity.
//
// Identity is what lets removeEventListener find a registration again: two
// bindings of the same member function to the same object are the same listener,
// while each lambda wrapped by make() is its own. std::functions are never compared.
//
// A member binding does not own its object (a listener must not keep its owner
// alive, or every object that listens to itself would leak). When the object is
// gone the binding is dead: calling it does nothing and dispatchers drop it.
class Function {
  public:
    using Body = std::function<Value(std::span<const Value>)>;

    Function(int length, Body body) : mLength(length), mBody(std::move(body)) {}

    static FunctionPtr make(int length, Body body) {
        return std::make_shared<Function>(length, std::move(body));
    }

    // Wraps a plain callable; its declared parameter count is that of its call operator.
    template <typename F> static FunctionPtr fromLambda(F f);

    // Binds a member function (const or not) of `object`, which it does not own.
    // Only objects with a life token can be bound, so a binding never dangles.
    template <typename T, typename M>
    requires std::is_member_function_pointer_v<M> && HasLifeToken<T>
    static FunctionPtr bind(T* object, M member);
    template <typename T, typename M>
    requires std::is_member_function_pointer_v<M> && HasLifeToken<T>
    static FunctionPtr bind(const std::shared_ptr<T>& object, M member) { return bind(object.get(), member); }

    int length() const { return mLength; }
    bool sameAs(const Function& other) const;
    static bool same(const FunctionPtr& a, const FunctionPtr& b);
    bool alive() const;
    // A member binding (which never owns its object) rather than a wrapped callable.
    bool bound() const { return mBound; }

    // Calls with exactly the arguments given.
    Value call(std::span<const Value> args) const;
    Value call() const { return call(std::span<const Value>()); }
    Value call(const Value& a) const { return call(std::span<const Value>(&a, 1)); }
    // Calls the way a listener is called: the arguments are cut or padded with
    // undefined to the declared parameter count.
    Value callWithArity(std::span<const Value> args) const;

  private:
    int mLength = 0;
    Body mBody;
    const void* mTarget = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> mMember{};
    // Every binding has its object's life token.
    bool mBound = false;
    std::weak_ptr<void> mLife;
    NativeObject* mNativeTarget = nullptr;
};

namespace detail {
template <typename F> struct CallTraits : CallTraits<decltype(&F::operator())> {};
template <typename C, typename R, typename... A> struct CallTraits<R (C::*)(A...) const> {
    static constexpr int arity = sizeof...(A);
    using Result = R;
    using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A> struct CallTraits<R (C::*)(A...)> {
    static constexpr int arity = sizeof...(A);
    using Result = R;
    using Args = std::tuple<A...>;
};

template <typename R, typename Callable, typename Tuple, size_t... I>
Value invokeWith(Callable&& c, std::span<const Value> args, std::index_sequence<I...>) {
    auto arg = [&](size_t i) -> Value { return i < args.size() ? args[i] : Value(); };
    if constexpr (std::is_void_v<R>) {
        c(ValueCastOf<std::tuple_element_t<I, Tuple>>::from(arg(I))...);
        return Value();
    } else {
        return ValueCastOf<R>::to(c(ValueCastOf<std::tuple_element_t<I, Tuple>>::from(arg(I))...));
    }
}
} // namespace detail

template <typename F> FunctionPtr Function::fromLambda(F f) {
    using Traits = detail::CallTraits<F>;
    return make(Traits::arity, [f = std::move(f)](std::span<const Value> args) mutable {
        return detail::invokeWith<typename Traits::Result, F&, typename Traits::Args>(
            f, args, std::make_index_sequence<Traits::arity>());
    });
}

template <typename T, typename M>
requires std::is_member_function_pointer_v<M> && HasLifeToken<T> FunctionPtr Function::bind(T* object,
                                                                                            M member) {
    using Traits = detail::CallTraits<M>;
    using R = typename Traits::Result;
    auto fn = make(Traits::arity, [object, member](std::span<const Value> args) {
        auto call = [object, member](auto&&... a) -> R {
            return (object->*member)(std::forward<decltype(a)>(a)...);
        };
        return detail::invokeWith<R, decltype(call)&, typename Traits::Args>(
            call, args, std::make_index_sequence<Traits::arity>());
    });
    fn->mTarget = object;
    fn->mBound = true;
    static_assert(sizeof(member) <= sizeof(fn->mMember));
    std::memcpy(fn->mMember.data(), &member, sizeof(member));
    fn->mLife = object->lifeToken();
    if constexpr (std::is_base_of_v<NativeObject, T>) fn->mNativeTarget = object;
    return fn;
}

} // namespace platform::lang
