#include "shell/mvc/Model.h"

#include "platform/lang/Error.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/IProxy.h"

namespace shell::mvc {

namespace {
Model* s_constructed = nullptr;
std::shared_ptr<Model> s_instance;
} // namespace

Model::Model() {
    if (s_constructed) throw platform::lang::Error(SINGLETON_MSG);
    s_constructed = this;
}

Model::~Model() {
    if (s_constructed == this) s_constructed = nullptr;
}

std::shared_ptr<Model> Model::getInstance() {
    if (!s_instance) {
        s_instance = std::make_shared<Model>();
        SingletonReset::enroll([] {
            if (!s_instance) return;
            auto old = std::move(s_instance);
            auto proxies = std::move(old->proxyMap);
            s_constructed = nullptr;
        });
        s_instance->initializeModel();
    }
    return s_instance;
}

IProxyPtr Model::removeProxy(const std::string& proxyName) {
    auto found = proxyMap.find(proxyName);
    if (found == proxyMap.end()) return nullptr;
    IProxyPtr proxy = std::move(found->second);
    proxyMap.erase(found);
    proxy->onRemove();
    return proxy;
}

IProxyPtr Model::retrieveProxy(const std::string& proxyName) const {
    auto found = proxyMap.find(proxyName);
    return found == proxyMap.end() ? nullptr : found->second;
}

void Model::registerProxy(const IProxyPtr& proxy) {
    // Keep the proxy alive for onRegister even if that replaces it again.
    IProxyPtr keep = proxy;
    proxyMap[proxy->getProxyName()] = proxy;
    keep->onRegister();
}

bool Model::hasProxy(const std::string& proxyName) const {
    return proxyMap.contains(proxyName);
}

} // namespace shell::mvc
