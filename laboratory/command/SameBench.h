#pragma once

#include "platform/lang/Value.h"

namespace laboratory::command {

// Whether two bench snapshots show the student the same bench: the same
// apparatus in the same order, their records alike but for what an apparatus
// changes by itself while nobody touches it. An empty bench is the same
// whether it comes as null or as an empty list.
//
// The history asks it before it records a step, so that every step it keeps
// is an action that undo and redo visibly take back and bring back.
class SameBench {
  public:
    static bool same(const platform::lang::Value& a, const platform::lang::Value& b);
    // The same apparatus alike, in any order: what a tap that brings an
    // apparatus to the front leaves.
    static bool sameInAnyOrder(const platform::lang::Value& a, const platform::lang::Value& b);

  private:
    static bool sameRecord(const platform::lang::Value& a, const platform::lang::Value& b);
    static bool sameValue(const platform::lang::Value& a, const platform::lang::Value& b);
};

} // namespace laboratory::command
