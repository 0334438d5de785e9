/*
 * Cursor interface over values. In the iterator of HashMap, next() returns the current value and
 * then advances, while data() leaves the position alone.
 */
#pragma once

#include "platform/lang/Value.h"

namespace util::ds {

class Iterator {
  public:
    virtual ~Iterator() = default;
    virtual platform::lang::Value next() = 0;
    virtual bool hasNext() const = 0;
    virtual void start() = 0;
    virtual platform::lang::Value data() const = 0;
    virtual void setData(const platform::lang::Value& value) = 0;
};

} // namespace util::ds
