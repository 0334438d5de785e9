/*
 * Implements the growing, shrinking and editing of an array whose unassigned slots are tracked
 * apart from its values. The values sit in mItems, and mHoles flags the holes. mHoles is either
 * empty, meaning no holes, or exactly as long as mItems, so each method that changes the length
 * must change both alike. Named members go to a side object that is made on first use and does not
 * affect the length.
 */
#include "platform/lang/Array.h"

#include "platform/lang/Object.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace platform::lang {

bool Array::parseIndex(std::string_view name, uint32_t& index) {
    // Rejecting a leading zero keeps one text per index: "7" is an index, "07" is a name, and "0"
    // alone passes.
    if (name.empty() || (name.size() > 1 && name[0] == '0')) return false;
    auto res = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole text must be consumed, so "12a" fails. index may have been written even when the
    // result is false.
    return res.ec == std::errc() && res.ptr == name.data() + name.size() && index != UINT32_MAX;
}

ArrayPtr Array::make(std::initializer_list<Value> items) {
    return std::make_shared<Array>(std::vector<Value>(items));
}

void Array::setLength(uint32_t n) {
    size_t old = mItems.size();
    mItems.resize(n);
    if (n > old) {
        // Two steps, because mHoles may still be empty: the first marks the old items present, the
        // second marks the new ones as holes. Growing from 2 to 4 gives false, false, true, true.
        mHoles.resize(old, false);
        mHoles.resize(n, true);
    } else if (!mHoles.empty()) {
        mHoles.resize(n);
    }
}

void Array::set(uint32_t i, Value v) {
    // 2^32 - 1 is no index (the length could not count it): it is a named member.
    if (i == UINT32_MAX) {
        named().set(std::to_string(i), std::move(v));
        return;
    }
    // Growing flags slot i itself as a hole too, which is why the flag is cleared after the
    // assignment.
    if (i >= mItems.size()) setLength(i + 1);
    mItems[i] = std::move(v);
    if (i < mHoles.size()) mHoles[i] = false;
}

bool Array::hasIndex(uint32_t i) const {
    if (i >= mItems.size()) return false;
    return i >= mHoles.size() || !mHoles[i];
}

// Leaves a hole and keeps the length, so later items do not move. This may be the first hole, in
// which case the flags are created here.
void Array::deleteIndex(uint32_t i) {
    if (i >= mItems.size()) return;
    mItems[i] = Value();
    if (mHoles.size() < mItems.size()) mHoles.resize(mItems.size(), false);
    mHoles[i] = true;
}

void Array::push(Value v) {
    mItems.push_back(std::move(v));
    if (!mHoles.empty()) mHoles.push_back(false);
}

Value Array::pop() {
    if (mItems.empty()) return Value();
    Value v = std::move(mItems.back());
    mItems.pop_back();
    if (!mHoles.empty()) mHoles.pop_back();
    return v;
}

Value Array::shift() {
    if (mItems.empty()) return Value();
    Value v = std::move(mItems.front());
    mItems.erase(mItems.begin());
    if (!mHoles.empty()) mHoles.erase(mHoles.begin());
    return v;
}

void Array::unshift(Value v) {
    insert(0, std::move(v));
}

// Inserting past the end first pads with holes up to i; otherwise the items from i on move up by
// one.
void Array::insert(uint32_t i, Value v) {
    if (i > mItems.size()) setLength(i);
    mItems.insert(mItems.begin() + i, std::move(v));
    if (!mHoles.empty()) mHoles.insert(mHoles.begin() + i, false);
}

std::vector<Value> Array::splice(uint32_t start, uint32_t count, const std::vector<Value>& items) {
    start = std::min<uint32_t>(start, length());
    // Limited after start, so the range cannot run past the end: length 5, start 3 and count 10
    // remove 2 items. Flags of removed holes are dropped, and the returned vector does not tell
    // them from undefined.
    count = std::min<uint32_t>(count, length() - start);
    std::vector<Value> removed(mItems.begin() + start, mItems.begin() + start + count);
    mItems.erase(mItems.begin() + start, mItems.begin() + start + count);
    mItems.insert(mItems.begin() + start, items.begin(), items.end());
    if (!mHoles.empty()) {
        mHoles.erase(mHoles.begin() + start, mHoles.begin() + start + count);
        mHoles.insert(mHoles.begin() + start, items.size(), false);
    }
    return removed;
}

int32_t Array::indexOf(const Value& v, int32_t from) const {
    // A negative start counts from the end: length 5 and from -2 start at index 3. One reaching
    // before the front starts at 0.
    if (from < 0) from = std::max<int32_t>(0, static_cast<int32_t>(length()) + from);
    for (uint32_t i = static_cast<uint32_t>(from); i < length(); ++i)
        if (mItems[i].strictEquals(v)) return static_cast<int32_t>(i);
    return -1;
}

std::string Array::join(std::string_view separator) const {
    std::string out;
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (i) out += separator;
        // Null, undefined and holes add no text but keep their separators, so 1, null, 2 joins as
        // "1,,2".
        if (!mItems[i].isNullish()) out += mItems[i].toString();
    }
    return out;
}

Object& Array::named() {
    if (!mNamed) mNamed = std::make_shared<Object>();
    return *mNamed;
}

} // namespace platform::lang
