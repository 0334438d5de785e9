#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"
#include "shell/signals/Forward.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace shell::signals {

// One registered listener of a signal, with its options.
class ISlot {
  public:
    virtual ~ISlot() = default;

    virtual const platform::lang::FunctionPtr& listener() const = 0;
    virtual void setListener(const platform::lang::FunctionPtr& listener) = 0;
    // Extra arguments given after the dispatched values; empty when there are none.
    virtual const std::vector<platform::lang::Value>& params() const = 0;
    virtual void setParams(std::vector<platform::lang::Value> params) = 0;
    virtual bool once() const = 0;
    virtual int32_t priority() const = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void execute0() = 0;
    virtual void execute1(platform::lang::Value value) = 0;
    virtual void execute(std::span<const platform::lang::Value> valueObjects) = 0;
    virtual void remove() = 0;
    virtual std::string toString() const = 0;
};

} // namespace shell::signals
