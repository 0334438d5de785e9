#pragma once

#include "shell/mvc/IProxy.h"
#include "shell/mvc/Notifier.h"

#include <optional>

namespace shell::mvc {

// A named holder of data or of a service. Registering a proxy under a taken
// name replaces the earlier one.
class Proxy : public Notifier, public IProxy {
  public:
    static inline std::string NAME = "Proxy";

    // Without a name the proxy is named NAME; the empty text is a name. Data
    // that is given goes through setData.
    // NOTE: a constructor cannot reach an override, so here that is Proxy's own
    // setData; a subclass whose setData does more calls it from its own
    // constructor with the data it was given.
    explicit Proxy(std::optional<std::string> proxyName = std::nullopt,
                   platform::lang::Value data = platform::lang::Value::null());

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::string getProxyName() const override { return proxyName; }
    platform::lang::Value getData() override { return data; }
    void setData(platform::lang::Value value) override { data = std::move(value); }
    void onRegister() override {}
    void onRemove() override {}

  protected:
    platform::lang::Value data = platform::lang::Value::null();
    std::string proxyName;
};

} // namespace shell::mvc
