/*
 * Interface of a named data holder kept by the model.
 */
#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/Forward.h"

#include <string>

namespace shell::mvc {

class IProxy {
  public:
    virtual ~IProxy() = default;

    virtual platform::lang::Value getData() = 0;
    // Model calls this once the proxy can be found by name.
    virtual void onRegister() = 0;
    virtual std::string getProxyName() const = 0;
    virtual void onRemove() = 0;
    virtual void setData(platform::lang::Value data) = 0;
};

} // namespace shell::mvc
