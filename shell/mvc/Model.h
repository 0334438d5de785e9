#pragma once

#include "platform/lang/NativeObject.h"
#include "shell/mvc/IModel.h"

#include <unordered_map>

namespace shell::mvc {

// The one table of proxies by name. A proxy registered under a taken name
// replaces the earlier one, which is not told.
class Model : public platform::lang::NativeObject, public IModel {
  public:
    static constexpr const char* SINGLETON_MSG = "Model Singleton already constructed!";

    // Throws Error(SINGLETON_MSG) while a model exists; only getInstance makes one.
    Model();
    ~Model() override;

    static std::shared_ptr<Model> getInstance();

    IProxyPtr removeProxy(const std::string& proxyName) override;
    IProxyPtr retrieveProxy(const std::string& proxyName) const override;
    void registerProxy(const IProxyPtr& proxy) override;
    bool hasProxy(const std::string& proxyName) const override;

  protected:
    // Runs once, right after getInstance has made the model.
    virtual void initializeModel() {}

  private:
    std::unordered_map<std::string, IProxyPtr> proxyMap;
};

} // namespace shell::mvc
