/*
 * Interface of the table that holds proxies by name.
 */
#pragma once

#include "shell/mvc/Forward.h"

#include <string>

namespace shell::mvc {

class IModel {
  public:
    virtual ~IModel() = default;

    // Hands back the proxy taken out; Model returns null for an unknown name.
    virtual IProxyPtr removeProxy(const std::string& proxyName) = 0;
    virtual IProxyPtr retrieveProxy(const std::string& proxyName) const = 0;
    virtual void registerProxy(const IProxyPtr& proxy) = 0;
    virtual bool hasProxy(const std::string& proxyName) const = 0;
};

} // namespace shell::mvc
