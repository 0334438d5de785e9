/*
 * Interface of a container of values that can be searched, emptied, counted, copied out and
 * walked. Each getIterator call hands the caller an iterator to own.
 */
#pragma once

#include "platform/lang/Value.h"
#include "util/ds/Iterator.h"

#include <memory>
#include <vector>

namespace util::ds {

class Collection {
  public:
    virtual ~Collection() = default;
    virtual bool contains(const platform::lang::Value& obj) const = 0;
    virtual void clear() = 0;
    virtual std::unique_ptr<Iterator> getIterator() const = 0;
    virtual int32_t size() const = 0;
    virtual bool isEmpty() const = 0;
    virtual std::vector<platform::lang::Value> toArray() const = 0;
};

} // namespace util::ds
