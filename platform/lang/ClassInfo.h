#pragma once

#include "platform/lang/Value.h"
#include "platform/lang/ValueCast.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::lang {

// The reflection table of one class: its qualified name ("pkg::Class"), its base,
// a factory, and its members by name. Filled once, chained to the base class, so
// a lookup walks from the most derived class up.
class ClassInfo {
  public:
    using Getter = std::function<Value(const NativeObject&)>;
    using Setter = std::function<void(NativeObject&, const Value&)>;
    using Method = std::function<Value(NativeObject&, std::span<const Value>)>;
    using Factory = std::function<NativePtr()>;

    struct Property {
        std::string name;
        Getter get;
        Setter set; // empty for read-only members
        // Sealed members that are not written by serialisers (accessors without a
        // setter are skipped anyway).
        bool transient = false;
    };

    ClassInfo(std::string qualifiedName, const ClassInfo* base)
        : mName(std::move(qualifiedName)), mBase(base) {}
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return mName; }
    // The part after "::" (or the whole name when there is none).
    std::string shortName() const;
    const ClassInfo* base() const { return mBase; }
    bool isSubclassOf(const ClassInfo& other) const;

    // Entered in the class registry (its members are filled by then).
    bool registered() const { return mRegistered; }
    // Filled by its class's registerClass(): ClassRegistry::enter fills a table
    // once, so entering a class again changes none of its members.
    bool filled() const { return mFilled; }
    bool dynamic() const { return mDynamic; }
    ClassInfo& setDynamic(bool d = true) {
        mDynamic = d;
        return *this;
    }
    const Factory& factory() const { return mFactory; }
    ClassInfo& setFactory(Factory f) {
        mFactory = std::move(f);
        return *this;
    }

    ClassInfo& addProperty(std::string name, Getter get, Setter set = nullptr, bool transient = false);
    ClassInfo& addMethod(std::string name, Method method);

    // Typed registration: a getter and optional setter member of T; values are
    // converted with ValueCast.
    template <typename T, typename G> ClassInfo& property(std::string name, G getter) {
        return addProperty(std::move(name), [getter](const NativeObject& o) {
            using R = decltype((static_cast<const T&>(o).*getter)());
            return ValueCastOf<R>::to((static_cast<const T&>(o).*getter)());
        });
    }
    template <typename T, typename G, typename S> ClassInfo& property(std::string name, G getter, S setter) {
        property<T>(name, getter);
        mProperties.back().set = [setter](NativeObject& o, const Value& v) {
            using Arg = typename SetterArg<S>::type;
            (static_cast<T&>(o).*setter)(ValueCastOf<Arg>::from(v));
        };
        return *this;
    }

    // Own and inherited members, most derived class first.
    const Property* findProperty(std::string_view name) const;
    const Method* findMethod(std::string_view name) const;
    // Own members only, in registration order.
    const std::vector<Property>& ownProperties() const { return mProperties; }
    const std::vector<std::pair<std::string, Method>>& ownMethods() const { return mMethods; }
    // Every member of the chain, base class members first (the order serialisers use).
    std::vector<const Property*> allProperties() const;

  private:
    template <typename S> struct SetterArg;
    template <typename C, typename R, typename A> struct SetterArg<R (C::*)(A)> { using type = A; };

    friend class ClassRegistry;

    std::string mName;
    const ClassInfo* mBase;
    mutable bool mRegistered = false;
    bool mFilled = false;
    bool mDynamic = false;
    Factory mFactory;
    std::vector<Property> mProperties;
    std::vector<std::pair<std::string, Method>> mMethods;
};

} // namespace platform::lang
