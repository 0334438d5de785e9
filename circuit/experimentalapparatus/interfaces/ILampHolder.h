#pragma once

#include "platform/lang/Value.h"

#include <cstdint>

namespace circuit::experimentalapparatus::interfaces {

// An apparatus that a bare lamp dropped onto it can go into: it takes the
// lamp's rating (index and option list) and answers whether it took the lamp.
class ILampHolder {
  public:
    virtual ~ILampHolder() = default;
    virtual platform::lang::Value bindLamp(uint32_t numIndex, const platform::lang::Value& numerical) = 0;
};

} // namespace circuit::experimentalapparatus::interfaces
