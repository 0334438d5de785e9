#pragma once

#include "platform/lang/Value.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace util {

// A deep copy of a value graph that keeps what serialising and reading back
// would keep, without going through bytes or registering any class alias:
// arrays with their holes and named members, objects with their members in
// order, byte arrays (read position 0), dates, XML, and native objects as new
// instances of their own class (made by its factory) with their serialisable
// members (sealed members with a getter and a setter, not transient, then the
// dynamic ones). A native object whose class has no factory comes back as a
// plain object holding those members. Functions become undefined and object
// members holding one are left out. An object reached twice is copied once and
// shared in the copy as in the source.
//
// A cyclic graph throws ArgumentError and nesting deeper than the serialiser
// takes throws RangeError, so whatever can be copied can also be stored.
class DeepCopy {
  public:
    static platform::lang::Value copy(const platform::lang::Value& source);

  private:
    platform::lang::Value copyValue(const platform::lang::Value& value);
    platform::lang::Value copyNative(const platform::lang::Value& value);

    std::unordered_map<const void*, platform::lang::Value> mCopies;
    std::unordered_set<const void*> mOpen;
    // Every source copied stays alive until the copy is done, so that a
    // temporary made by a getter cannot free its address for another object
    // and be taken for it.
    std::vector<platform::lang::Value> mKept;
    int mDepth = 0;
};

} // namespace util
