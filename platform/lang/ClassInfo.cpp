/*
 * Builds and searches the member tables of classes linked through their base pointers. Lookups
 * climb from the class to its bases, while allProperties() lists the chain from the root down.
 * Members are appended without a check for duplicates, and lookups return pointers into the
 * vectors, so a table should be complete before it is searched.
 */
#include "platform/lang/ClassInfo.h"

#include <algorithm>

namespace platform::lang {

std::string ClassInfo::shortName() const {
    auto p = mName.rfind("::");
    return p == std::string::npos ? mName : mName.substr(p + 2);
}

// A class counts as a subclass of itself. Tables are compared by address, not by name.
bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->mBase)
        if (c == &other) return true;
    return false;
}

ClassInfo& ClassInfo::addProperty(std::string name, Getter get, Setter set, bool transient) {
    mProperties.push_back(Property{std::move(name), std::move(get), std::move(set), transient});
    return *this;
}

ClassInfo& ClassInfo::addMethod(std::string name, Method method) {
    mMethods.emplace_back(std::move(name), std::move(method));
    return *this;
}

// The nearest class wins, so a derived property hides a base one of the same name.
const ClassInfo::Property* ClassInfo::findProperty(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->mBase)
        for (auto& p : c->mProperties)
            if (p.name == name) return &p;
    return nullptr;
}

const ClassInfo::Method* ClassInfo::findMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->mBase)
        for (auto& [n, m] : c->mMethods)
            if (n == name) return &m;
    return nullptr;
}

// A name declared in both base and derived class appears twice, the base's entry first.
std::vector<const ClassInfo::Property*> ClassInfo::allProperties() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->mBase)
        chain.push_back(c);
    std::vector<const Property*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& p : (*it)->mProperties)
            out.push_back(&p);
    return out;
}

} // namespace platform::lang
