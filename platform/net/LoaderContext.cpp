/*
 * Gives LoaderContext its class record and access by name. Both options can be read and written
 * that way, and the factory makes a context with the defaults: false and "onDemand".
 */
#include "platform/net/LoaderContext.h"

#include "platform/lang/ClassInfo.h"

namespace platform::net {

lang::ClassInfo& LoaderContext::staticClassInfo() {
    static lang::ClassInfo info("platform.net::LoaderContext", &lang::NativeObject::staticClassInfo());
    return info;
}

void LoaderContext::registerClass() {
    auto& info = staticClassInfo();
    using C = LoaderContext;
    info.property<C>("checkPolicyFile", &C::checkPolicyFile, &C::setCheckPolicyFile)
        .property<C>("imageDecodingPolicy", &C::imageDecodingPolicy, &C::setImageDecodingPolicy);
    info.setFactory([] { return std::make_shared<C>(); });
}

} // namespace platform::net
