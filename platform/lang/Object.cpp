/*
 * Keeps members in a vector in insertion order and finds them by scanning it, or through a map
 * from name to position once that map is filled. An empty map means there is no index, so set,
 * remove and clear must keep both containers in step. The lookups and set share find, whose
 * pointer is good just until the vector changes.
 */
#include "platform/lang/Object.h"

namespace platform::lang {

namespace {
// Eight members are still scanned; adding the ninth builds the index.
constexpr size_t kIndexThreshold = 8;
}

ObjectPtr Object::make(std::initializer_list<std::pair<std::string, Value>> members) {
    auto o = make();
    for (auto& [k, v] : members)
        o->set(k, v);
    return o;
}

const Value* Object::find(std::string_view name) const {
    if (!mIndex.empty()) {
        auto it = mIndex.find(std::string(name));
        return it == mIndex.end() ? nullptr : &mMembers[it->second].second;
    }
    for (auto& [k, v] : mMembers)
        if (k == name) return &v;
    return nullptr;
}

Value Object::get(std::string_view name) const {
    const Value* v = find(name);
    return v ? *v : Value();
}

bool Object::has(std::string_view name) const {
    return find(name) != nullptr;
}

void Object::set(std::string_view name, Value value) {
    // A known name gets its new value in place and so keeps its position in the order.
    if (auto* v = const_cast<Value*>(find(name))) {
        *v = std::move(value);
        return;
    }
    mMembers.emplace_back(std::string(name), std::move(value));
    if (!mIndex.empty()) {
        mIndex.emplace(mMembers.back().first, mMembers.size() - 1);
    } else if (mMembers.size() > kIndexThreshold) {
        for (size_t i = 0; i < mMembers.size(); ++i)
            mIndex.emplace(mMembers[i].first, i);
    }
}

bool Object::remove(std::string_view name) {
    for (size_t i = 0; i < mMembers.size(); ++i) {
        if (mMembers[i].first != name) continue;
        mMembers.erase(mMembers.begin() + static_cast<ptrdiff_t>(i));
        if (!mIndex.empty()) {
            // Members after the erased one move down a slot, which makes their stored positions
            // stale.
            mIndex.clear();
            for (size_t j = 0; j < mMembers.size(); ++j)
                mIndex.emplace(mMembers[j].first, j);
        }
        return true;
    }
    return false;
}

void Object::clear() {
    mMembers.clear();
    mIndex.clear();
}

std::vector<std::string> Object::keys() const {
    std::vector<std::string> out;
    out.reserve(mMembers.size());
    for (auto& m : mMembers)
        out.push_back(m.first);
    return out;
}

} // namespace platform::lang
