/*
 * Keeps proxies by name in one shared model that getInstance makes on first use.
 * s_constructedModel marks that a model exists, so a second construction throws, while
 * s_instanceModel owns it. Both proxy hooks run after the table has changed: onRegister finds the
 * proxy stored, onRemove finds it gone.
 */
#include "shell/mvc/Model.h"

#include "platform/lang/Error.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/IProxy.h"

namespace shell::mvc {

namespace {
Model* s_constructedModel = nullptr;
std::shared_ptr<Model> s_instanceModel;
} // namespace

Model::Model() {
    if (s_constructedModel) throw platform::lang::Error(SINGLETON_MSG);
    s_constructedModel = this;
}

Model::~Model() {
    // A model that outlives a reset must not clear the mark of its successor.
    if (s_constructedModel == this) s_constructedModel = nullptr;
}

std::shared_ptr<Model> Model::getInstance() {
    if (!s_instanceModel) {
        s_instanceModel = std::make_shared<Model>();
        SingletonReset::enroll([] {
            if (!s_instanceModel) return;
            auto old = std::move(s_instanceModel);
            auto proxies = std::move(old->proxyMap);
            // Cleared by hand because another holder may still keep the old model alive, and the
            // next getInstance would then throw.
            s_constructedModel = nullptr;
        });
        s_instanceModel->initializeModel();
    }
    return s_instanceModel;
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
